#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

// The sub-types of a simple chip.
enum class SimpleChipSubType : std::int32_t { None = 0, Chameleon = 1 };

// The ordinary coloured chip. It may be a chameleon, which takes a new random colour at the end of
// each turn, and it may carry extra moves (the plus-move chips).
class SimpleChip : public Chip {
 public:
  // Moves a plus-move chip grants when it is crushed.
  static constexpr int PLUS_MOVE_COUNT = 5;

  float chameleonChangeDelay = 1.0f;
  bool haveOCCToken = false;
  // Set in the plus-move templates.
  bool increaseMoveCount = false;
  // Parented to the chip while it is a chameleon.
  engine::Ref<engine::Entity> ObjChameleonIdle;
  // Nothing attaches one.
  engine::Ref<engine::Entity> OCCToken;
  SimpleChipSubType subType = SimpleChipSubType::None;

  // Makes this chip a chameleon (the factory does, for Powerup::Chameleon).
  void SetPowerupChameleon();
  // Once per turn from the level controller: a chameleon starts its colour change.
  virtual void DoDynamic();
  // The chameleon's colour change: after its effect, the chip is replaced by a chameleon of
  // another colour of the level's list.
  engine::Routine ChameleonChangeRandomColor();
  // The digging board calls it on each chip it makes; it attaches nothing.
  void AttachOCCToken() {}

  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
  engine::Routine DestroyChipFunction(bool isCombine) override;
  void OnDespawn() override;

 protected:
  void OnCreate() override;

 private:
  IdleAnimationType plainAniType_ = IdleAnimationType::None;
};

}  // namespace game
