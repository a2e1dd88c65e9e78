#include "pieces/blocks/ConnectionObj.h"

#include "board/live/Slot.h"

namespace game {

void ConnectionObj::Initialize() {
  if (Slot* s = slot.Get()) {
    s->gravity = false;
    s->RockCandyRemove();
  }
}

void ConnectionObj::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

}  // namespace game
