#pragma once

#include <cstdint>
#include <memory>

#include "pieces/blocks/BlockInterface.h"

namespace game {

class SlotGravity;

// A one-hit block over the chip of its cell: it holds that chip in place and takes the
// chip's hits until it breaks.
class ChocolateJail : public BlockInterface {
 public:
  std::int32_t eventCountBorn = 0;
  // The slot's gravity, off while the jail stands.
  engine::Ref<SlotGravity> gravity;

  bool EnableBoosterHammer() const override { return true; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return true; }
  bool CanBeCrushedByNearSlot() const override { return false; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
  static constexpr float REMOVE_DELAY = 0.5f;
  static constexpr float CRUSH_EFFECT_TIME = 1.35f;
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
  // A jail returned to its pool before its break finished must not leave its cell closed either.
  void OnDespawn() override;

 protected:
  // However the block goes, the cell's gravity must not stay switched off.
  void OnDestroy() override;

 private:
  static engine::Routine DelayedRemove(engine::Ref<ChocolateJail> self);
};

}  // namespace game
