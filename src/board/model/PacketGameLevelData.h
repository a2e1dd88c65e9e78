#pragma once

#include <cstdint>
#include <string>

#include "engine/codec/Json.h"

namespace game {

// One row of the server's level table: a level's number, goal kind, limits and goal texts.
// Wire names are the field names. Depends on nothing of the game, so the server packets can
// carry it from a lower layer.
struct PacketGameLevelData {
  std::string ab_test = "a";
  std::int32_t arrival_time = 0;
  std::string collect_data;
  std::int32_t game_mode = 0;
  std::int32_t gid = 0;
  std::int32_t map_count = 0;
  std::string map_mode;
  std::int32_t move_count = 0;
  std::int32_t res_level = 0;
  std::int32_t res_star = 0;
  std::int32_t star_point_1 = 0;
  std::int32_t star_point_2 = 0;
  std::int32_t star_point_3 = 0;

  bool operator==(const PacketGameLevelData&) const = default;
};
ENGINE_RECORD(PacketGameLevelData, ab_test, arrival_time, collect_data, game_mode, gid, map_count, map_mode, move_count,
              res_level, res_star, star_point_1, star_point_2, star_point_3)

}  // namespace game
