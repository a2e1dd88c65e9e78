#include "pieces/blocks/Ribbon.h"

#include "board/live/Slot.h"

namespace game {

void Ribbon::Initialize() {
}

void Ribbon::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

void Ribbon::Initialize(std::string ribbonName) {
  if (Slot* s = slot.Get()) s->gravity = false;
  nextRibbon.Reset();
  prevRibbon.Reset();
  curRibbonName = std::move(ribbonName);
}

}  // namespace game
