#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/model/MapData.h"
#include "engine/codec/Json.h"

namespace game {

// The level as read, for designers and tests: the level's fields under their names, and
// `boards`, every sub-board with each of its fields under its name. Grids are arrays indexed
// [x][y], enumerations their numbers, tables lists of objects with `x`, `y` and the entry's
// fields, regions lists of objects. Taken before the first fill, so it shows the texts' values.
engine::Json DumpLevel(const MapData& level);
engine::Json DumpBoard(const MapBoardData& board);

// One line per level of the stores, in level-number order: "gid N: ok", or "gid N: error " and
// what failed where, as the play entries would refuse it; `warnings` names each cell of a
// sub-board that no chip can reach once emptied (digging boards, which scroll, are not judged).
struct LevelCheck {
  std::int32_t gid = 0;
  bool ok = false;
  std::string line;
  std::vector<std::string> warnings;
};
std::vector<LevelCheck> CheckStoredLevels();

}  // namespace game
