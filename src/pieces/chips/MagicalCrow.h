#pragma once

#include <memory>

#include "pieces/chips/Crow.h"

namespace game {

// The magical crow: a crow that attacks chips between turns instead of trading places.
class MagicalCrow : public Crow {
 public:
  void Initialize() override;
  // A crow entry of the idle scheduler plays the magical crows too; the crow kind itself is not
  // theirs to play.
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
};

}  // namespace game
