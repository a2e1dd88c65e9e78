#pragma once

#include <string>
#include <vector>

#include "board/model/LevelTables.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Result.h"

namespace chipfall_app {

// The designers' level commands of `chipfall`. Each takes the arguments after the game's own
// flags were taken out and returns the process exit status.

// The level tables of a JSON file or folder, or the shipped ones for an empty path.
engine::Result<game::LevelTables> LoadLevelTablesFrom(const std::string& path);

// `--check-levels [PATH] [--strict]`: one line per level, "gid N: ok", "gid N: warning …" for
// each tolerant default the reader applied, or "gid N: error …"; a file with no level record is
// an error. 1 on any error (and, with strict, on any warning), else 0.
int CheckLevels(const std::string& path, bool strict);
// `--dump-level N [--tables PATH]`: level N as one JSON object, before the first fill.
int DumpLevelCommand(int gid, const std::string& tablesPath);

// Takes `--check-levels [PATH]`, `--dump-level N`, `--tables PATH` and `--strict` out of args.
// `command` is "check", "dump" or "" (none), `flag` the flag that gave it; two commands, a flag
// that no given command reads, or a malformed one set `error`.
struct LevelCommand {
  std::string command;
  std::string flag;
  std::string path;
  int gid = 0;
  bool strict = false;
  std::string error;
};
// `levelPlay`: a `--level` entry was given, which reads the tables too.
LevelCommand TakeLevelCommand(std::vector<std::string>& args, bool levelPlay);


}  // namespace chipfall_app
