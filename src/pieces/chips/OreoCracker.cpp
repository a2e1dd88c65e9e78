#include "pieces/chips/OreoCracker.h"

namespace game {

void OreoCracker::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::OreoCracker;
  destroyable = false;
}

engine::Routine OreoCracker::DestroyChipFunction(bool /*isCombine*/) {
  ReturnDestroyedChip();
  co_return;
}

}  // namespace game
