#include "pieces/blocks/Dig.h"

#include "board/live/Slot.h"

namespace game {

void Dig::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  eventCountBorn = CurrentEventCount();
  changeAnimator = GetComponent<engine::Animator>();
}

void Dig::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

}  // namespace game
