/*
 * Locates and creates the per-user data folder, checks that file names stay inside it, and reads
 * or replaces files there. Open feeds the environment to Locate and hands the chosen path to At,
 * which creates the folder and keeps its normalised absolute path as the object's only state.
 * ReadFile and WriteFileAtomic both pass their name through Resolve first, and writing then goes
 * on to the free function WriteFileAtomically, which also serves paths outside the folder. System
 * call failures come back as an Error naming the path and the system's message.
 */
#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Resolve compares the root with a candidate part by part, so a root kept as "/a/b/" would carry
// an empty last part that never matches "file" in "/a/b/file". The has_relative_path test leaves a
// bare "/" alone.
fs::path Normal(const fs::path& path) {
  fs::path normal = path.lexically_normal();
  // "/a/b/" normalises to "/a/b/" with an empty last part; the folder is "/a/b".
  if (normal.has_relative_path() && normal.filename().empty()) normal = normal.parent_path();
  return normal;
}

// Closes on every path out, so an early error return cannot leak the descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Returns close's own result, which reports delayed write errors on some file systems.
  int Close() {
    const int rc = ::close(fd_);
    // Cleared even when close reports an error, so the destructor cannot close a number the system
    // may have given to another file since.
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

}  // namespace

Result<fs::path> DataFolder::Locate(const fs::path& overridePath, std::string_view xdgDataHome, std::string_view home) {
  if (!overridePath.empty()) {
    std::error_code ec;
    // A relative --data-dir is fixed against the current directory here, so a later change of
    // directory does not move the folder.
    fs::path absolute = fs::absolute(overridePath, ec);
    if (ec) return Error{"data folder " + overridePath.string() + ": " + ec.message()};
    return Normal(absolute);
  }
  // With XDG_DATA_HOME "data" and HOME "/home/u", the first test fails on the relative path and
  // the result is /home/u/.local/share/chipfall.
  if (fs::path xdg(xdgDataHome); !xdgDataHome.empty() && xdg.is_absolute()) return Normal(xdg / APP_NAME);
  if (fs::path h(home); !home.empty() && h.is_absolute()) return Normal(h / ".local" / "share" / APP_NAME);
  return Error{"no data folder: pass --data-dir, or set XDG_DATA_HOME or HOME to an absolute path"};
}

Result<DataFolder> DataFolder::Open(const fs::path& overridePath) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // getenv gives null for an unset variable, and a string_view must not be built from null.
  auto root = Locate(overridePath, xdg ? xdg : "", home ? home : "");
  if (!root) return Error{root.ErrorText()};
  return At(*root);
}

Result<DataFolder> DataFolder::At(const fs::path& root) {
  std::error_code ec;
  fs::path absolute = fs::absolute(root, ec);
  if (ec) return Error{"data folder " + root.string() + ": " + ec.message()};
  absolute = Normal(absolute);
  fs::create_directories(absolute, ec);
  if (ec) return Error{"data folder " + absolute.string() + ": cannot create: " + ec.message()};
  // is_directory follows links, so a root that is a link to a folder is accepted.
  if (!fs::is_directory(absolute, ec)) return Error{"data folder " + absolute.string() + ": not a folder"};
  return DataFolder(std::move(absolute));
}

Result<fs::path> DataFolder::Resolve(const fs::path& name) const {
  const std::string& text = name.native();
  if (text.empty()) return Error{"data folder: empty file name"};
  // The system calls take the path as a C string and would stop at the NUL, opening another name
  // than the one checked here.
  if (text.find('\0') != std::string::npos) return Error{"data folder: file name contains a NUL byte"};
  // Refused even where ".." would stay inside on paper: through a symlinked folder the system
  // resolves ".." elsewhere than lexical normalisation does.
  if (std::any_of(name.begin(), name.end(), [](const fs::path& part) { return part == ".."; })) {
    return Error{"data folder: \"" + text + "\" leaves the data folder"};
  }
  const fs::path candidate = (name.is_absolute() ? name : root_ / name).lexically_normal();
  // Compares whole parts, not text: with root "/a/b", "/a/bc/f" already differs at "bc" although
  // the strings begin alike. When the whole root matches, rest points at the first part below it.
  const auto [rootEnd, rest] = std::mismatch(root_.begin(), root_.end(), candidate.begin(), candidate.end());
  if (rootEnd != root_.end()) return Error{"data folder: \"" + text + "\" is outside " + root_.string()};
  if (rest == candidate.end()) return Error{"data folder: \"" + text + "\" names the folder itself"};
  // Catches "saves/" and also ".", which normalises to the root with an empty last part and so
  // gets past the check above.
  if (candidate.filename().empty()) return Error{"data folder: \"" + text + "\" names a folder, not a file"};
  return candidate;
}

