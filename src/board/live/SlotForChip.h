#pragma once

#include <optional>

#include "data/util/Side.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "play/GameMain.h"

namespace game {

class Chip;
class Slot;

// The holder of the movable chip on one cell. When a chip rests here, `chip` is that chip, its
// `parentSlot` is this holder, and the chip grid cell of the slot holds its colour id (2 for a
// bring-down chip); an empty holder leaves -1 there.
class SlotForChip : public engine::Component {
 public:
  engine::Ref<Chip> chip;
  engine::Ref<Slot> slot;

  Chip* GetChip() const;
  void SetChip(Chip* c);
  // The slot's neighbour on that side, or nullptr.
  Slot* Item(Side side) const;
  // Whether the chip resting here is part of a match, and the match; none when it is not.
  std::optional<GameMain::Solution> MatchAnaliz(bool cpuAI) const;

 protected:
  void OnCreate() override;
};

}  // namespace game
