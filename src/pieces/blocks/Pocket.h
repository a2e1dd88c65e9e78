#pragma once

#include <cstdint>

#include "data/util/Side.h"
#include "engine/routine/Routine.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

// A hole that swallows pocket candies and throws them to the pocket-candy goal; it never breaks.
//
// The pocket candy is the simple chip resting in the cell above the pocket (its Top neighbour)
// while the pocket-candy goal still expects candies: the pocket takes it moving down
// (GoalIn(Bottom)) from its own per-frame step, at most one candy per board event, so a full
// column does not drain into the pocket in one go and every cascade step or move feeds it once.
class Pocket : public BlockInterface {
 public:
  bool EnableBoosterHammer() const override { return true; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return true; }
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override;
  void BlockCrush(int /*fromCrushId*/, int /*subId*/) override {}

  // A candy enters moving in `direction` (Top, Bottom, Right or Left).
  void GoalIn(Side direction);

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::Routine GoalInRoutine(Side direction);
  std::int32_t lastTakenEvent_ = -1;
};

}  // namespace game
