#pragma once

#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

// The bomb made by an L or T match.
class SimpleBomb : public Chip {
 public:
  engine::Routine DestroyChipFunction(bool isCombine) override;

 protected:
  void OnCreate() override;
};

}  // namespace game
