/*
 * Builds a shell command from the path in CHIPFALL_BINARY and the caller's text, runs it through
 * popen and reduces the wait status to an exit code. The pipe carries one stream, so the variant
 * that returns both sends stderr to a file. Arguments are pasted in as they are, so the caller
 * quotes whatever the shell must not split.
 */
#include "support/RunBinary.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"

namespace test {

namespace {

int Run(const std::string& cmd, std::string* stdoutText) {
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 4096> buf{};
  std::string out;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  int status = pclose(pipe);
  if (stdoutText) *stdoutText = std::move(out);
  // A shell that cannot find the binary exits normally with 127, so that comes back as 127 and not
  // as -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunChipfall(const std::string& args, std::string* stdoutText) {
  const char* bin = std::getenv("CHIPFALL_BINARY");
  if (!bin) return -1;
  return Run(std::string(bin) + " " + args + " 2>/dev/null", stdoutText);
}

ChipfallRun RunChipfallFully(const std::string& envPrefix, const std::string& args) {
  ChipfallRun run;
  const char* bin = std::getenv("CHIPFALL_BINARY");
  if (!bin) return run;
  // Lives until the return, so the stderr file is read before its folder goes.
  TempDir dir;
  const std::filesystem::path errFile = dir.Path() / "stderr.txt";
  run.status = Run(envPrefix + " " + bin + " " + args + " 2>" + errFile.string(), &run.out);
  std::ifstream in(errFile);
  std::ostringstream text;
  text << in.rdbuf();
  run.err = text.str();
  return run;
}

int RunChipfallForErrors(const std::string& args, std::string* stderrText) {
  const char* bin = std::getenv("CHIPFALL_BINARY");
  if (!bin) return -1;
  // Stderr onto the pipe first, then stdout away.
  return Run(std::string(bin) + " " + args + " 2>&1 >/dev/null", stderrText);
}

}  // namespace test
