/*
 * Handles the level flags end to end: TakeLevelCommand turns the arguments into one command, and
 * CheckLevels or DumpLevelCommand carries it out. Both load their tables through LoadFromPath,
 * which merges one or more JSON files into a single LevelTables, and then install the result. The
 * install has to come before the check or the dump, because those calls are handed no tables of
 * their own. Failures go to stderr with status 1, while results go to stdout.
 */
#include "LevelTools.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "board/model/LevelDump.h"
#include "board/model/LevelTables.h"
#include "board/model/LevelText.h"
#include "board/model/MapData.h"

namespace chipfall_app {

namespace {

namespace fs = std::filesystem;

engine::Result<std::string> ReadWholeFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return engine::Error{"cannot read " + p.string()};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Rows keep the order of the files and are not compared, so a gid present in two files stays in
// twice.
void Append(game::LevelTables& into, game::LevelTables&& more) {
  for (auto& g : more.game) into.game.push_back(std::move(g));
  for (auto& m : more.map) into.map.push_back(std::move(m));
}

// A JSON file of level and map rows, or a folder: its LevelData.json and MapData.json when it
// has them (a table folder holds other tables too), else every .json file in name order.
engine::Result<game::LevelTables> LoadFromPath(const std::string& path) {
  if (path.empty()) return game::LoadLevelTables();
  fs::path p(path);
  // With the error_code overloads a failed probe reads as false instead of throwing, so a path
  // that cannot be examined ends in the "no level tables" error below.
  std::error_code ec;
  std::vector<fs::path> files;
  if (fs::is_directory(p, ec)) {
    // Either file alone is enough to pick this branch; the one that is absent is skipped and adds
    // no rows.
    if (fs::exists(p / "LevelData.json", ec) || fs::exists(p / "MapData.json", ec)) {
      for (const char* name : {"LevelData.json", "MapData.json"}) {
        if (fs::exists(p / name, ec)) files.push_back(p / name);
      }
    } else {
      for (const auto& e : fs::directory_iterator(p, ec)) {
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
      }
      // A directory iterator gives no fixed order, so without the sort the merged rows could be
      // ordered differently from one machine to the next.
      std::sort(files.begin(), files.end());
    }
  } else if (fs::is_regular_file(p, ec)) {
    files.push_back(p);
  } else {
    return engine::Error{"no level tables at " + path};
  }
  game::LevelTables all;
  for (const auto& f : files) {
    auto text = ReadWholeFile(f);
    if (!text) return engine::Error{text.ErrorText()};
    auto parsed = game::ParseLevelTables(*text, f.string());
    if (!parsed) return engine::Error{parsed.ErrorText()};
    Append(all, std::move(*parsed));
  }
  return all;
}

}  // namespace

engine::Result<game::LevelTables> LoadLevelTablesFrom(const std::string& path) { return LoadFromPath(path); }

namespace {

// The whole string has to be a number that fits: "12" passes, while "", "12x", "+12" and an
// overflowing value fail. After "12x" out already holds 12, so callers must go by the return
// value.
bool ParseInt(const std::string& s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

int CheckLevels(const std::string& path, bool strict) {
  // Every tolerant default the readers apply, from the table rows to the board texts.
  game::level_text::DefaultsLog defaults;
  auto tables = LoadFromPath(path);
  if (!tables) {
    std::fprintf(stderr, "chipfall: %s\n", tables.ErrorText().c_str());
    return 1;
  }
  // A folder without any JSON file loads as empty tables without an error; this test keeps such a
  // check from passing with nothing checked.
  if (tables->game.empty()) {
    std::fprintf(stderr, "chipfall: %s holds no level record (a \"game\" row with a gid), so no level to check\n",
                 path.empty() ? "the shipped tables" : path.c_str());
    return 1;
  }
  game::InstallLevelTables(*tables);
  // The log is read only after this call, so it can hold defaults from the board texts as well as
  // from the table rows.
  const auto checks = game::CheckStoredLevels();
  std::map<std::int32_t, std::vector<std::string>> warnings;
  for (const auto& entry : defaults.Entries()) warnings[entry.gid].push_back(entry.text);
  // The gids that got a check; a board row or warning under any other gid has no level line to be
  // printed with.
  std::set<std::int32_t> levels;
  for (const auto& check : checks) {
    levels.insert(check.gid);
    for (const auto& text : check.warnings) warnings[check.gid].push_back(text);
  }
  for (const auto& map : tables->map) {
    if (levels.count(map.gid) == 0) {
      warnings[map.gid].push_back("map: board " + std::to_string(map.mid) +
                                  ": a sub-board of no level record, read as nothing");
    }
  }
  bool anyError = false;
  bool anyWarning = false;
  // Prints the warnings of one gid and tells whether there were any. It also sets anyWarning, so a
  // warning counts for strict only once it has been printed here.
  auto printWarnings = [&](std::int32_t gid) {
    const auto found = warnings.find(gid);
    if (found == warnings.end()) return false;
    for (const auto& text : found->second) std::printf("gid %d: warning %s\n", gid, text.c_str());
    anyWarning = true;
    return true;
  };
  // A passing level with one warning prints just that warning, a failing one prints its warnings
  // and then its error line, and a passing one without warnings prints its line alone.
  for (const auto& check : checks) {
    const bool warned = printWarnings(check.gid);
    anyError = anyError || !check.ok;
    // "ok" is for a level read as written; one with warnings has said what it became.
    if (!check.ok || !warned) std::printf("%s\n", check.line.c_str());
  }
  // What remains belongs to gids without a check, such as boards of no level record. They print
  // last, in gid order, and count for strict too.
  for (const auto& [gid, texts] : warnings) {
    if (levels.count(gid) == 0) printWarnings(gid);
  }
  return anyError || (strict && anyWarning) ? 1 : 0;
}

int DumpLevelCommand(int gid, const std::string& tablesPath) {
  auto tables = LoadFromPath(tablesPath);
  if (!tables) {
    std::fprintf(stderr, "chipfall: %s\n", tables.ErrorText().c_str());
    return 1;
  }
  game::InstallLevelTables(*tables);
  // Looks the gid up in the tables just installed; a level that cannot be loaded prints its error
  // and gives 1, the same status as unreadable tables.
  auto level = game::MapData::LoadForPlay(gid);
  if (!level) {
    std::fprintf(stderr, "chipfall: %s\n", level.ErrorText().c_str());
    return 1;
  }
  std::printf("%s\n", game::DumpLevel(*level).dump(2).c_str());
  return 0;
}

// Collects unknown arguments in rest and hands them back through args only on success. On an error
// args stays as it was, so the caller must test error first.
LevelCommand TakeLevelCommand(std::vector<std::string>& args, bool levelPlay) {
  LevelCommand cmd;
  std::vector<std::string> rest;
  std::string checkPath;
  std::string tablesPath;
  bool tablesGiven = false;
  bool strictGiven = false;
  // One command a run: a second would otherwise be dropped without a word.
  auto setCommand = [&cmd](const char* command, const std::string& flag) {
    if (cmd.command.empty()) {
      cmd.command = command;
      cmd.flag = flag;
      return true;
    }
    cmd.error = cmd.flag == flag ? "flag " + flag + " is given twice; give it once"
                                 : "flags " + cmd.flag + " and " + flag + " are two commands; give one at a time";
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--check-levels") {
      if (!setCommand("check", a)) return cmd;
      // The path is optional: the next argument unless it is another flag.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) checkPath = args[++i];
    } else if (a == "--dump-level") {
      if (!setCommand("dump", a)) return cmd;
      // Refuses a missing number, "0", "-3" and "12x" alike; i moves past the value only once it
      // is accepted.
      if (i + 1 >= args.size() || !ParseInt(args[i + 1], cmd.gid) || cmd.gid <= 0) {
        cmd.error = "flag --dump-level needs a level number (1 or more)";
        return cmd;
      }
      ++i;
    } else if (a == "--tables") {
      if (i + 1 >= args.size()) {
        cmd.error = "flag --tables needs a JSON file or folder";
        return cmd;
      }
      tablesGiven = true;
      tablesPath = args[++i];
    } else if (a == "--strict") {
      strictGiven = true;
    } else {
      rest.push_back(a);
    }
  }
  // The combinations are tested after the loop, so the order in which the flags were typed makes
  // no difference.
  if (levelPlay && !cmd.command.empty()) {
    cmd.error = "flags --level and " + cmd.flag + " are two commands; give one at a time";
    return cmd;
  }
  if (tablesGiven && cmd.command.empty() && !levelPlay) {
    cmd.error = "flag --tables is read only by --check-levels, --dump-level or --level, and none is given";
    return cmd;
  }
  if (tablesGiven && !checkPath.empty()) {
    cmd.error = "--check-levels " + checkPath + " and --tables " + tablesPath + " both name the tables; give one";
    return cmd;
  }
  if (strictGiven && cmd.command != "check") {
    cmd.error = "flag --strict goes only with --check-levels";
    return cmd;
  }
  // At most one of the two paths is set by now. With --level the command stays empty, yet path
  // still carries the --tables value for the level to be played.
  cmd.path = tablesGiven ? tablesPath : checkPath;
  cmd.strict = strictGiven;
  args = std::move(rest);
  return cmd;
}

}  // namespace chipfall_app
