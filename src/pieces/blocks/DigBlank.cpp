#include "pieces/blocks/DigBlank.h"

#include "board/live/Slot.h"

namespace game {

void DigBlank::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  eventCountBorn = CurrentEventCount();
  changeAnimator = GetComponent<engine::Animator>();
}

// A blank filler takes hits from its neighbours' crushes and keeps standing: only the scroll
// takes its row away.
void DigBlank::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

}  // namespace game
