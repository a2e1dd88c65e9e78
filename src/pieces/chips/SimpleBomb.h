#pragma once

#include <memory>

#include "data/util/Side.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

// The bomb made by an L or T match: when crushed it crushes the 12 cells within two steps of it
// (a diamond).
class SimpleBomb : public Chip {
 public:
  // The cell being crushed is to be painted with jelly.
  bool isPaintJelly = false;
  // The bomb's own cell was painted when it went off.
  bool isPaintJellyRoot = false;

  using Chip::ShowCreateEffect;
  void ShowCreateEffect() override;
  engine::Routine WaitCreateEffect(engine::Ref<engine::Entity> objEffect);
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
  engine::Routine DestroyChipFunction(bool isCombine) override;
  void OnDespawn() override;

  // Crushes cell (x, y) of the diamond, (dx, dy) away from the bomb; cells off the board are
  // skipped.
  void SlotCrush(int x, int y, int dx, int dy);
  // The side a hit at offset (dx, dy) comes from, which turns a line bomb it meets: the longer
  // axis, or either at random on a diagonal.
  static Side FindRollingDirection(int dx, int dy);

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::Entity> makeEffect_;
};

}  // namespace game
