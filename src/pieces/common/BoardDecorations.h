#pragma once

#include <memory>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/common/AnimationObject.h"

namespace game {

// The board decorations with an idle animation. Each sets its kind when it wakes; which template
// carries which one, and what its animator, tweens and particles look like, is the art's.

// The board-edge glow (a loop kind: it keeps playing).
class AnimationBoardLine : public AnimationObject {
 public:
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

 protected:
  void OnCreate() override;
};

// The entry and exit markers of the bring-down items.
class AnimationBringdownEntry : public AnimationObject {
 public:
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

 protected:
  void OnCreate() override;
};

class AnimationBringdownExit : public AnimationObject {
 public:
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

 protected:
  void OnCreate() override;
};

// A figure waiting under tiles to be rescued. The figures of one entry share the entry's
// aniCount, so their idles ripple across the board AnimationTerm apart.
class AnimationGingermanUnderTile : public AnimationObject {
 public:
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
  // Sets the idle trigger unless the figure is turning ("Rotation_90" on layer 0).
  void SetTriggerIdleAnimation();
  engine::Routine ProcessIdleAnimation(std::shared_ptr<AnimationProperty> prop);

 protected:
  void OnCreate() override;
};

// A slot's milk: its particles stay still until its idle plays them.
class AnimationMilk : public AnimationObject {
 public:
  // The object holding the milk particles.
  engine::Ref<engine::Entity> milk;

  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
};

class AnimationRailPortal : public AnimationObject {
 public:
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

 protected:
  void OnCreate() override;
};

// The exit of the path goal.
class AnimationLurivanExit : public AnimationObject {
 public:
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

 protected:
  void OnCreate() override;
};

// Restarts every tween component under `root` (tween players and factor tweeners alike).
void RestartChildrenTweens(engine::Entity& root);

}  // namespace game
