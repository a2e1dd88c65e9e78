#pragma once

#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

// The vertical line bomb of a colour.
class ColorVBomb : public Chip {
 public:
  engine::Routine DestroyChipFunction(bool isCombine) override;

 protected:
  void OnCreate() override;
};

}  // namespace game
