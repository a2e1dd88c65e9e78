#include "pieces/chips/NumberChocolateChip.h"

#include "data/util/Utils.h"
namespace game {

void NumberChocolateChip::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::NumberChocolate;
  Utils::EnableAllSpriteRenderer(&GetEntity());
}

engine::Routine NumberChocolateChip::DestroyChipFunction(bool /*isCombine*/) {
  ReturnDestroyedChip();
  co_return;
}

}  // namespace game
