#pragma once

#include <string>
#include <vector>

namespace engine {
struct CommandLine;
}  // namespace engine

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

}  // namespace chipfall_app
