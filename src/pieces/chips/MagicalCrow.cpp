#include "pieces/chips/MagicalCrow.h"

namespace game {

void MagicalCrow::Initialize() {
  Crow::Initialize();
  aniType = IdleAnimationType::MagicalCrow;
}

void MagicalCrow::PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) {
  if (type == IdleAnimationType::Crow) return;
  Crow::PlayIdleAnimation(type, std::move(prop));
}

}  // namespace game
