#pragma once

#include <cstdint>
#include <memory>

#include "engine/anim/Animator.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

// A dig cell of a digging board, with one to three layers and maybe a candy, bomb or treasure.
class Dig : public BlockInterface {
 public:
  engine::Ref<engine::Animator> changeAnimator;
  std::int32_t eventCountBorn = 0;
  // Layers left; the template gives 1, 2 or 3.
  std::int32_t level = 1;

  bool EnableBoosterHammer() const override { return true; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return false; }
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
};

}  // namespace game
