#include "support/RunBinary.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace test {

int RunChipfall(const std::string& args, std::string* stdoutText) {
  const char* bin = std::getenv("CHIPFALL_BINARY");
  if (!bin) return -1;
  std::string cmd = std::string(bin) + " " + args + " 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 4096> buf{};
  std::string out;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  int status = pclose(pipe);
  if (stdoutText) *stdoutText = std::move(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test
