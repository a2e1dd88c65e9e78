#include "pieces/blocks/CandyFactory.h"

#include "board/live/Slot.h"

namespace game {

void CandyFactory::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  needCreateCandyCount = CreateCount;
  eventCountBorn = CurrentEventCount();
}

void CandyFactory::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

}  // namespace game
