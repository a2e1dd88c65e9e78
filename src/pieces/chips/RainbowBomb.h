#pragma once

#include <memory>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

// The colourless bomb of a five-chip run. It has no destroy routine of its own: Chip::DestroyChip
// turns a crushed rainbow bomb into its colour-clearing effect, aimed at the crushing colour.
class RainbowBomb : public Chip {
 public:
  // Shown behind the make-effect for this long, and kept from falling for the drop delay.
  static constexpr float MAKE_EFFECT_TIME = 0.7f;

  using Chip::ShowCreateEffect;
  void ShowCreateEffect() override;
  engine::Routine WaitCreateEffect(engine::Ref<engine::Entity> objEffect);
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
  engine::Routine StopAnimation(float time);
  void OnDespawn() override;

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::Entity> makeEffect_;
};

// A component of the rainbow throw templates with no behaviour.
class RainbowBombTestEffect : public engine::Component {
 public:
  float ThrowTime = 0.4f;
};

}  // namespace game
