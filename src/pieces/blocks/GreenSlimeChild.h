#pragma once

#include <cstdint>
#include <memory>

#include "pieces/blocks/BlockInterface.h"

namespace game {

class SlotGravity;

class GreenSlimeParent;

// A slime child over the chip of its cell: holds the chip until the child is hit.
class GreenSlimeChild : public BlockInterface {
 public:
  // The slot's gravity, off while the child stands.
  engine::Ref<SlotGravity> gravity;
  std::int32_t eventCountBorn = 0;
  engine::Ref<GreenSlimeParent> parentSlime;

  bool EnableBoosterHammer() const override { return true; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return true; }
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
  // The set-up a parent gives its new child.
  void Initialize(GreenSlimeParent* parent);

 protected:
  // However the block goes, the cell's gravity must not stay switched off.
  void OnDestroy() override;

 private:
  static engine::Routine DelayedRemove(engine::Ref<GreenSlimeChild> self);
};

}  // namespace game
