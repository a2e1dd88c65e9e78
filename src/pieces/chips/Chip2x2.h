#pragma once

#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

// The special of a 2 x 2 square; it sends a homing flyer when crushed.
class Chip2x2 : public Chip {
 public:
  engine::Routine DestroyChipFunction(bool isCombine) override;

 protected:
  void OnCreate() override;
};

}  // namespace game
