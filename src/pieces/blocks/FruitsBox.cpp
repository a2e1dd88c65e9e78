#include "pieces/blocks/FruitsBox.h"

#include "board/live/Slot.h"
#include "board/live/SlotGravity.h"

namespace game {

void FruitsBox::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  SlotGravity::Reshading();
}

void FruitsBox::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

}  // namespace game
