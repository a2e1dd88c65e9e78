#pragma once

#include <string>
#include <vector>

#include "board/model/LevelTables.h"
#include "engine/core/Result.h"

namespace chipfall_app {

// The designers' level commands of `chipfall`. Each takes the arguments after the game's own
// flags were taken out and returns the process exit status.

// The level tables of a JSON file or folder, or the shipped ones for an empty path.
engine::Result<game::LevelTables> LoadLevelTablesFrom(const std::string& path);

// `--check-levels [PATH]`: one line per level, "gid N: ok" or "gid N: error …"; 0 when all read.
int CheckLevels(const std::string& path);
// `--dump-level N [--tables PATH]`: level N as one JSON object, before the first fill.
int DumpLevelCommand(int gid, const std::string& tablesPath);

// Takes `--check-levels [PATH]`, `--dump-level N` and `--tables PATH` out of args. `command` is
// "check", "dump" or "" (none); a malformed one sets `error`.
struct LevelCommand {
  std::string command;
  std::string path;
  int gid = 0;
  std::string error;
};
LevelCommand TakeLevelCommand(std::vector<std::string>& args);

}  // namespace chipfall_app
