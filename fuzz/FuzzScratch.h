#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// A folder of the fuzzing process's own, removed at exit. In memory where there is such a file
// system: a harness that writes each input with an fsync would spend its time waiting for a disk.
inline std::filesystem::path FuzzScratch(std::string_view name) {
  namespace fs = std::filesystem;
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  static fs::path made;
  made = base / ("chipfall-" + std::string(name) + "-" + std::to_string(getpid()));
  std::error_code ec;
  fs::create_directories(made, ec);
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(made, ignored);
  });
  return made;
}
