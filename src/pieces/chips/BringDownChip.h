#pragma once

#include <cstdint>

#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

// A bring-down item (hat, bag or shoes): colourless, never crushed, collected at an exit cell.
class BringDownChip : public Chip {
 public:
  enum class BringDownSpriteType : std::int32_t { Hat = 0, Bag = 1, Shoes = 2 };

  // Which of the three items: 0 hat, 1 bag, 2 shoes.
  std::int32_t spriteType = 0;

  engine::Routine DestroyChipFunction(bool isCombine) override;
  // Lights up on the exit cell, is swallowed and flies to its goal icon.
  engine::Routine CollectChip();

 protected:
  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace game
