#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

class Chip;
class GameMain;
class Slot;
class SlotForChip;

// What the shading walk reads of one cell.
struct ShadingCell {
  bool exists = false;
  bool hasBlock = false;
  bool teleportTarget = false;
  bool gravity = false;
  bool hasUpstream = false;
  bool pausing = false;
};

// The board-wide shadow flag: false only when every column, walked from the bottom row up,
// reaches a teleport exit before anything that ends the walk (a missing cell, a cell without
// gravity, a cell without an upstream neighbour, a paused cell); so true on a board without
// teleport exits. `cellAt` is asked for x in [0, width) and y in [0, height).
bool ComputeShadow(int width, int height, const std::function<ShadingCell(int x, int y)>& cellAt);

// The chip stands exactly on the position of the slot's holder, by the chip's own test.
bool ChipRestsOn(const Chip& chip, const Slot& slot);

// Gravity of one slot: hands the chip resting in the slot on to the next slot downstream,
// straight when that slot is free, otherwise diagonally; and keeps the slot's shadow flag.
class SlotGravity final : public engine::Component {
 public:
  // The chip examined in the current step; a resting cell leaves it naming the chip it rests
  // with.
  engine::Ref<Chip> chip;
  bool shadow = false;
  engine::Ref<Slot> slot;
  engine::Ref<SlotForChip> slotForChip;

  // Recomputes `shadow` from the current board.
  void Shading();
  // One gravity step; true when the chip was handed straight on downstream.
  bool GravityReaction();
  // Shading() on every slot gravity under the board's slot group.
  static void Reshading();
  // Hands `chip` to the down-left (down-right) slot when that slot is open for a slide.
  void SlideLeft();
  void SlideRight();
  // The gate of the update pass for the board's cells and generators (see
  // engine::World::UpdateIsOneDraw): while the level holds the board still, a value that moves
  // with the deaths only; otherwise the rest stamp. Either way with a bit of its own while the
  // level's just-generated flag is up, which a generator's step clears.
  static std::uint64_t SleepGate();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void CheckAsleep() override;

 private:
  void Slide(Slot* target);
  void TakeLinks();
  // The reaction without the kept resting state.
  bool FullReaction();
  // The step of a cell whose kept resting state stands, or whose level holds the board still:
  // true when that was the whole step.
  bool RestingStep();
  // The stamp under which a resting cell's kept state stands while `level` lets chips fall.
  static std::uint64_t FallingStamp(const GameMain& level);
  // While the level holds the board still a cell's step is nothing at all, whatever it holds,
  // once it has both its links: the pass skips it until the hold ends.
  void NothingWhileHeld();
  // The step would be nothing at all now: the board is held, or the cell is empty or holds a
  // sleeping chip that may not move, and it was found so before.
  bool StepIsNothing() const;
  // The full reaction's first tests, for a cell that does not rest: true when they end it (the
  // board is held still, the cell holds no chip that may move, or its chip is still on its way
  // in), having done what the full reaction does then.
  bool NothingToHandOn();
  // A cell whose chip rests with every way down closed only draws the slide order each frame.
  // What it found is kept while the slots' link counter stands: then the cells below are the
  // same live objects. While the rest counter and the death counter stand too, the cells below
  // and the holder are as they were (their flags, what each holder holds, the drop lock); once
  // either moves, they are read again and, still closed, kept at the new counts. The chip's own
  // flag and position have no counter and are read every frame.
  void KeepRestingState(Slot* s, SlotForChip* holder, Chip* c, Slot* down, Slot* left, Slot* right);
  bool RestingStateHolds();
  // The full reaction's test, without acting: its chip rests and nothing is open to it.
  bool OnlyDrawsNow() const;
  struct RestingState {
    // Whether what follows was kept and may stand.
    bool kept = false;
    std::uint64_t links = 0;
    // RestChanges and the engine's deaths when the cells below were last found closed.
    std::uint64_t rest = 0;
    std::uint64_t deaths = 0;
    Slot* slot = nullptr;
    SlotForChip* holder = nullptr;
    Chip* chip = nullptr;
    // Where the chip rests: the transform of the slot's own holder.
    const engine::Transform* restsOn = nullptr;
    Slot* down = nullptr;
    Slot* left = nullptr;
    Slot* right = nullptr;
    // The holders of the cells below; null for a cell without one, which never holds a chip.
    const SlotForChip* downHolder = nullptr;
    const SlotForChip* leftHolder = nullptr;
    const SlotForChip* rightHolder = nullptr;
  };
  RestingState resting_;
};

}  // namespace game
