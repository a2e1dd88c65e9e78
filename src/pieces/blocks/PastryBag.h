#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Entity.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

// The pastry bag: shoots chocolate jails onto chips between turns.
class PastryBag : public BlockInterface {
 public:
  std::int32_t currentTurnCount = 0;
  bool isCrushed = false;
  bool isStunned = false;
  std::int32_t makeChocolateCount = 1;
  std::int32_t makeTurnCount = 1;
  engine::Ref<engine::Entity> mObjCrushedEffect;
  engine::Ref<engine::Entity> objCrushedEffect;
  engine::RoutineHandle shotCoroutine;

  bool EnableBoosterHammer() const override { return !isCrushed; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return false; }
  bool CanBeCrushedByNearSlot() const override { return false; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
};

}  // namespace game
