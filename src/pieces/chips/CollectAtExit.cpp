#include "pieces/chips/CollectAtExit.h"

#include "board/live/Slot.h"
#include "pieces/chips/Chip.h"
#include "play/AnimationAssistant.h"
#include "play/GameMain.h"

namespace game {

bool MayCollectAtExit(const Chip& chip) {
  const GameMain* gm = GameMain::main.Get();
  if (gm == nullptr || !gm->isPlaying) return false;
  // Never during a swap: the item would leave the board while the swap still moves it.
  const AnimationAssistant* swaps = AnimationAssistant::main.Get();
  if (swaps != nullptr && swaps->Swaping()) return false;
  const Slot* slot = chip.GetSlot();
  return slot != nullptr && slot->bringDownEndSlot;
}

}  // namespace game
