#pragma once

#include <cstdint>

namespace game {

// The kinds of movable chip. Level texts and drop lists name them by code, and the board model
// needs them below the piece classes, so the enumeration lives with the level model.
enum class ChipType : std::int32_t {
  None = 0,
  SimpleChip = 1,
  BringDown = 2,
  SimpleBomb = 3,
  RainbowBomb = 4,
  CrossBomb = 5,
  HBomb = 6,
  VBomb = 7,
  DiagonalRBomb = 8,
  DiagonalLBomb = 9,
  MouseChip = 10,
  Chip2x2 = 11,
  ChamelonChip = 12,
  OreoCracker = 13,
  NumberChocolate = 14,
  Empty = 15,
};

}  // namespace game
