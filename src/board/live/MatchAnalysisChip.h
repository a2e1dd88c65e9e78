#pragma once

#include <cstdint>

#include "board/live/MatchAnalysisMemo.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "data/util/Utils.h"
#include "pieces/chips/Chip.h"
#include "play/GameMain.h"

namespace game {

// Whether a chip is about to fall into a hole beside the slot, so that what matches there now
// may not match then: a straight neighbour that lets chips fall in, without a shadow and empty.
inline bool HoleBeside(const Slot& slot) {
  for (Side side : Utils::straightSides) {
    const Slot* near = slot.Item(side);
    if (near != nullptr && near->gravity && !near->GetShadow() && near->GetChip() == nullptr) return true;
  }
  return false;
}

inline MatchableGate LevelMatchableGate(const GameMain* gm) {
  if (gm == nullptr) return MatchableGate::NoLevel;
  return gm->gravity.Value() == 0 ? MatchableGate::Still : MatchableGate::Falling;
}

// Chip::IsMatchable under the level's gate (LevelMatchableGate of GameMain::main), with the hole
// test kept in `memo` when one is given. Inlined into the resolver's loops over every chip, which
// take the gate once for all of them.
[[gnu::always_inline]] inline bool ChipMatchable(const Chip& c, MatchableGate gate, HoleBesideMemo* memo) {
  if (c.id < 0 || c.destroing || c.isCombineBomb || !c.canMove) return false;
  if (gate != MatchableGate::Falling) return gate == MatchableGate::Still;
  // A falling chip is answered before its holder is looked up.
  if (c.move || c.velocity != 0.0f) return false;
  const SlotForChip* holder = c.parentSlot.Get();
  if (holder == nullptr || !c.StandsOnAt(holder->GetEntity().GetTransform())) return false;
  if (memo != nullptr && memo->known && memo->holder == holder) return !memo->hole;
  const Slot* slot = holder->slot.Get();
  const bool hole = slot != nullptr && HoleBeside(*slot);
  if (memo != nullptr) *memo = HoleBesideMemo{holder, true, hole};
  return !hole;
}

// The same in the level `gm` (GameMain::main).
[[gnu::always_inline]] inline bool ChipMatchable(const Chip& c, const GameMain* gm, HoleBesideMemo* memo) {
  return ChipMatchable(c, LevelMatchableGate(gm), memo);
}

}  // namespace game
