#include "pieces/chips/ColorHBomb.h"

namespace game {

void ColorHBomb::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::HBomb;
  aniType = IdleAnimationType::ColorHVBomb;
}

engine::Routine ColorHBomb::DestroyChipFunction(bool /*isCombine*/) {
  ReturnDestroyedChip();
  co_return;
}

}  // namespace game
