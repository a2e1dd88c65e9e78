#pragma once

namespace game {

// What the match analysis reads of one board cell.
struct MatchCell {
  // A live slot stands on the cell.
  bool hasSlot = false;
  bool canBeCrush = true;
  bool hasChip = false;
  // The chip's colour id, -1 for none.
  int colour = -1;
  bool matchable = false;
  bool muteki = false;
  int potential = 0;
  bool rockCandy = false;
  // The cell lies in a rescue figure's area.
  bool rescueArea = false;
  bool operator==(const MatchCell&) const = default;
};

}  // namespace game
