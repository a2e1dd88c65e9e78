#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// What `chipfall` was asked to do on its command line.
struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool windowed = false;
  bool fullscreen = false;
  int width = 720;
  int height = 1280;
  int frames = -1;  // -1: run until quit
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string reportPath;
  std::string screenshotPath;
  std::string dumpArtDir;
};

// Parses argv (without argv[0]). Unknown flags, missing values and bad numbers are errors whose
// text names the flag; the caller prints it with the usage and exits 2. The usage is the
// game's, written from its own table of every flag.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);

}  // namespace engine
