/*
 * Picks the popup offered after a loss and puts the play flags back when the player continues.
 * Continue has to run before AddExtraMoves, because a loss clears isPlaying and no moves are added
 * while it is false.
 */
#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "pieces/blocks/NumberChocolateBlock.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

GameMain::GameOverPopup GameMain::GetGameOverPoupupType() const {
  int left = 0;
  for (int c : countOfEachTargetCount) left += c;
  const ServerDataTable& tables = ServerDataTable::Instance();
  const PlayerDataManager& player = PlayerDataManager::Instance();
  // Counts of 1 and 1 give left = 2 and can reach the collect-info form; a single remaining item
  // gets the plain popup.
  if (isCollectMode && left > 1 && !player.IsPayUser() && tables.AD_REWARD_FAILPOPUPFREEMOVE_ONOFF == 1 &&
      player.CurrentLevelNo >= tables.AD_REWARD_LEVEL) {
    return GameOverPopup::PopupGameOverCollectInfo;
  }
  return GameOverPopup::PopupGameOver;
}

void GameMain::DoGameContinue() {
  PlayGameBGM();
  Continue();
}

void GameMain::Continue() {
  waitContinue = false;
  isPlaying = true;
  isGameResult = false;
}

void GameMain::AddExtraMoves() {
  if (!isPlaying) return;
  MoveCount(MoveCount() + 5);
  waitContinue = false;
}

void GameMain::ActiveNumberChocolate(int order) { NumberChocolateBlock::ActiveNumberChocolateOnBoard(order); }

}  // namespace game
