#include "pieces/blocks/PastryBag.h"

#include "board/live/Slot.h"

namespace game {

void PastryBag::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  aniType = IdleAnimationType::PastryBag;
}

void PastryBag::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

void PastryBag::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> /*prop*/) {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(AnimationController::IdleAnimationName);
}

}  // namespace game
