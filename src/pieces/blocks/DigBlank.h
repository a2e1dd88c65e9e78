#pragma once

#include <cstdint>
#include <memory>

#include "engine/anim/Animator.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

// A blank cell of a digging board: no chip, no control, walled on its four sides.
class DigBlank : public BlockInterface {
 public:
  engine::Ref<engine::Animator> changeAnimator;
  std::int32_t eventCountBorn = 0;

  bool EnableBoosterHammer() const override { return false; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return false; }
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
};

}  // namespace game
