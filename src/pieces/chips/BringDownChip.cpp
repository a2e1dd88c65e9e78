#include "pieces/chips/BringDownChip.h"

#include "data/util/Utils.h"

namespace game {

void BringDownChip::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::BringDown;
  destroyable = false;
  Utils::EnableAllSpriteRenderer(&GetEntity());
}

engine::Routine BringDownChip::DestroyChipFunction(bool /*isCombine*/) {
  ReturnDestroyedChip();
  co_return;
}

}  // namespace game
