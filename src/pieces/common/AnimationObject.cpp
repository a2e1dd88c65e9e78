/*
 * Stops an idle piece from animating on its own. The first frame does the set-up and raises
 * setUp_; spawns before that leave it to OnStart, and later spawns repeat it.
 */
#include "pieces/common/AnimationObject.h"

#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"

namespace game {

void AnimationObject::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> /*prop*/) {}

void AnimationObject::OnStart() {
  setUp_ = true;
  ApplyIdleSetUp();
}

void AnimationObject::OnSpawn() {
  if (setUp_) ApplyIdleSetUp();
}

void AnimationObject::ApplyIdleSetUp() {
  // Taken before the kind checks, so None and loop kinds hold their animator too.
  animator = GetComponent<engine::Animator>();
  if (aniType == IdleAnimationType::None) return;
  if (AnimationController::Instance().IsRegistedLoopAnimation(aniType)) return;

  if (engine::Animator* a = animator.Get()) {
    // The layer bears the same name as the state; a negative index means there is none, and Play
    // is skipped.
    const int layer = a->LayerIndex(AnimationController::NoAnimationName);
    if (layer >= 0) a->Play(AnimationController::NoAnimationName, layer);
  }
  // Inactive children too: one switched on later must not start playing on its own.
  std::vector<engine::ParticleSystem*> systems;
  GetEntity().CollectInChildren(systems, true);
  for (engine::ParticleSystem* system : systems) {
    system->main.playOnEnable = false;
    system->main.loop = false;
    system->Stop(false);
  }
}

}  // namespace game
