#pragma once

#include <string_view>
#include <vector>

#include "board/model/PacketGameLevelData.h"
#include "board/model/PacketGameMapData.h"
#include "engine/core/Result.h"

namespace game {

// Level and map rows in the server's row form, as the game's own level files hold them.
struct LevelTables {
  std::vector<PacketGameLevelData> game;
  std::vector<PacketGameMapData> map;
};

// Rows of one JSON text: an object whose members "game" and "map" hold arrays of level and map
// rows, or a bare array whose elements are told apart by a "board_data" member. `source` names
// the text in error messages.
engine::Result<LevelTables> ParseLevelTables(std::string_view json, std::string_view source);

// The shipped level and map tables, read through engine::Content: by default the level table and
// the map table of the content folder's table folder (the tables the game server keeps and the
// device caches). `path` may instead name one JSON file of rows, or a folder: its LevelData.json
// and MapData.json when it has either, else every ".json" file directly inside it, in name order.
// An unreadable or malformed file is an error naming it.
inline constexpr std::string_view BUILT_IN_LEVEL_TABLES_DIR = "tables";
inline constexpr std::string_view LEVEL_TABLE_FILE = "LevelData.json";
inline constexpr std::string_view MAP_TABLE_FILE = "MapData.json";
engine::Result<LevelTables> LoadLevelTables(std::string_view path = BUILT_IN_LEVEL_TABLES_DIR);

// Replaces the level and map stores of MapData with the rows.
void InstallLevelTables(const LevelTables& tables);

}  // namespace game
