/*
 * Shows what quitting costs and makes quitting a two-step answer when the block-collect reward is
 * at stake. The first OK only shows the reward warning and sets the shared flag; the next one goes
 * through, and the start resets that flag.
 */
#include "ingame_ui/PopupGameQuitNew.h"

#include "economy/events/AbstractUserEventLocalData.h"
#include "ingame_ui/LevelPartyGauge.h"
#include "ingame_ui/PopupGameQuit.h"
#include "play/GameMain.h"
#include "play/SFXIndex.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"

namespace game {

void PopupGameQuitNew::OnStart() {
  _isClose = false;
  ShowEventWarning();
  Popup::OnStart();
  const GameMain* gm = GameMain::main.Get();
  // Every goal is listed unless the level's game-over kind is PopupGameOver; then only the open
  // ones are.
  const bool all = gm == nullptr || gm->GetGameOverPoupupType() != GameMain::GameOverPopup::PopupGameOver;
  FillGoalList(TargetList.Get(), PrefabCollect, all);
}

void PopupGameQuitNew::OnEventOK() {
  if (CollectRewardAtStake()) {
    ShowWarning(WARNING_REWARD, true);
    if (!_isClose) {
      _isClose = true;
      return;
    }
  }
  if (UserLocalPartyTime* party = LevelPartyGauge::State(); party != nullptr && party->IsEventOn) party->Clear();
  Popup::OnEventOK();
}

void PopupGameQuitNew::OnEventClose() {
  if (GameMain* gm = GameMain::main.Get()) gm->isGameEnd = false;
  SoundSFX::Play(SFXIndex::PopupHideAfterClick);
  // Emptied before closing so the opener's close action cannot run.
  eventClose = {};
  PopupManager::Instance().Close();
}

void PopupGameQuitNew::QuitEvent() { PopupGameQuit::QuitEvent(); }

}  // namespace game
