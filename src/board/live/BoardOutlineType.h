#pragma once

#include <cstdint>

namespace game {

// The outline piece kinds; also the indices of the board manager's outline templates.
enum class BoardOutlineType : std::int32_t {
  Null = -1,
  LT = 0,
  RoundLT = 1,
  RT = 2,
  RoundRT = 3,
  LB = 4,
  RoundLB = 5,
  RB = 6,
  RoundRB = 7,
  HT = 8,
  HB = 9,
  VL = 10,
  VR = 11,
  LT_RB = 12,
  RT_LB = 13,
  LT_Edge = 14,
  RT_Edge = 15,
  LB_Edge = 16,
  RB_Edge = 17,
  Max = 18,
};

// The piece of a grid point from its corner mask: 1 upper-left cell, 2 upper-right, 4 lower-left,
// 8 lower-right hold a slot. Points inside the board (15) and away from it (0) get none.
BoardOutlineType OutlineTypeOfCornerMask(int mask);

}  // namespace game
