#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/app/CommandLine.h"

namespace engine {
class App;
}  // namespace engine

namespace chipfall_app {

// SIGINT and SIGTERM end any run as a quit does (the settings are saved, the report says
// "signal"). Installed first thing: a window library installs its own handlers only where none
// is set, and those would end the run as if its frames were done.
void CatchStopSignals();
bool StopSignalled();
// Asks the app to quit on the first frame after a stop signal.
void QuitOnStopSignal(engine::App& app);

// How a run of the game goes, from its flags and whether a display is there.
struct RunChoice {
  bool headless = false;
  int frames = -1;  // -1: until quit
  // Where there is no display and nobody said how long to run, the player's current level is
  // autoplayed headless to its verdict, so `make run` on a server or in a container ends by itself.
  bool autoplayCurrentLevel = false;
  std::string notice;  // one line for stderr before the run, or empty
  std::string error;   // a refused run: printed with the usage, exit 2
};

// displayAvailable is asked only when the flags leave the answer open.
RunChoice ChooseRun(const engine::CommandLine& cl, const std::function<bool()>& displayAvailable);

}  // namespace chipfall_app
