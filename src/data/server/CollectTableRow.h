#pragma once

#include <cstdint>

#include "engine/codec/Json.h"

namespace game {

// One block-collect event row of the server's collect table.
struct PacketDataSpecCollect {
  std::int32_t id = 0;
  std::int32_t block_order = 0;
  std::int32_t event_type = 0;
  std::int32_t goal_type = 0;
  std::int32_t collect_count = 0;
  std::int32_t reward_type = 0;
  std::int32_t reward_count = 0;
};
ENGINE_RECORD(PacketDataSpecCollect, id, block_order, event_type, goal_type, collect_count, reward_type, reward_count)

}  // namespace game
