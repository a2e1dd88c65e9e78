#pragma once

namespace game {

class SlotForChip;

// What the level decides of every chip's matchability at once (ChipMatchable in
// MatchAnalysisChip.h): nothing without a level, all of them while nothing falls, otherwise each
// chip's position and speed.
enum class MatchableGate { NoLevel, Still, Falling };

// What a caller kept of a chip's hole test (HoleBeside in MatchAnalysisChip.h): for which holder
// it was asked and the answer. The test reads only what moves the board's change counter, so a
// caller that saw the counter stand may keep it; what follows the chip's position and speed is
// asked every time.
struct HoleBesideMemo {
  const SlotForChip* holder = nullptr;
  bool known = false;
  bool hole = false;
};

}  // namespace game
