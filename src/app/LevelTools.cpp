#include "LevelTools.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/model/LevelDump.h"
#include "board/model/LevelTables.h"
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

void Append(game::LevelTables& into, game::LevelTables&& more) {
  for (auto& g : more.game) into.game.push_back(std::move(g));
  for (auto& m : more.map) into.map.push_back(std::move(m));
}

// A JSON file of level and map rows, or a folder: its LevelData.json and MapData.json when it
// has them (a table folder holds other tables too), else every .json file in name order.
engine::Result<game::LevelTables> LoadFromPath(const std::string& path) {
  if (path.empty()) return game::LoadLevelTables();
  fs::path p(path);
  std::error_code ec;
  std::vector<fs::path> files;
  if (fs::is_directory(p, ec)) {
    if (fs::exists(p / "LevelData.json", ec) || fs::exists(p / "MapData.json", ec)) {
      for (const char* name : {"LevelData.json", "MapData.json"}) {
        if (fs::exists(p / name, ec)) files.push_back(p / name);
      }
    } else {
      for (const auto& e : fs::directory_iterator(p, ec)) {
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
      }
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

bool ParseInt(const std::string& s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

int CheckLevels(const std::string& path) {
  auto tables = LoadFromPath(path);
  if (!tables) {
    std::fprintf(stderr, "chipfall: %s\n", tables.ErrorText().c_str());
    return 1;
  }
  game::InstallLevelTables(*tables);
  bool allOk = true;
  for (const auto& check : game::CheckStoredLevels()) {
    std::printf("%s\n", check.line.c_str());
    allOk = allOk && check.ok;
  }
  return allOk ? 0 : 1;
}

int DumpLevelCommand(int gid, const std::string& tablesPath) {
  auto tables = LoadFromPath(tablesPath);
  if (!tables) {
    std::fprintf(stderr, "chipfall: %s\n", tables.ErrorText().c_str());
    return 1;
  }
  game::InstallLevelTables(*tables);
  auto level = game::MapData::LoadForPlay(gid);
  if (!level) {
    std::fprintf(stderr, "chipfall: %s\n", level.ErrorText().c_str());
    return 1;
  }
  std::printf("%s\n", game::DumpLevel(*level).dump(2).c_str());
  return 0;
}

LevelCommand TakeLevelCommand(std::vector<std::string>& args) {
  LevelCommand cmd;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--check-levels") {
      cmd.command = "check";
      // The path is optional: the next argument unless it is another flag.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) cmd.path = args[++i];
    } else if (a == "--dump-level") {
      cmd.command = "dump";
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
      cmd.path = args[++i];
    } else {
      rest.push_back(a);
    }
  }
  args = std::move(rest);
  return cmd;
}

}  // namespace chipfall_app
