#pragma once

#include <cstdint>

namespace game {

// Moves whenever something the match analysis of the board reads may have changed: a slot's
// contents, holder or lock, a block on a cell, a cell's gravity or shadow, a chip's colour,
// power, invulnerability, movability, crush or combine state, a chip starting to fall, arriving
// or coming to rest. The resolver compares it (with the board's serial, the object deaths and
// whether anything falls) to tell that a board it found without a match still has none, instead
// of reading every cell each frame. Process-global and only ever compared, like the tree
// counters.
struct MatchAnalysisChanges {
  static inline std::uint64_t count = 0;
  static void Bump() { ++count; }
};

}  // namespace game
