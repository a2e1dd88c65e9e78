#pragma once

#include <cstdint>

namespace game {

// The eight neighbours of a board cell. y grows upward, so Top is the row above (y + 1).
// The values are stored in level texts and compared as integers, so they must not move.
enum class Side : std::int32_t {
  Null = 0,
  Top = 1,
  Bottom = 2,
  Right = 3,
  Left = 4,
  TopRight = 5,
  TopLeft = 6,
  BottomRight = 7,
  BottomLeft = 8,
};

}  // namespace game
