#include "pieces/chips/Chip2x2.h"

namespace game {

void Chip2x2::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::Chip2x2;
  aniType = IdleAnimationType::Chip2x2;
}

engine::Routine Chip2x2::DestroyChipFunction(bool /*isCombine*/) {
  ReturnDestroyedChip();
  co_return;
}

}  // namespace game
