#pragma once

#include <string>

namespace test {

// Runs the built `chipfall` (CTest passes its path in $CHIPFALL_BINARY) with `args` through the
// shell; returns its exit status (-1 when it did not exit normally) and, when asked, its stdout.
int RunChipfall(const std::string& args, std::string* stdoutText = nullptr);
// The same, keeping what it wrote to stderr instead of stdout.
int RunChipfallForErrors(const std::string& args, std::string* stderrText);

}  // namespace test
