/*
 * Takes a lost level from its verdict to the restart offer. ResultGameLose stops play and starts
 * PopupFiveMoveMore, which may place help specials before it opens the game-over popup; giving up
 * there runs PopupOpenLose, which reports the failure and hands over to the result process. Hooks
 * are tested before they are called, so an unset one is skipped.
 */
#include <array>
#include <utility>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "play/VerdictHooks.h"

namespace game {

namespace {

// Buff ids of the specials the fail-streak help places: simple bomb, H bomb, V bomb.
constexpr int BUFF_SIMPLE_BOMB = 5;
constexpr int BUFF_H_BOMB = 3;
constexpr int BUFF_V_BOMB = 4;
constexpr int HELP_STREAK = 3;
constexpr int STRONG_HELP_STREAK = 6;
constexpr float HELP_PAUSE = 0.3f;

}  // namespace

void GameMain::ResultGameLose(GameFailResultReason reason) {
  if (CameFromMapTool()) {
    BackToMapTool();
    return;
  }
  // A second verdict stops here, so one loss is logged and added to the streaks once; Continue
  // clears the flag, so a later loss counts again.
  if (isGameResult) return;
  VerdictHooks& hooks = VerdictHooks::Get();
  if (hooks.cancelBooster) hooks.cancelBooster();
  if (auto& play = PlayHooks::Get().playSound) play(SFXIndex::GameFailPopup);
  isPlaying = false;
  isGameResult = true;
  // Kept at once for the verdict's readers; the help routine stores it again before its popup.
  failReason = static_cast<int>(reason);
  SendLevelEndLog(false);
  UpdateLevelStreaks(false);
  StartRoutine(PopupFiveMoveMore(reason));
}

engine::Routine GameMain::PopupFiveMoveMore(GameFailResultReason reason) {
  // The flag stays up across the waits below, so an overlapping run ends without opening a second
  // popup.
  if (isRecvLevelFailBonus) co_return;
  isRecvLevelFailBonus = true;
  const int streak = PlayerDataManager::Instance().lastLevelStreakFailCount;
  // A streak of 3 to 5 places two simple bombs; from 6 on an H and a V bomb follow, each awaited
  // before the next starts.
  if (streak >= HELP_STREAK) {
    co_await playWithBuffItems(BUFF_SIMPLE_BOMB, 0);
    co_await playWithBuffItems(BUFF_SIMPLE_BOMB, 0);
    if (streak >= STRONG_HELP_STREAK) {
      co_await playWithBuffItems(BUFF_H_BOMB, 0);
      co_await playWithBuffItems(BUFF_V_BOMB, 0);
    }
    co_await engine::Seconds{HELP_PAUSE};
  }
  failReason = static_cast<int>(reason);
  VerdictHooks& hooks = VerdictHooks::Get();
  if (hooks.addFailStreak) hooks.addFailStreak();
  // Should the popup outlive this controller, the weak handle reads null and the close does
  // nothing.
  const engine::Ref<GameMain> self(this);
  auto giveUp = [self] {
    if (GameMain* gm = self.Get()) gm->PopupOpenLose();
  };
  if (hooks.openGameOver) hooks.openGameOver(static_cast<int>(GetGameOverPoupupType()), std::move(giveUp));
  isRecvLevelFailBonus = false;
}

void GameMain::PopupOpenLose() {
  isGameEnd = true;
  if (auto& hide = VerdictHooks::Get().hideCoinCurrentMenuLayer) hide();
  AppEventGameFail();
  DoGameResultProcess(false);
}

void GameMain::AppEventGameFail() {
  if (auto& analytics = VerdictHooks::Get().levelFailAnalytics) analytics(ResultStats());
}

void GameMain::ProcessGameLose() { OpenFailPopup(); }

void GameMain::OpenFailPopup() {
  if (CameFromMapTool()) {
    BackToMapTool();
    return;
  }
  VerdictHooks& hooks = VerdictHooks::Get();
  if (hooks.logLevelCache) hooks.logLevelCache(false);
  if (hooks.openGameRestart) hooks.openGameRestart();
  if (hooks.showInterstitialAdOrRewardAd) hooks.showInterstitialAdOrRewardAd(VerdictAdPlacement::Game_Fail, false);
}

}  // namespace game
