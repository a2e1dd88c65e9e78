#include "support/RunBinary.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace test {

namespace {

// `redirect` picks which stream reaches the pipe.
int Run(const std::string& args, const char* redirect, std::string* captured) {
  const char* bin = std::getenv("CHIPFALL_BINARY");
  if (!bin) return -1;
  std::string cmd = std::string(bin) + " " + args + " " + redirect;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 4096> buf{};
  std::string out;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  int status = pclose(pipe);
  if (captured) *captured = std::move(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunChipfall(const std::string& args, std::string* stdoutText) { return Run(args, "2>/dev/null", stdoutText); }

int RunChipfallForErrors(const std::string& args, std::string* stderrText) {
  // Stderr onto the pipe first, then stdout away.
  return Run(args, "2>&1 >/dev/null", stderrText);
}

}  // namespace test
