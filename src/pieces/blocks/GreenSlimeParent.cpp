#include "pieces/blocks/GreenSlimeParent.h"

#include "board/live/Slot.h"
#include "pieces/blocks/GreenSlimeChild.h"

namespace game {

void GreenSlimeParent::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  listSimeChild.clear();
}

void GreenSlimeParent::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

}  // namespace game
