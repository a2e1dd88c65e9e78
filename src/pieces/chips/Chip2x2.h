#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "board/model/CollectBlockType.h"
#include "board/model/Powerup.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

class Slot;

// A chosen flyer target and what choosing it took, so a flyer that changes its mind can give it
// back: the slot's mark, or a goal widget's remaining count taken in advance.
struct Chip2x2Target {
  engine::Ref<Slot> slot;
  bool marked = false;
  CollectBlockType countedGoal = CollectBlockType::Null;
};

// The special of a 2 x 2 square; when crushed it sends a homing flyer that serves the level's
// goals, reserving its target so that flyers in the air never share a marked cell.
class Chip2x2 : public Chip {
 public:
  // The target reserved when a rainbow combination made the chip.
  engine::Ref<Slot> _tartgetSlot;

  using Chip::ShowCreateEffect;
  engine::Routine DestroyChipFunction(bool isCombine) override;
  void ShowCreateEffect(bool isCombineRainbow) override;
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
  void OnDespawn() override;

  // Launches a flyer from `fromSlot`; `targetSlot` null lets it choose. False when no target
  // exists, and then no flyer flies and `onComplete` never runs.
  static bool HoveringChip(Slot* fromSlot, int colorID, Powerup powerUp, std::function<void(Slot*)> onComplete,
                           Slot* targetSlot);
  // The same with a target chosen earlier, whose reservation the flyer takes over.
  static bool HoveringChip(Slot* fromSlot, int colorID, std::function<void(Slot*)> onComplete, Chip2x2Target target);
  // Chooses and reserves a target; nullptr when none qualifies.
  static Slot* TargetSlot(bool isPaintJelly);
  static Chip2x2Target ChooseTarget(bool isPaintJelly);
  // A slot holding a chip of the first colour goal still open, its count taken in advance.
  static Slot* CollectBlock(const std::vector<Slot*>& allSlots, CollectBlockType* counted = nullptr);
  // The cell below a bring-down item that lets it fall.
  static Slot* SearchBringDown(const std::vector<Slot*>& alltargetSlot);
  // Undoes what choosing `target` took.
  static void GiveBack(const Chip2x2Target& target);

 protected:
  void OnCreate() override;

 private:
  engine::Routine WaitCreateEffect(engine::Ref<engine::Entity> effect);
  engine::Ref<engine::Entity> makeEffect_;
  Chip2x2Target reserved_;
};

}  // namespace game
