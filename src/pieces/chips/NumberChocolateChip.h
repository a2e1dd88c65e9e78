#pragma once

#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

// The number chocolate chip: released by its block, it wakes the next number when it goes.
class NumberChocolateChip : public Chip {
 public:
  engine::Routine DestroyChipFunction(bool isCombine) override;

 protected:
  void OnCreate() override;
};

}  // namespace game
