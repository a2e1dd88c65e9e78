#pragma once

#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace test {

// Faults on the writes SQLite makes to its files, through its own system-call table (so no
// strace or preload is needed): after the N-th write from now the process dies as a kill would,
// or every later write fails as on a full disk.
class SqliteWriteFaults {
 public:
  enum class After { Die, DiskFull };

  static void Arm(int writes, After what) {
    Install();
    left_ = writes;
    what_ = what;
  }
  static void Disarm() { left_ = -1; }

 private:
  using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
  using Pwrite64 = ssize_t (*)(int, const void*, size_t, off64_t);
  using Write = ssize_t (*)(int, const void*, size_t);

  // True when this write must fail; a death comes after the write it counts.
  static bool Fails() {
    if (left_ < 0) return false;
    if (what_ == After::DiskFull && left_ == 0) return true;
    if (left_ > 0 && --left_ == 0 && what_ == After::Die) raise(SIGKILL);
    return false;
  }
  static ssize_t Full() {
    errno = ENOSPC;
    return -1;
  }
  static ssize_t CountedPwrite(int fd, const void* data, size_t size, off_t offset) {
    if (Fails()) return Full();
    return reinterpret_cast<Pwrite>(realPwrite_)(fd, data, size, offset);
  }
  static ssize_t CountedPwrite64(int fd, const void* data, size_t size, off64_t offset) {
    if (Fails()) return Full();
    return reinterpret_cast<Pwrite64>(realPwrite64_)(fd, data, size, offset);
  }
  static ssize_t CountedWrite(int fd, const void* data, size_t size) {
    if (Fails()) return Full();
    return reinterpret_cast<Write>(realWrite_)(fd, data, size);
  }

  static void Install() {
    if (installed_) return;
    installed_ = true;
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    struct Hook {
      const char* name;
      sqlite3_syscall_ptr* real;
      sqlite3_syscall_ptr counted;
    };
    const Hook hooks[] = {
        {"pwrite", &realPwrite_, reinterpret_cast<sqlite3_syscall_ptr>(&CountedPwrite)},
        {"pwrite64", &realPwrite64_, reinterpret_cast<sqlite3_syscall_ptr>(&CountedPwrite64)},
        {"write", &realWrite_, reinterpret_cast<sqlite3_syscall_ptr>(&CountedWrite)},
    };
    for (const Hook& hook : hooks) {
      *hook.real = vfs->xGetSystemCall(vfs, hook.name);
      if (*hook.real != nullptr) vfs->xSetSystemCall(vfs, hook.name, hook.counted);
    }
  }

  static inline bool installed_ = false;
  static inline int left_ = -1;
  static inline After what_ = After::Die;
  static inline sqlite3_syscall_ptr realPwrite_ = nullptr;
  static inline sqlite3_syscall_ptr realPwrite64_ = nullptr;
  static inline sqlite3_syscall_ptr realWrite_ = nullptr;
};

}  // namespace test
