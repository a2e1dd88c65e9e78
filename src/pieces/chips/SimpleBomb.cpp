#include "pieces/chips/SimpleBomb.h"

namespace game {

void SimpleBomb::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::SimpleBomb;
  aniType = IdleAnimationType::SimpleBomb;
}

engine::Routine SimpleBomb::DestroyChipFunction(bool /*isCombine*/) {
  ReturnDestroyedChip();
  co_return;
}

}  // namespace game
