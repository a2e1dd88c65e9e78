#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/pool/Pool.h"
#include "pieces/common/AnimationController.h"

namespace game {

// Base of every board piece with an idle animation: chips, blocks and the board decorations.
// A piece whose kind is neither None nor a loop kind is frozen on its first frame, so that only
// the scheduler (or the piece itself) starts its idle.
class AnimationObject : public engine::Component, public engine::IPoolable {
 public:
  // Taken on the first frame (and again on every later spawn from a pool, since a pool's despawn
  // invalidates handles into the subtree).
  engine::Ref<engine::Animator> animator;
  // Subclasses set it when they wake.
  IdleAnimationType aniType = IdleAnimationType::None;

  // Plays the idle for a scheduler entry; nothing in the base.
  virtual void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop);

  // A reused piece has its animator reset by the activation, so it is frozen again. Subclasses
  // that reset themselves on spawn call this first.
  void OnSpawn() override;

 protected:
  // The first-frame set-up. Overrides call this first.
  void OnStart() override;

  // Takes the animator and freezes the piece unless its kind is None or a loop kind.
  void ApplyIdleSetUp();

 private:
  bool setUp_ = false;
};

}  // namespace game
