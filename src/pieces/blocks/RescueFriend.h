#pragma once

#include <cstdint>
#include <memory>

#include "pieces/blocks/BlockInterface.h"

namespace game {

// The gingerman freed when the path reaches his cell.
class RescueFriend : public BlockInterface {
 public:
  bool EnableBoosterHammer() const override { return false; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return false; }
  bool CanBeCrushedByNearSlot() const override { return false; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
};

}  // namespace game
