#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

class Slot;

// A block cleared by drawing: a dragged chain that passes through it removes it on release.
// Matches, specials and boosters leave it standing.
class FruitsBox : public BlockInterface {
 public:
  bool EnableBoosterHammer() const override { return false; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return false; }
  bool CanBeCrushedByNearSlot() const override { return false; }
  void Initialize() override;
  void BlockCrush(int /*fromCrushId*/, int /*subId*/) override {}
  // The end of a box in a released chain: its crush effect, and the box leaves its cell.
  void RemoveBlock();
};

// Marks an object (a fruits box or a chip) as a target of the drag chain and tells the input the
// slot it stands on.
class FruitsBoxDragEnable : public engine::Component {
 public:
  enum class PutType : std::int32_t { None = 0, FruitsBox = 1, Chip = 2 };

  engine::Ref<Slot> parentSlot;
  PutType putType = PutType::None;

  // Refreshes parentSlot: the chip's holder's slot, or the box's slot.
  void SetParentSlot();

 protected:
  void OnStart() override;
};

}  // namespace game
