#include "engine/scene/Content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct ContentState {
  fs::path root;  // empty: the default
  std::uint64_t rootStamp = 1;
  std::string seenEnv;  // $CHIPFALL_CONTENT_DIR as last seen by RootStamp
  std::map<std::string, std::string, std::less<>> texts;
};

ContentState& State() {
  static ContentState state;
  return state;
}

// Which folder is the root: the one set, else the environment's, else "content". As text, so a
// look-up builds no path for it.
std::string_view RootText() {
  const ContentState& s = State();
  if (!s.root.empty()) return s.root.native();
  if (const char* env = std::getenv("CHIPFALL_CONTENT_DIR"); env && *env) return env;
  return "content";
}

// The path to open, or empty (with a warning) when the name is refused. Joined the way a
// filesystem path joins a relative part: a separator unless the root is empty or ends in one.
std::string Resolve(std::string_view relPath) {
  if (!Content::IsSafePath(relPath)) {
    LogWarning("content path refused (it must stay inside the content folder): '" + std::string(relPath) + "'");
    return {};
  }
  std::string path;
  path.reserve(relPath.size() + 64);
  path += RootText();
  if (!path.empty() && path.back() != '/') path += '/';
  path += relPath;
#ifndef NDEBUG
  // The string join must name the very file the filesystem path did.
  if (path != (Content::Root() / fs::path(std::string(relPath))).native()) {
    LogError("content path '" + path + "' differs from the filesystem join");
    std::abort();
  }
#endif
  return path;
}

// A path already in normal form (no empty, "." or ".." parts) is its own key; only the others
// need the filesystem's normalisation.
std::string Normalised(std::string_view relPath) {
  bool plain = !relPath.empty();
  for (std::size_t start = 0; plain && start <= relPath.size();) {
    const std::size_t end = std::min(relPath.find('/', start), relPath.size());
    const std::string_view part = relPath.substr(start, end - start);
    plain = !part.empty() && part != "." && part != "..";
    start = end + 1;
  }
  const auto viaPath = [&] { return fs::path(std::string(relPath)).lexically_normal().generic_string(); };
  if (!plain) return viaPath();
#ifndef NDEBUG
  if (viaPath() != relPath) {
    LogError("content key '" + std::string(relPath) + "' is not in normal form after all");
    std::abort();
  }
#endif
  return std::string(relPath);
}

bool IsRegularFile(const std::string& path, struct stat& st) {
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return IsRegularFile(path, st);
}

// Sized by the look that found it a regular file, then read in blocks until the end: a file that
// grows or shrinks while it is read still comes whole, as far as it goes. Only a regular file is
// opened, so a device or a fifo standing in the folder is never touched.
template <class Bytes>
bool ReadFile(const std::string& path, const struct stat& st, Bytes& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  constexpr std::size_t BLOCK = 64 * 1024;
  std::size_t have = 0;
  out.resize(static_cast<std::size_t>(st.st_size) + 1);
  bool failed = false;
  while (true) {
    if (out.size() == have) out.resize(have + BLOCK);
    const ssize_t got = ::read(fd, reinterpret_cast<char*>(out.data()) + have, out.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      failed = got < 0;
      break;
    }
    have += static_cast<std::size_t>(got);
  }
  ::close(fd);
  out.resize(have);
  return !failed;
}

template <class Bytes>
bool ReadFile(const std::string& path, Bytes& out) {
  struct stat st {};
  return IsRegularFile(path, st) && ReadFile(path, st, out);
}

}  // namespace

void Content::SetRoot(fs::path root) {
  State().root = std::move(root);
  State().texts.clear();
  ++State().rootStamp;
}

std::uint64_t Content::RootStamp() {
  ContentState& s = State();
  if (s.root.empty()) {
    const char* env = std::getenv("CHIPFALL_CONTENT_DIR");
    std::string_view now = env ? std::string_view(env) : std::string_view();
    if (now != s.seenEnv) {
      s.seenEnv.assign(now);
      ++s.rootStamp;
    }
  }
  return s.rootStamp;
}

fs::path Content::Root() { return fs::path(RootText()); }

std::vector<fs::path> Content::RootCandidates(const fs::path& sourceTree) {
  std::vector<fs::path> out;
  if (const char* env = std::getenv("CHIPFALL_CONTENT_DIR"); env && *env) out.emplace_back(env);
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) {
    out.push_back(exe.parent_path() / "content");
    out.push_back(exe.parent_path().parent_path() / "content");
  }
  if (!sourceTree.empty()) out.push_back(sourceTree);
  return out;
}

