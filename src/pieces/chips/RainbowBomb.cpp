#include "pieces/chips/RainbowBomb.h"

namespace game {

void RainbowBomb::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::RainbowBomb;
  aniType = IdleAnimationType::Rainbow;
}

engine::Routine RainbowBomb::DestroyChipFunction(bool /*isCombine*/) {
  ReturnDestroyedChip();
  co_return;
}

}  // namespace game
