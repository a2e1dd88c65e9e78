#include "pieces/chips/ColorVBomb.h"

namespace game {

void ColorVBomb::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::VBomb;
  aniType = IdleAnimationType::ColorHVBomb;
}

engine::Routine ColorVBomb::DestroyChipFunction(bool /*isCombine*/) {
  ReturnDestroyedChip();
  co_return;
}

}  // namespace game
