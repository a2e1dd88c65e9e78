#pragma once

#include <string>

namespace engine {
class App;
}

namespace chipfall_app {

// The file a content folder must hold to be the game's: the shipped level table.
std::string RequiredContentFile();

// 0 when the run may go on; otherwise the reason is on stderr and the result is the exit status.
// A game without its content folder, or without a level table it can read, would run empty.
int ContentProblem(const engine::App& app);
int LevelTableProblem();

// The game's own installation on a booted engine, as every run that plays does it: the content
// check, the hook tables, analytics with its event log in the data folder, the table cache's
// folder, the configuration and the cached (or shipped) tables. 0, or the exit status.
int StartGame(engine::App& app);

}  // namespace chipfall_app
