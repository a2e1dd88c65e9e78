#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class App;
class Entity;
struct CommandLine;
}  // namespace engine

namespace game {
class LevelTestRun;
}  // namespace game

namespace chipfall_app {

// `--level-test [--from N] [--to M] [--time-scale S]`: the designers' difficulty check. The
// level-test scene takes the range and the scale (in the window its fields, headless the flags),
// then the autoplayer plays every level of the range in turn at that time scale; each verdict,
// the moves used and the score are printed and listed in the scene as they come, and written to
// level-test.json in the data folder at the end.
struct LevelTestCommand {
  bool hasLevelTest = false;
  // Set only by their flags; the scene's own values otherwise.
  std::string from;
  std::string to;
  std::string timeScale;
  std::string error;
};

// Takes the command's flags out of args; a value missing after its flag, or --from or --to
// without --level-test, sets `error`.
LevelTestCommand TakeLevelTestCommand(std::vector<std::string>& args);

// 0 when the run went through (whatever the verdicts), 1 when the tables or the result file
// failed, 2 for settings the scene refuses, 3 when a level got stuck.
int RunLevelTestCommand(const LevelTestCommand& command, const engine::CommandLine& cl);

// The level-test scene in the window of `app`: its start plays the levels, each in a process of
// its own of the game binary `self` (the window's own app stays open beside them), while the window
// keeps drawing and the scene shows the level in play, each verdict and the run's summary; the
// window stays with the results until it is closed. Close() (also on destruction) ends it and
// gives the command's exit status.
class LevelTestWindow {
 public:
  LevelTestWindow(engine::App& app, const engine::CommandLine& cl, std::string self);
  ~LevelTestWindow();
  LevelTestWindow(const LevelTestWindow&) = delete;
  LevelTestWindow& operator=(const LevelTestWindow&) = delete;

  game::LevelTestRun* Run() const;
  int Close();

 private:
  engine::App& app_;
  const engine::CommandLine& cl_;
  engine::Ref<engine::Entity> root_;
  engine::Ref<game::LevelTestRun> run_;
  std::filesystem::path scratch_;
  int status_ = 0;
  bool written_ = true;
  bool closed_ = false;
};

}  // namespace chipfall_app
