#include "pieces/chips/Crow.h"

#include "board/live/Slot.h"

namespace game {

void Crow::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  aniType = IdleAnimationType::Crow;
  eventCountBorn = CurrentEventCount();
}

void Crow::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

void Crow::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> prop) {
  PlayCountedIdleAnimation(std::move(prop));
}

}  // namespace game
