#pragma once

#include "engine/routine/Routine.h"
#include "pieces/boosters/Booster.h"
#include "play/SFXIndex.h"

namespace game {

class Slot;

// The boosters that act on a cell the player picks: they share one selection loop and end their
// use without spending a move, through the level's between-turn phase.
class CellBooster : public Booster {
 public:
  void UseBooster(bool isTutorial) override;
  void CancelBooster() override;

 protected:
  // The kind's button sound and its action on the picked cell.
  virtual SFXIndex ButtonSound() const = 0;
  virtual engine::Routine Act(engine::Ref<Slot> cell) = 0;
  // Whether the picked cell can take the kind; a refusal shows at the cell and keeps selecting.
  virtual bool Accepts(Slot* /*cell*/) const { return true; }
  // The end every cell booster shares: the use booked, play back on, the between-turn phase.
  void EndUse();

 private:
  engine::Routine Select();
};

// The hammer: the picked cell is struck after 0.5 s.
class BoosterMagicHammer : public CellBooster {
 public:
  // A hammer use is running; the pastry bag and the slime parent ask when they are crushed.
  static inline bool isMagicHammerUsing = false;
  // A candy factory, a green slime parent or a pastry bag on the struck cell answers the hammer
  // itself (a double spew, death, a crush) on top of the cell's crush.
  static void ProcessWorkingBlock(Slot& targetSlot);

  void ForceStart() override;
  static bool CheckCanCrush(Slot* cell);

 protected:
  SFXIndex ButtonSound() const override;
  engine::Routine Act(engine::Ref<Slot> cell) override;
  bool Accepts(Slot* cell) const override { return CheckCanCrush(cell); }
};

// The candy pack: after a drop and a shake, the double rainbow's wave from the picked cell.
class BoosterCandyPack : public CellBooster {
 public:
  void ForceStart() override;

 protected:
  SFXIndex ButtonSound() const override;
  engine::Routine Act(engine::Ref<Slot> cell) override;
};

// The line bombs: a line bomb of the cell's colour (red when it has none) set off at once.
class BoosterHBomb : public CellBooster {
 public:
  void ForceStart() override;

 protected:
  SFXIndex ButtonSound() const override;
  engine::Routine Act(engine::Ref<Slot> cell) override;
};

class BoosterVBomb : public BoosterHBomb {
 public:
  void ForceStart() override;

 protected:
  engine::Routine Act(engine::Ref<Slot> cell) override;
};

// Puts a line bomb into the cell and fires it, keeping a bring-down item or a chip under a block.
void FireLineBombBooster(Slot& cell, bool vertical);

}  // namespace game
