/*
 * Takes the player out of a level, either to the lobby or into a retry, and builds the goal and
 * booster fields of the level-end log. The exit button asks for confirmation through a hook; the
 * exit and retry events then meet in ProcessGameQuit and ForceQuitProgress, where the bool tells
 * them apart. ForceQuitProgress stops the running routines, removes the board, logs a loss and
 * then branches to the map tool, the retry or the lobby. Popups, ads and scene changes go through
 * hooks that may be unset, so each is tested before its call.
 */
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "board/live/BoardManager.h"
#include "board/model/MapData.h"
#include "board/model/MapDataCollectBlock.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "engine/routine/Routine.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "play/VerdictHooks.h"

namespace game {

namespace {

// The in-game booster kinds the level-end log reports, in its order: HBomb, VBomb, PrePlusMove,
// PreHBomb, PreSimpleBomb.
constexpr std::size_t LOGGED_BOOSTER_FIRST = 3;
// Inclusive, so kinds 3 to 7 give five characters in the log text.
constexpr std::size_t LOGGED_BOOSTER_LAST = 7;
constexpr int QUIT_MARK = -1;
constexpr int RETRY_MARK = 1;

}  // namespace

void GameMain::OnPressButtonExit() {
  if (auto& play = PlayHooks::Get().playSound) play(SFXIndex::ButtonClick);
  VerdictHooks& hooks = VerdictHooks::Get();
  const PlayHooks& play = PlayHooks::Get();
  if (play.isOpenPopupNow && play.isOpenPopupNow() && hooks.closeCurrentPopup) hooks.closeCurrentPopup();
  // The popup may be answered after this object is gone, so the callback holds a Ref and does
  // nothing when it comes back null.
  const engine::Ref<GameMain> self(this);
  if (hooks.openGameQuit) {
    hooks.openGameQuit([self] {
      if (GameMain* gm = self.Get()) gm->OnEventExit();
    });
  }
}

void GameMain::OnEventExit() {
  isGameEnd = true;
  if (BoardManager* board = BoardManager::main.Get()) board->RemoveTutorialOutlineEffect();
  if (auto& mark = VerdictHooks::Get().setDidPlayerQuit) mark(QUIT_MARK);
  PlayerDataManager::Instance()._getCollectCnt = 0;
  ProcessGameQuit(false);
}

void GameMain::OnEventGameRetry() {
  if (auto& mark = VerdictHooks::Get().setDidPlayerQuit) mark(RETRY_MARK);
  ProcessGameQuit(true);
}

void GameMain::OnEventExitYes() {
  const engine::Ref<GameMain> self(this);
  if (auto& open = VerdictHooks::Get().openBlockCollectQuit) {
    open(
        [self] {
          if (GameMain* gm = self.Get()) gm->OnEventExit();
        },
        CheckClearEventOn());
  }
}

// Passed to the block-collect quit popup. Both hooks must be set, the party time must be showing
// and its step must be above zero; otherwise the answer is false.
bool GameMain::CheckClearEventOn() const {
  const PlayHooks& hooks = PlayHooks::Get();
  const auto& step = VerdictHooks::Get().partyTimeStep;
  return hooks.isPartyTimeShown && hooks.isPartyTimeShown() && step && step() > 0;
}

void GameMain::ProcessGameQuit(bool IsExitRetry) {
  if (auto& close = VerdictHooks::Get().closeAllPopups) close();
  ForceQuitProgress(IsExitRetry);
}

// The flags change and the routines stop before the board is removed, so no routine of this object
// resumes on a board that is gone. Setting isGameResult also makes a later ResultGameWin return
// before it logs a win.
void GameMain::ForceQuitProgress(bool IsExitRetry) {
  VerdictHooks& hooks = VerdictHooks::Get();
  isPlaying = false;
  isGameResult = true;
  if (hooks.closeAllPopups) hooks.closeAllPopups();
  engine::LevelScheduler().StopAll();
  StopAllRoutines();
  if (BoardManager* board = BoardManager::main.Get()) board->RemoveBoard();
  SendLevelEndLog(false);
  // A map tool session has its level-end log sent but skips the quit analytics, the ads and the
  // retry count.
  if (CameFromMapTool()) {
    BackToMapTool();
    return;
  }
  CompleteGameStart();
  if (hooks.levelQuitAnalytics) hooks.levelQuitAnalytics(ResultStats());
  const int gid = MapData::main ? MapData::main->gid : 0;
  if (IsExitRetry) {
    if (!IsGettingItem && hooks.sendLevelResetWithoutUsingMove) hooks.sendLevelResetWithoutUsingMove(gid);
    // Kept as the game has always done it: the retry's start analytics run a second time here.
    CompleteGameStart();
    if (hooks.reloadGameScene) hooks.reloadGameScene();
    ++retryCount;
    bool force = false;
    // With InterstitalGameClearCount at 3, the first two retries pass force as false; the third
    // passes true and restarts the count at 0.
    if (retryCount == ServerDataTable::Instance().InterstitalGameClearCount) {
      retryCount = 0;
      force = true;
    }
    if (hooks.showInterstitialAdOrRewardAd) hooks.showInterstitialAdOrRewardAd(VerdictAdPlacement::Game_Retry, force);
    return;
  }
  GotoGameToLobby(false);
  if (hooks.showInterstitialAdOrRewardAd) hooks.showInterstitialAdOrRewardAd(VerdictAdPlacement::Game_Exit, false);
}

void GameMain::WaitNetworkGameExitRetry() { CompleteGameStart(); }

// Writes one digit per logged kind, '1' for used at least once. Counts of {0,0,0,2,0,1,0,0} give
// "10100"; without the hook the result is "00000".
std::string GameMain::GetIngameUseBooster() const {
  const auto& counts = VerdictHooks::Get().usedBoosterCounts;
  const std::array<int, 8> used = counts ? counts() : std::array<int, 8>{};
  std::string text;
  for (std::size_t kind = LOGGED_BOOSTER_FIRST; kind <= LOGGED_BOOSTER_LAST; ++kind)
    text += used[kind] != 0 ? '1' : '0';
  return text;
}

// Takes the first four kinds, in index order, whose original target count is above zero, and
// leaves spare entries empty. GetLeftGoalCount must keep the same filter and order, because the
// log pairs the two arrays by position.
std::array<std::string, 4> GameMain::GetLeftGoalName() const {
  std::array<std::string, 4> names{};
  std::size_t next = 0;
  for (std::size_t t = 0; t < COLLECT_KIND_COUNT && next < names.size(); ++t) {
    if (countOfEachTargetCountOrigionValue_[t] <= 0) continue;
    names[next++] = MapDataCollectBlock::CollectBlockTypePrimitive(static_cast<CollectBlockType>(t));
  }
  return names;
}

std::array<int, 4> GameMain::GetLeftGoalCount() const {
  std::array<int, 4> counts{};
  std::size_t next = 0;
  for (std::size_t t = 0; t < COLLECT_KIND_COUNT && next < counts.size(); ++t) {
    // Filters on the original count, not the one reported, so a goal whose reported count has
    // reached zero keeps its place beside its name.
    if (countOfEachTargetCountOrigionValue_[t] <= 0) continue;
    counts[next++] = countOfEachTargetCountPreValue[t];
  }
  return counts;
}

void GameMain::BackToMapTool() {
  if (auto& back = VerdictHooks::Get().backToMapTool) back();
}

// The lobby hook takes the opposite sense of isWin: a win passes false, a loss or a quit passes
// true. It is called before loadLobby, so the value is already set when the lobby loads.
void GameMain::GotoGameToLobby(bool isWin) {
  VerdictHooks& hooks = VerdictHooks::Get();
  // Read first: the way back may make another level the one being played.
  const int gid = MapData::main ? MapData::main->gid : 0;
  if (hooks.setLobbyAfterFailed) hooks.setLobbyAfterFailed(!isWin);
  if (hooks.loadLobby) hooks.loadLobby();
  if (hooks.sendTimeSpentInGame) hooks.sendTimeSpentInGame(gid);
  if (hooks.showBanner) hooks.showBanner();
}

}  // namespace game
