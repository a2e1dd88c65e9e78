#include "pieces/blocks/RescueFriend.h"

#include "board/live/Slot.h"

namespace game {

void RescueFriend::Initialize() {
  if (Slot* s = slot.Get()) {
    s->gravity = false;
    s->RockCandyRemove();
  }
  aniType = IdleAnimationType::GingermanUnderTile;
}

void RescueFriend::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

void RescueFriend::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> prop) {
  PlayCountedIdleAnimation(std::move(prop));
}

}  // namespace game
