#pragma once

#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

// The cracker of the cracker-collect mode: brought down to a cow bell, never crushed.
class OreoCracker : public Chip {
 public:
  engine::Routine DestroyChipFunction(bool isCombine) override;
  // Counted as soon as an exit cell holds it, with no effect and no flight.
  engine::Routine CollectChip();

 protected:
  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace game
