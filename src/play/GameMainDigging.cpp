#include "board/live/BoardManager.h"
#include "play/GameMain.h"

namespace game {

bool GameMain::CheckDiggingCondition() {
  BoardManager* bm = BoardManager::main.Get();
  if (!bm) return false;
  const int h = bm->SearchHighestDigBlock();
  // Lines far below the farthest dig block run by quickly; the line that brings it to two lines
  // from the edge settles with a bounce.
  if (h < 2) {
    movingSlotEase = engine::Ease::Linear;
    movingSlotTime = 0.3f * BoardManager::MOVING_SLOT_TIME;
  } else {
    movingSlotEase = engine::Ease::OutBounce;
    movingSlotTime = BoardManager::MOVING_SLOT_TIME;
  }
  if (h > 2) return false;
  return !bm->DigCheckLineDataIndexEnd();
}

}  // namespace game
