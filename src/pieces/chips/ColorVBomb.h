#pragma once

#include <memory>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

// The vertical line bomb of a colour: when crushed it sweeps its column outward from its cell, both
// directions at once, one cell per 0.04 s.
class ColorVBomb : public Chip {
 public:
  using Chip::ShowCreateEffect;
  void ShowCreateEffect() override;
  engine::Routine WaitCreateEffect(engine::Ref<engine::Entity> objEffect);
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
  void OnClick() override;
  engine::Routine DestroyChipFunction(bool isCombine) override;
  void OnDespawn() override;

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::Entity> makeEffect_;
};

}  // namespace game
