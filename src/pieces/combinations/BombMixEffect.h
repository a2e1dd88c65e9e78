#pragma once

#include "pieces/chips/Chip.h"

namespace game {

// Base of the combination pieces: the effect a swap of two specials (or a crushed rainbow bomb)
// plays on the board. A piece sits in a slot's holder like a chip, but it never falls, matches
// or bounces.
class BombMixEffect : public Chip {
 public:
  // The swap animator's first-frame set-up of the combination tables.
  static void Initialize();
};

}  // namespace game
