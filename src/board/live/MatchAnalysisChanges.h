#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

class Chip;
class Slot;

// One named change: the count it took and the chip or slot it named.
struct MatchAnalysisNamed {
  std::uint64_t at = 0;
  const Chip* chip = nullptr;
  const Slot* slot = nullptr;
};

// Moves whenever something the match analysis of the board reads may have changed: a slot's
// contents, holder or lock, a block on a cell, a cell's gravity or shadow, a chip's colour,
// power, invulnerability, movability, crush or combine state, a chip starting to fall, arriving
// or coming to rest. The resolver compares it (with the board's serial, the object deaths and
// whether anything falls) to tell that a board it found without a match still has none, instead
// of reading every cell each frame. Process-global and only ever compared, like the tree
// counters.
//
// A change that concerns one chip or one slot may name it (BumpChip, BumpSlot): a reader that
// saw only named changes since its last read reads again only the cells of what they name (and
// the cells beside them, whose chips' hole tests read them). Any other change is a Bump, after
// which everything is read again.
struct MatchAnalysisChanges {
  static inline std::uint64_t count = 0;
  // The count at the last change that named nothing.
  static inline std::uint64_t unnamed = 0;
  // The latest named changes, each at the count it took: entry count % NAMED.
  static constexpr std::size_t NAMED = 256;
  using Named = MatchAnalysisNamed;
  static inline std::array<Named, NAMED> named{};

  static void Bump() { unnamed = ++count; }
  // A change of the chip: its fields, its holder, its matchability (nullptr: a plain Bump).
  static void BumpChip(const Chip* chip) { Name(chip, nullptr); }
  // A change of what the slot holds (nullptr: a plain Bump).
  static void BumpSlot(const Slot* slot) { Name(nullptr, slot); }

 private:
  static void Name(const Chip* chip, const Slot* slot) {
    ++count;
    if (chip == nullptr && slot == nullptr) {
      unnamed = count;
      return;
    }
    named[static_cast<std::size_t>(count % NAMED)] = Named{count, chip, slot};
  }
};

}  // namespace game
