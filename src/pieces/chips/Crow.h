#pragma once

#include <cstdint>
#include <memory>

#include "data/util/Side.h"
#include "engine/core/Entity.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

// The crow: moves between turns, trading places with chips; one hit removes it.
class Crow : public BlockInterface {
 public:
  Side dir = Side::Right;
  std::int32_t eventCountBorn = 0;
  engine::Ref<engine::Entity> ObjHide;

  bool EnableBoosterHammer() const override { return true; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return true; }
  bool CanBeCrushedByNearSlot() const override { return false; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
};

}  // namespace game
