#include "pieces/blocks/DigBlank.h"

#include "board/live/Slot.h"

namespace game {

void DigBlank::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  eventCountBorn = CurrentEventCount();
  changeAnimator = GetComponent<engine::Animator>();
}

void DigBlank::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

}  // namespace game
