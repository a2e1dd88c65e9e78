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

// Every ".json" file directly inside `dir` of the content folder, in name order, read through
// engine::Content. An unreadable or malformed file is an error naming it.
inline constexpr std::string_view BUILT_IN_LEVELS_DIR = "levels";
engine::Result<LevelTables> LoadLevelTables(std::string_view dir = BUILT_IN_LEVELS_DIR);

// Replaces the level and map stores of MapData with the rows.
void InstallLevelTables(const LevelTables& tables);

}  // namespace game