Result<fs::path> Content::FindRoot(const std::vector<fs::path>& candidates, std::string_view requiredFile) {
  const char* env = std::getenv("CHIPFALL_CONTENT_DIR");
  std::string tried;
  for (const fs::path& dir : candidates) {
    std::error_code ec;
    const bool holds = requiredFile.empty() ? fs::is_directory(dir, ec)
                                            : fs::is_regular_file(dir / std::string(requiredFile), ec);
    if (holds) return dir;
    if (env && *env && dir == fs::path(env)) {
      LogWarning("CHIPFALL_CONTENT_DIR=" + dir.string() + " holds no " +
                 (requiredFile.empty() ? std::string("folder") : std::string(requiredFile)) +
                 "; looking for the content folder elsewhere");
    }
    tried += (tried.empty() ? "" : ", ") + dir.string();
  }
  return Error{"no content folder holding " + (requiredFile.empty() ? std::string("anything") : std::string(requiredFile)) +
               " was found (tried: " + (tried.empty() ? std::string("nothing") : tried) +
               "); set CHIPFALL_CONTENT_DIR to the game's content folder"};
}

bool Content::IsSafePath(std::string_view relPath) {
  if (relPath.empty()) return false;
  // Backslashes are separators on some platforms; a name from outside must not smuggle one in.
  if (relPath.find('\\') != std::string_view::npos || relPath.find('\0') != std::string_view::npos) return false;
  // Absolute (a root directory; there are no root names here), or a ".." part anywhere.
  bool safe = relPath.front() != '/';
  for (std::size_t start = 0; safe && start < relPath.size();) {
    const std::size_t end = std::min(relPath.find('/', start), relPath.size());
    safe = relPath.substr(start, end - start) != "..";
    start = end + 1;
  }
#ifndef NDEBUG
  // The filesystem's own reading of the path decides in debug and sanitizer builds.
  fs::path p{std::string(relPath)};
  const bool viaPath = !(p.is_absolute() || p.has_root_name() || p.has_root_directory()) &&
                       std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
  if (safe != viaPath) {
    LogError("content path '" + std::string(relPath) + "' judged unlike the filesystem would");
    std::abort();
  }
#endif
  return safe;
}

std::string Content::LoadText(std::string_view relPath) {
  std::string path = Resolve(relPath);
  if (path.empty()) return {};
  std::string key = Normalised(relPath);
  auto& texts = State().texts;
  if (auto it = texts.find(key); it != texts.end()) return it->second;
  std::string text;
  // A missing file is not cached: a downloaded pack may add it later.
  if (!ReadFile(path, text)) return {};
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  texts.emplace(std::move(key), text);
  return text;
}

std::vector<std::uint8_t> Content::LoadBytes(std::string_view relPath) {
  std::string path = Resolve(relPath);
  std::vector<std::uint8_t> bytes;
  if (path.empty() || !ReadFile(path, bytes)) return {};
  return bytes;
}

Content::ByteRange Content::LoadRange(std::string_view relPath, std::uint64_t offset, std::size_t count) {
  ByteRange out;
  std::string path = Resolve(relPath);
  if (!IsRegularFile(path)) return out;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return out;
  const std::streamoff end = in.tellg();
  if (end <= 0) return out;
  out.fileSize = static_cast<std::uint64_t>(end);
  if (offset >= out.fileSize || count == 0) return out;
  out.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(count, out.fileSize - offset)));
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(out.bytes.data()), static_cast<std::streamsize>(out.bytes.size()));
  out.bytes.resize(in.bad() ? 0 : static_cast<std::size_t>(in.gcount()));
  return out;
}

bool Content::Exists(std::string_view relPath) { return IsRegularFile(Resolve(relPath)); }

bool Content::LoadBytesIfExists(std::string_view relPath, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  const std::string path = Resolve(relPath);
  struct stat st {};
  if (!IsRegularFile(path, st)) return false;
  if (!ReadFile(path, st, bytes)) bytes.clear();
  return true;
}

std::vector<std::string> Content::List(std::string_view dir, std::string_view extension) {
  std::vector<std::string> out;
  fs::path folder = dir.empty() ? Content::Root() : fs::path(Resolve(dir));
  if (folder.empty()) return out;
  std::string ext(extension);
  if (!ext.empty() && ext.front() != '.') ext.insert(ext.begin(), '.');
  std::string prefix = dir.empty() ? std::string() : Normalised(dir);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  if (prefix == "./") prefix.clear();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    std::string name = it->path().filename().string();
    if (!ext.empty() && (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)) {
      continue;
    }
    out.push_back(prefix + name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void Content::ReleaseCache() { State().texts.clear(); }

int Content::CachedCount() { return static_cast<int>(State().texts.size()); }

}  // namespace engine
