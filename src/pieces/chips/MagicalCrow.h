#pragma once

#include <memory>

#include "engine/routine/Routine.h"
#include "pieces/chips/Crow.h"

namespace game {

// The magical crow: a crow that eats a special chip next to it instead of moving.
class MagicalCrow : public Crow {
 public:
  void Initialize() override;
  // A crow entry of the idle scheduler plays the magical crows too; the crow kind itself is not
  // theirs to play.
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
  engine::Routine RemoveCrow() override;
  engine::Routine DoMoveCrow() override;

 protected:
  Look CrowLook() const override;
  bool IsMoveCandidate(const Slot& near) const override;

 private:
  engine::Routine AttackOrMove();
};

}  // namespace game
