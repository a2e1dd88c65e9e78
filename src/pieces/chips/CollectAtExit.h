#pragma once

namespace game {

class Chip;

// Whether a bring-down item or cracker standing in its holder may be collected now: its cell is
// an exit, the level is playing and no swap is being animated.
bool MayCollectAtExit(const Chip& chip);

}  // namespace game
