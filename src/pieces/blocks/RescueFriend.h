#pragma once

#include <memory>

#include "engine/routine/Routine.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

// The gingerman freed when the path reaches his cell; nothing else touches him.
class RescueFriend : public BlockInterface {
 public:
  bool EnableBoosterHammer() const override { return false; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return false; }
  bool CanBeCrushedByNearSlot() const override { return false; }
  void Initialize() override;
  void BlockCrush(int /*fromCrushId*/, int /*subId*/) override {}
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

  // Called by the path check on the figure's cell; a second call does nothing.
  void Rescue();

 private:
  engine::Routine RescueRoutine();
};

}  // namespace game
