#pragma once

#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

// The cracker of the cracker-collect mode: brought down to a cow bell, never crushed.
class OreoCracker : public Chip {
 public:
  engine::Routine DestroyChipFunction(bool isCombine) override;

 protected:
  void OnCreate() override;
};

}  // namespace game
