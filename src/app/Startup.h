#pragma once

#include <cstdint>
#include <string>

namespace engine {
class App;
struct AppConfig;
struct CommandLine;
struct RunReport;
}  // namespace engine

namespace chipfall_app {

// The file a content folder must hold to be the game's: the shipped level table.
std::string RequiredContentFile();

// 0 when the run may go on; otherwise the reason is on stderr and the result is the exit status.
// A game without its content folder, or without a level table it can read, would run empty.
int ContentProblem(const engine::App& app);
int LevelTableProblem();

// The game's own installation on a booted engine, as every run that plays does it: the content
// check, the hook tables, analytics with its event log in the data folder, the table cache's
// folder, the configuration, the cached (or shipped) tables and the store purchases with the
// local store. 0, or the exit status.
int StartGame(engine::App& app);

// The fields every run takes from its command line alike: the window's size and mode, the data
// folder, the seed and the content check. The run sets the rest (headless, clocks, transport).
engine::AppConfig RunConfig(const engine::CommandLine& cl);

// The screenshot --screenshot asks for, at the end of the run. False when it could not be
// written: the reason is on stderr and the report's exit reason becomes "error".
bool SaveAskedScreenshot(engine::App& app, const engine::CommandLine& cl, engine::RunReport& report);

// The report --report asks for, with the wall time since `startUs`. 0, or 1 with the reason on stderr.
int WriteAskedReport(const engine::CommandLine& cl, engine::RunReport& report, std::int64_t startUs);

}  // namespace chipfall_app
