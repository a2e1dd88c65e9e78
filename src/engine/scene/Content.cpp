#include "engine/scene/Content.h"

#include <algorithm>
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

// The path to open, or empty (with a warning) when the name is refused.
fs::path Resolve(std::string_view relPath, bool allowEmpty) {
  if (relPath.empty() && allowEmpty) return Content::Root();
  if (!Content::IsSafePath(relPath)) {
    LogWarning("content path refused (it must stay inside the content folder): '" + std::string(relPath) + "'");
    return {};
  }
  return Content::Root() / fs::path(std::string(relPath));
}

std::string Normalised(std::string_view relPath) {
  return fs::path(std::string(relPath)).lexically_normal().generic_string();
}

// Sized by the file, then read in blocks until the end: a file that grows or shrinks while it is
// read still comes whole, as far as it goes.
template <class Bytes>
bool ReadFile(const fs::path& path, Bytes& out) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::uintmax_t expected = fs::file_size(path, ec);
  constexpr std::size_t BLOCK = 64 * 1024;
  std::size_t have = 0;
  out.resize(ec ? BLOCK : static_cast<std::size_t>(expected) + 1);
  while (true) {
    if (out.size() == have) out.resize(have + BLOCK);
    in.read(reinterpret_cast<char*>(out.data()) + have, static_cast<std::streamsize>(out.size() - have));
    have += static_cast<std::size_t>(in.gcount());
    if (!in) break;
  }
  out.resize(have);
  return !in.bad();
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

fs::path Content::Root() {
  const ContentState& s = State();
  if (!s.root.empty()) return s.root;
  if (const char* env = std::getenv("CHIPFALL_CONTENT_DIR"); env && *env) return fs::path(env);
  return fs::path("content");
}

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
  fs::path p{std::string(relPath)};
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

std::string Content::LoadText(std::string_view relPath) {
  fs::path path = Resolve(relPath, false);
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
  fs::path path = Resolve(relPath, false);
  std::vector<std::uint8_t> bytes;
  if (path.empty() || !ReadFile(path, bytes)) return {};
  return bytes;
}

Content::ByteRange Content::LoadRange(std::string_view relPath, std::uint64_t offset, std::size_t count) {
  ByteRange out;
  fs::path path = Resolve(relPath, false);
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return out;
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

bool Content::Exists(std::string_view relPath) {
  fs::path path = Resolve(relPath, false);
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

std::vector<std::string> Content::List(std::string_view dir, std::string_view extension) {
  std::vector<std::string> out;
  fs::path folder = Resolve(dir, true);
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