Status DataFolder::WriteFileAtomic(const fs::path& name, std::string_view bytes) const {
  auto resolved = Resolve(name);
  if (!resolved) return Error{resolved.ErrorText()};
  return WriteFileAtomically(*resolved, bytes);
}

Status SyncFolder(const fs::path& folder) {
  // An empty path, the parent of a bare file name, stands for the current directory.
  FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) return Error{"cannot sync " + folder.string() + ": " + ErrnoText(errno)};
  return {};
}

Status CheckOutputFile(const fs::path& path) {
  struct stat info {};
  // lstat looks at the link itself, so a link is refused even when it points to a regular file or
  // to nothing.
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return {};
    return Error{"cannot write " + path.string() + ": " + ErrnoText(errno)};
  }
  if (S_ISREG(info.st_mode)) return {};
  const char* what = S_ISDIR(info.st_mode)   ? "a folder"
                     : S_ISLNK(info.st_mode) ? "a symbolic link"
                     : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                      : "not a regular file";
  return Error{"will not write " + path.string() + ": it is " + what + " (only a regular file or a new name is replaced)"};
}

Status CheckOutputFolder(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return {};
    return Error{"cannot write into " + path.string() + ": " + ErrnoText(errno)};
  }
  if (S_ISDIR(info.st_mode)) return {};
  return Error{"will not write into " + path.string() + ": it is not a folder"};
}

Status WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  std::error_code absoluteError;
  // Gives a bare name such as "out.txt" a real parent folder for the steps below.
  fs::path target = path.is_absolute() ? path : fs::absolute(path, absoluteError);
  if (absoluteError) target = path;
  // Runs before anything is created, so a refused target leaves no new folder or temporary file
  // behind.
  if (Status writable = CheckOutputFile(target); !writable) return writable;
  const fs::path folder = target.parent_path();
  const std::string where = "cannot write " + target.string();

  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Error{where + ": cannot create " + folder.string() + ": " + ec.message()};

  // Same folder as the target, so the rename stays on one file system and is atomic.
  std::string temporary = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  // mkostemp fills in the X's in place, so temporary holds the real name for the later rename or
  // unlink. It creates the file with mode 0600, and the rename carries that mode over to the
  // target.
  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.Get() < 0) return Error{where + ": cannot create a temporary file: " + ErrnoText(errno)};

  auto fail = [&](std::string_view step) {
    // Saved first, because close and unlink may overwrite errno.
    const int error = errno;
    if (file.Get() >= 0) file.Close();
    ::unlink(temporary.c_str());
    return Error{where + ": " + std::string(step) + ": " + ErrnoText(error)};
  };

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(file.Get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write");
    }
    // write may take less than asked: if 4096 of 10000 bytes go out, the next call starts at
    // offset 4096 with 5904 left.
    done += static_cast<std::size_t>(n);
  }
  // Must come before the rename, or a power loss could leave the new name pointing at data that
  // never reached the disk.
  if (::fsync(file.Get()) != 0) return fail("fsync");
  if (file.Close() != 0) return fail("close");
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("rename");

  // Without this the rename itself may be lost on power failure, leaving the old file.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) {
    // The new content already stands under the target name here, so this error does not mean the
    // old file was kept.
    return Error{"wrote " + target.string() + " but cannot sync its folder: " + ErrnoText(errno)};
  }
  return {};
}

Result<std::string> DataFolder::ReadFile(const fs::path& name) const {
  auto resolved = Resolve(name);
  if (!resolved) return Error{resolved.ErrorText()};
  const std::string where = "cannot read " + resolved->string();

  FileDescriptor file(::open(resolved->c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return Error{where + ": " + ErrnoText(errno)};
  struct stat info {};
  // Asks the open descriptor rather than the path, so the answer is about the very file being
  // read. Opening a folder read-only succeeds, hence the test below.
  if (::fstat(file.Get(), &info) != 0) return Error{where + ": " + ErrnoText(errno)};
  if (S_ISDIR(info.st_mode)) return Error{where + ": it is a folder"};

  std::string content;
  // The size is only a hint for the allocation. The loop reads until end of file, so a file that
  // grows or reports size 0 is still read whole.
  if (info.st_size > 0) content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{where + ": " + ErrnoText(errno)};
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

}  // namespace engine
