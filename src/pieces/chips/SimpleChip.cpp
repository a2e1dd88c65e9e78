#include "pieces/chips/SimpleChip.h"

namespace game {

void SimpleChip::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::SimpleChip;
  subType = SimpleChipSubType::None;
  hasToken = false;
}

void SimpleChip::SetPowerupChameleon() { subType = SimpleChipSubType::Chameleon; }

void SimpleChip::DoDynamic() {}

engine::Routine SimpleChip::DestroyChipFunction(bool /*isCombine*/) {
  ReturnDestroyedChip();
  co_return;
}

}  // namespace game
