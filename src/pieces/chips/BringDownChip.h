#pragma once

#include <cstdint>

#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

// A bring-down item (hat, bag or shoes): colourless, never crushed, collected at an exit cell.
class BringDownChip : public Chip {
 public:
  // Which of the three items: 0 hat, 1 bag, 2 shoes.
  std::int32_t spriteType = 0;

  engine::Routine DestroyChipFunction(bool isCombine) override;

 protected:
  void OnCreate() override;
};

}  // namespace game
