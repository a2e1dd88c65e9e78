#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/app/CommandLine.h"

namespace chipfall_app {

// Where there is no display and nobody said how long to run, a run is a short headless session
// that ends by itself, so `make run` on a server or in a container does not spin for ever.
inline constexpr int NO_DISPLAY_FRAMES = 300;

// How a run of the game goes, from its flags and whether a display is there.
struct RunChoice {
  bool headless = false;
  int frames = -1;            // -1: until quit
  bool shortSession = false;  // the no-display session, which ends with a one-line summary
  std::string notice;         // one line for stderr before the run, or empty
  std::string error;          // a refused run: printed with the usage, exit 2
};

// displayAvailable is asked only when the flags leave the answer open.
RunChoice ChooseRun(const engine::CommandLine& cl, const std::function<bool()>& displayAvailable);

// The line printed when the short session is over.
std::string SessionSummary(std::int64_t frames, double wallSeconds, std::string_view exitReason);

}  // namespace chipfall_app
