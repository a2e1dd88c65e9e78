#pragma once

#include <cstdint>

namespace game {

// Footprints of the figures hidden under tiles in rescue levels; level texts write the value.
enum class RescueGingerManSize : std::int32_t {
  Null = 0,
  Size1x2 = 1,
  Size2x1 = 2,
  Size2x4 = 3,
  Size4x2 = 4,
  Size3x6 = 5,
  Size6x3 = 6,
  Size4x8 = 7,
  Size8x4 = 8,
};

}  // namespace game
