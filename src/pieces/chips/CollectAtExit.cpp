#include "pieces/chips/CollectAtExit.h"

#include "board/live/Slot.h"
#include "pieces/chips/Chip.h"
#include "play/GameMain.h"

namespace game {

bool MayCollectAtExit(const Chip& chip) {
  const GameMain* gm = GameMain::main.Get();
  if (gm == nullptr || !gm->isPlaying) return false;
  const Slot* slot = chip.GetSlot();
  return slot != nullptr && slot->bringDownEndSlot;
}

}  // namespace game
