#pragma once

#include <cstdint>
#include <string>

#include "engine/codec/Json.h"

namespace game {

// One row of the server's map table: the texts of one sub-board of a level. Wire names are the
// field names. Depends on nothing of the game, so the server packets can carry it from a lower
// layer.
struct PacketGameMapData {
  std::string board_data;
  std::string drop;
  std::string drop_block_prob;
  std::int32_t gid = 0;
  std::string map_param;
  std::int32_t mid = 0;
  std::string moving;
  std::string road;
  std::string rotation;

  PacketGameMapData Clone() const { return *this; }
  bool operator==(const PacketGameMapData&) const = default;
};
ENGINE_RECORD(PacketGameMapData, board_data, drop, drop_block_prob, gid, map_param, mid, moving, road, rotation)

}  // namespace game
