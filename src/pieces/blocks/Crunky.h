#pragma once

#include <cstdint>
#include <memory>

#include "engine/anim/Animator.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

// The cracker: one to three layers, one lost per board event that reaches it.
class Crunky : public BlockInterface {
 public:
  engine::Ref<engine::Animator> changeAnimator;
  std::int32_t eventCountBorn = 0;
  // Layers left; the template gives 1, 2 or 3.
  std::int32_t level = 1;

  bool EnableBoosterHammer() const override { return true; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return true; }
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
  static constexpr float REMOVE_DELAY = 1.0f;
  void SetLevel() override;
};

}  // namespace game
