#pragma once

#include <functional>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

class Chip;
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
  // The chip examined in the current step.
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

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Slide(Slot* target);
  void TakeLinks();
};

}  // namespace game
