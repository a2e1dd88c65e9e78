#pragma once

#include <cstdint>

namespace game {

// The kinds of special chip the board factories are asked to make; a sub-board's `powerUps`
// grid holds these values.
enum class Powerup : std::int32_t {
  None = 0,
  SimpleBomb = 1,
  CrossBomb = 2,
  RainbowBomb = 3,
  ColorHBomb = 4,
  ColorVBomb = 5,
  ColorDiagonalRBomb = 6,
  ColorDiagonalLBomb = 7,
  ColorRandomLineBomb = 8,
  Plus5Move = 9,
  Chip2x2 = 10,
  BringDownObject = 11,
  Chameleon = 12,
  OreoCracker = 13,
};

}  // namespace game
