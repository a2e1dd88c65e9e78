/*
 * Stamps four time marks with the current time on construction, and returns the per-level values
 * to their start when InitGamePlay runs, which restamps only the game start.
 */
#include "services/analytics/AppEventTempBox.h"

namespace game {

AppEventTempBox::AppEventTempBox()
    : dateTimeGameStart(engine::DateTime::Now()),
      dateTimeLoadGame(engine::DateTime::Now()),
      dateTimeSpendStart(engine::DateTime::Now()),
      PurchaseFunnelStepElapsedTime(engine::DateTime::Now()) {}

void AppEventTempBox::InitGamePlay() {
  IsPay = false;
  dateTimeGameStart = engine::DateTime::Now();
  listUsedBoosterOrder.clear();
  totalCollectCount = 0;
  gameContinueCount = 0;
  NumOfItemsAlreadyUsedInLevel = 0;
  howManyMakeBlock2x2 = 0;
  howManyMakeBlock3x3 = 0;
  howManyMakeBlock4x1 = 0;
  howManyMakeBlock5x1 = 0;
  GameUnMatchedMoveBlockCount = 0;
  UsedMoveCount = 0;
  GetTokenCountInLevel = 0;
  CompleteToGetToken = false;
  // The marker for no booster is 11, so 0 would not mean none.
  itemTypeUsedRightBefore = BOOSTER_NONE;
}

}  // namespace game
