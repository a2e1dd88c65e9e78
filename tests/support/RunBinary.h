#pragma once

#include <string>

namespace test {

// Runs the built `chipfall` (CTest passes its path in $CHIPFALL_BINARY) with `args` through the
// shell; returns its exit status (-1 when it did not exit normally) and, when asked, its stdout.
int RunChipfall(const std::string& args, std::string* stdoutText = nullptr);
// The same, keeping what it wrote to stderr instead of stdout.
int RunChipfallForErrors(const std::string& args, std::string* stderrText);

// The same with its stderr kept too, and `envPrefix` (e.g. "env -u DISPLAY") put before the binary.
struct ChipfallRun {
  int status = -1;
  std::string out;
  std::string err;
};
ChipfallRun RunChipfallFully(const std::string& envPrefix, const std::string& args);

}  // namespace test
