/*
 * Carries a level from the winning move to the next level or the lobby. ResultGameWin logs the
 * clear and starts the bonus routine, which turns moves left into powerups and sets them off pass
 * by pass until no moves or bombs remain. The routine or SkipGameEndBonus then calls PopupOpenWin,
 * which saves the score and starts a chain of popups: pig coins, perhaps the pig bank, then the
 * clear popup with its next and close answers. isBonusTime decides which of the two opens the
 * result, and remainMoveCount keeps the moves held at the bonus's start for the skip score and the
 * coins.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "data/player/LocalDataString.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/player/QBTimer.h"
#include "data/server/NetRequests.h"
#include "data/server/ServerDataTable.h"
#include "data/util/Utils.h"
#include "engine/audio/SoundFacility.h"
#include "engine/time/Random.h"
#include "pieces/chips/Chip.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "play/VerdictHooks.h"

namespace game {

namespace {

constexpr float CONVERSION_PAUSE = 0.16f;
constexpr float FIRST_PASS_DETONATION_PAUSE = 0.1f;
constexpr float PASS_PAUSE = 0.4f;
constexpr float RESULT_PAUSE = 0.4f;
// The skip scores every move left at the bonus's start at this rate.
constexpr int SKIP_SCORE_PER_MOVE = 10000;
constexpr int PIG_COIN_PER_MOVE = 2;
constexpr int PIG_COIN_BASE = 10;
// The rating question comes after the first clear past this level.
constexpr int RATING_LEVEL = 30;
constexpr const char* KEY_COUNT_FAIL_STREAK = "CountFailStreak";
constexpr const char* KEY_RATING = "Rating";
constexpr const char* KEY_PIG_COIN = "PigCoin";

// These kinds are set off by the bonus as they stand, without costing a move.
bool IsDetonatedKind(ChipType type) {
  return type == ChipType::SimpleBomb || type == ChipType::RainbowBomb || type == ChipType::HBomb ||
         type == ChipType::VBomb || type == ChipType::Chip2x2;
}

// A chip without a holder or cell counts as crushable: nothing protects it.
bool MayBeCrushed(const Chip& chip) {
  const SlotForChip* holder = chip.parentSlot.Get();
  const Slot* slot = holder != nullptr ? holder->slot.Get() : nullptr;
  return slot == nullptr || slot->canBeCrush;
}

// The pointers are raw, so use them before the next co_await; across a wait the bonus keeps Refs
// to the holders instead. The list is empty when there is no board or slot group.
std::vector<Chip*> ChipsOnBoard() {
  std::vector<Chip*> chips;
  const BoardManager* board = BoardManager::main.Get();
  if (const engine::Entity* group = board != nullptr ? board->slotGroup.Get() : nullptr)
    group->CollectInChildren(chips);
  return chips;
}

// A win shows and saves at least one star: 0 becomes 1, while 2 stays 2.
int StarsShown(int starPoint) { return std::max(1, starPoint); }

}  // namespace

bool GameMain::CameFromMapTool() const {
  const auto& fromEditor = PlayHooks::Get().cameFromMapTool;
  return fromEditor && fromEditor();
}

LevelResultStats GameMain::ResultStats() const {
  LevelResultStats stats;
  stats.gid = MapData::main ? MapData::main->gid : 0;
  stats.starPoint = StarPoint;
  stats.score = Score();
  stats.moveCount = MoveCount();
  stats.remainMoveCount = remainMoveCount;
  stats.shuffleOccurredCount = shuffleOccurredCount;
  stats.countOfEachTargetCount = countOfEachTargetCount;
  return stats;
}

void GameMain::SendLevelEndLog(bool isClear) {
  VerdictHooks& hooks = VerdictHooks::Get();
  const int gid = MapData::main ? MapData::main->gid : 0;
  NetRequestLevelClearRateLog::RequestLevelClear(gid, usedMoveCount, Game_key, isClear, hooks.isPay && hooks.isPay(),
                                                 GetIngameUseBooster(), MoveCount(), GetLeftGoalName(),
                                                 GetLeftGoalCount(), hooks.coinMoveCount ? hooks.coinMoveCount() : 0);
}

void GameMain::UpdateLevelStreaks(bool isWin) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  // Replaying a level other than the current one leaves both streaks as they are.
  if (!MapData::main || MapData::main->gid != player.CurrentLevelNo) return;
  if (isWin) {
    ++player.lastLevelStreakClearCount;
    player.lastLevelStreakFailCount = 0;
  } else {
    player.lastLevelStreakClearCount = 0;
    ++player.lastLevelStreakFailCount;
  }
  player.SaveLevelStreakCounts();
}

void GameMain::ResultGameWin() {
  VerdictHooks& hooks = VerdictHooks::Get();
  if (auto& adButton = PlayHooks::Get().setActiveButtonAdBooster) adButton(false);
  if (CameFromMapTool()) {
    BackToMapTool();
    return;
  }
  // Guards against a second verdict: once a win or a quit has set isGameResult, the clear is not
  // logged again and no second bonus starts.
  if (isGameResult) return;
  SendLevelEndLog(true);
  if (hooks.cancelBooster) hooks.cancelBooster();
  engine::SoundFacility::Get().StopMusic();
  isPlaying = false;
  isGameResult = true;
  // The autoplayer and the tests read the verdict here; a loss overwrites it.
  failReason = static_cast<int>(GameFailResultReason::Clear);
  if (hooks.hideUITween) hooks.hideUITween();
  DoStartSweetFestival();
  UpdateLevelStreaks(true);
}

void GameMain::DoStartSweetFestival() {
  if (auto& play = PlayHooks::Get().playSound) play(SFXIndex::SweetFestivalFireworks);
  StartRoutine(ProcessSweetFestival());
}

// One pass of the loop gathers bombs and simple chips, converts simple chips while moves last,
// then detonates the whole list. Chips that arrive afterwards are picked up by the next pass. A
// skip clears isBonusTime, which ends the loop at its next check and keeps the last line from
// opening the result twice.
engine::Routine GameMain::ProcessSweetFestival() {
  VerdictHooks& hooks = VerdictHooks::Get();
  PlayHooks& play = PlayHooks::Get();
  createPowerupOrder = {Powerup::ColorHBomb, Powerup::ColorVBomb, Powerup::SimpleBomb};
  isBonusTime = true;
  if (hooks.closeAllPopups) hooks.closeAllPopups();
  // Taken before any conversion, because MoveCount falls with each one and is normally 0 when the
  // coins are worked out.
  remainMoveCount = MoveCount();
  createIndex = 0;
  stepCount = 0;
  std::vector<engine::Ref<SlotForChip>> target;
  std::vector<engine::Ref<SlotForChip>> listDestroyTarget;

  const std::vector<Chip*> first = ChipsOnBoard();
  if (first.empty()) {
    if (isBonusTime) PopupOpenWin();
    co_return;
  }
  for (Chip* c : first) {
    // This list only decides whether the party text and loop sound are worth starting. The loop
    // clears it and gathers afresh, since the board may change while the text is shown.
    if (IsDetonatedKind(c->chipType) && MayBeCrushed(*c)) listDestroyTarget.emplace_back(c->parentSlot.Get());
  }
  if (!listDestroyTarget.empty() || MoveCount() != 0) {
    co_await ShowTextEffect(SpawnStringEffectType::TextEffectSweetParty);
    if (hooks.playSoundHandle) loopSound = hooks.playSoundHandle(SFXIndex::SweetFestivalLoop, true);
  }
  if (MapData::main && BoardManager::main.Get() != nullptr) {
    std::vector<MapDataGeneratorSpecialDrop*> tables;
    for (const auto& [at, table] : BoardManager::main->dicGeneratorSpecialDrop) tables.push_back(table);
    MapData::main->CurrentMapBoardData().AddChipTypeInRandomList(tables);
  }

  while (isBonusTime) {
    while (!CanIWait()) co_await engine::NextFrame{};
    target.clear();
    listDestroyTarget.clear();
    for (Chip* c : ChipsOnBoard()) {
      SlotForChip* holder = c->parentSlot.Get();
      // Chips already being destroyed, chips without a holder and chips in protected cells are
      // neither converted nor set off.
      if (c->destroing || holder == nullptr || !MayBeCrushed(*c)) continue;
      if (IsDetonatedKind(c->chipType)) {
        listDestroyTarget.emplace_back(holder);
      } else if (c->chipType == ChipType::SimpleChip) {
        target.emplace_back(holder);
      }
    }
    Utils::Shuffle(target, engine::Random::Engine());
    // Stops at whichever runs out first. With 5 moves and 3 simple chips, three are converted and
    // the other 2 moves wait for a later pass.
    for (std::size_t i = 0; i < target.size() && MoveCount() > 0; ++i) {
      SlotForChip* holder = target[i].Get();
      const Slot* slot = holder != nullptr ? holder->slot.Get() : nullptr;
      BoardManager* board = BoardManager::main.Get();
      // The pause after each conversion gives the board time to change, so holder, cell and board
      // are looked up again here. A target that has gone is passed over without costing a move.
      if (slot == nullptr || board == nullptr) continue;
      MoveCount(MoveCount() - 1);
      Score(Score() + ScoreManager::Instance().GetScoreUnit(ScoreType::RemainMove));
      if (play.playCap) play.playCap(SFXIndex::Fusion);
      if (Chip* special =
              board->AddPowerup(slot->x, slot->y, createPowerupOrder[static_cast<std::size_t>(createIndex)], -1)) {
        holder->SetChip(special);
      }
      listDestroyTarget.emplace_back(holder);
      // Cycles through the three powerups and carries over between passes: four conversions give
      // ColorHBomb, ColorVBomb, SimpleBomb and ColorHBomb again.
      createIndex = (createIndex + 1) % static_cast<int>(createPowerupOrder.size());
      co_await engine::Seconds{CONVERSION_PAUSE};
    }
    for (const engine::Ref<SlotForChip>& ref : listDestroyTarget) {
      SlotForChip* holder = ref.Get();
      Chip* chip = holder != nullptr ? holder->GetChip() : nullptr;
      // The holder's content is read again because an earlier detonation may have emptied it or
      // begun destroying its chip. A simple chip found here is left alone.
      if (chip == nullptr || chip->chipType == ChipType::SimpleChip || chip->destroing) continue;
      chip->DestroyChip(-1, Side::Null, false, false);
      // Only the first pass sets its chips off one after another; later passes detonate the list
      // without a pause between chips.
      if (stepCount == 0) co_await engine::Seconds{FIRST_PASS_DETONATION_PAUSE};
    }
    // Both conditions are needed. Moves may be left when no chip can be converted yet, and bombs
    // may remain after the last move, so either one calls for another pass.
    if (listDestroyTarget.empty() && MoveCount() == 0) break;
    ++stepCount;
    co_await engine::Seconds{PASS_PAUSE};
  }

  // The closing sound plays only if the loop sound was running. A skip empties loopSound, so it
  // also silences this ending.
  if (loopSound) {
    loopSound.Stop();
    loopSound = {};
    const int gid = MapData::main ? MapData::main->gid : 0;
    const SFXIndex closing = MapData::IsHardLevel(gid) ? SFXIndex::HardLevelEnd : SFXIndex::SweetFestivalEnd;
    if (hooks.playSoundHandle) endSound = hooks.playSoundHandle(closing, false);
  }
  while (!CanIWait()) co_await engine::NextFrame{};
  co_await engine::Seconds{RESULT_PAUSE};
  if (isBonusTime) PopupOpenWin();
}

// Works only while the bonus runs, so a second press does nothing. With 7 moves at the bonus's
// start it adds 7 * 10000 = 70000 points, then opens the result itself.
void GameMain::SkipGameEndBonus() {
  if (!isBonusTime) return;
  VerdictHooks& hooks = VerdictHooks::Get();
  engine::SoundFacility& sound = engine::SoundFacility::Get();
  if (loopSound) {
    loopSound.Stop();
    loopSound = {};
  }
  sound.StopMusic();
  sound.StopAllEffects();
  // Cleared before the result opens, so the bonus routine, which may still be waiting, finds it
  // false and does not open a second one.
  isBonusTime = false;
  // Kept as the game has always scored it: the moves left at the bonus's start, even those a
  // pass has already converted and scored.
  Score(Score() + remainMoveCount * SKIP_SCORE_PER_MOVE);
  if (hooks.updateStarPoint) hooks.updateStarPoint(Score());
  if (hooks.hideScorePanel) hooks.hideScorePanel();
  PopupOpenWin();
}

void GameMain::PopupOpenWin() {
  VerdictHooks& hooks = VerdictHooks::Get();
  const bool fromEditor = CameFromMapTool();
  if (!fromEditor) {
    if (hooks.levelClearAnalytics) hooks.levelClearAnalytics(ResultStats());
    engine::KeyValueStore& settings = PlayerStores::Current().Plain();
    settings.SetInt(KEY_COUNT_FAIL_STREAK, 0);
    settings.SetInt(LocalDataString::GetString(LocalDataString::StringIndex::IsDecreasingLife), 0);
  }
  if (fromEditor) return;
  if (hooks.sendSingularLevelClear) hooks.sendSingularLevelClear();
  const int gid = MapData::main ? MapData::main->gid : 0;
  PlayerDataManager::Instance().UpdateLevelScore(gid, Score(), StarsShown(StarPoint));
  DoGameResultProcess(true);
}

// outOfGame is set even for a map tool session, which then goes no further.
void GameMain::DoGameResultProcess(bool isSuccess, int /*reason*/) {
  outOfGame = true;
  if (CameFromMapTool()) return;
  if (isSuccess) {
    OpenPigEvent();
  } else {
    ProcessGameLose();
  }
}

void GameMain::OpenPigEvent() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (!player.isNewStageClear) {
    OpenClearPopup();
    return;
  }
  const int before = PlayerStores::Current().Plain().GetInt(KEY_PIG_COIN, 0);
  // Every new clear earns the base amount: 5 moves left give 5 * 2 + 10 = 20 coins, and none left
  // still give 10.
  const int added = remainMoveCount * PIG_COIN_PER_MOVE + PIG_COIN_BASE;
  player.SavePigCoin(added);
  // Read back from the store rather than added up, so the test below works on the amount really
  // saved.
  const int now = PlayerStores::Current().Plain().GetInt(KEY_PIG_COIN, 0);
  const engine::Ref<GameMain> self(this);
  std::function<void()> next;
  // The bank opens only on the win that takes the coins from below MAX_PIG_COIN to it or beyond.
  // If the pig was full before, or CheckBlockCollect is true, the chain goes straight to the clear
  // popup.
  if (QBTimer::Instance().CheckBlockCollect() ||
      !(before < PlayerDataManager::MAX_PIG_COIN && now >= PlayerDataManager::MAX_PIG_COIN)) {
    next = [self] {
      if (GameMain* gm = self.Get()) gm->OpenClearPopup();
    };
  } else {
    next = [self] {
      if (GameMain* gm = self.Get()) gm->OpenPigBank();
    };
  }
  VerdictHooks& hooks = VerdictHooks::Get();
  // Without the popup nothing would ever close it: the chain goes on at once.
  if (hooks.openInGamePig) {
    hooks.openInGamePig(added, before, std::move(next));
  } else {
    next();
  }
}

void GameMain::OpenPigBank() {
  const engine::Ref<GameMain> self(this);
  auto next = [self] {
    if (GameMain* gm = self.Get()) gm->OpenClearPopup();
  };
  if (auto& open = VerdictHooks::Get().openPiggyBank) {
    open(std::move(next));
  } else {
    next();
  }
}

void GameMain::OpenClearPopup() {
  if (auto& count = VerdictHooks::Get().countGameClearForAd) count();
  OnEventCloseBonusLevelClearReward();
}

void GameMain::OnEventCloseBonusLevelClearReward() {
  VerdictHooks& hooks = VerdictHooks::Get();
  PlayerDataManager& player = PlayerDataManager::Instance();
  const engine::Ref<GameMain> self(this);
  std::function<void()> close = [self] {
    if (GameMain* gm = self.Get()) gm->OnEventWinPopupClose();
  };
  // While CheckBlockCollect is true, both buttons leave for the lobby; otherwise ok goes on to the
  // next level.
  std::function<void()> ok = close;
  if (!QBTimer::Instance().CheckBlockCollect()) {
    ok = [self] {
      if (GameMain* gm = self.Get()) gm->OnEventWinPopupNext();
    };
  }
  const bool bonus = player.isBonusLevelClear;
  // Cleared before the popup opens, so the bonus is announced once and EndLoadScene does not find
  // it again.
  player.isBonusLevelClear = false;
  const int gid = MapData::main ? MapData::main->gid : 0;
  if (hooks.openGameClear) hooks.openGameClear(bonus, Score(), gid, StarsShown(StarPoint), ok, close);
}

// The order of the tests matters: the map tool comes before any level rule, and the last level
// before the rating question. A clear of level 30 does not ask for a rating, but level 31 does if
// KEY_RATING is still 0. The key is written before the prompt opens, so the question is not
// repeated even if it goes unanswered. That branch returns without the ad; the others reach it.
void GameMain::OnEventWinPopupNext() {
  VerdictHooks& hooks = VerdictHooks::Get();
  const int gid = MapData::main ? MapData::main->gid : 0;
  if (CameFromMapTool()) {
    BackToMapTool();
  } else if (gid == ServerDataTable::MAX_LEVEL) {
    if (hooks.loadLobby) hooks.loadLobby();
  } else if (gid > RATING_LEVEL && PlayerStores::Current().Plain().GetInt(KEY_RATING, 0) == 0) {
    PlayerStores::Current().Plain().SetInt(KEY_RATING, 1);
    const engine::Ref<GameMain> self(this);
    auto answer = [self] {
      if (GameMain* gm = self.Get()) gm->OpenPopupGameResult();
    };
    auto yes = [self] {
      // The next level is queued before the store opens. The store hook does not depend on this
      // object, so it runs even when the Ref is null.
      if (GameMain* gm = self.Get()) gm->OpenPopupGameResult();
      if (auto& store = VerdictHooks::Get().openStoreUrl) store();
    };
    if (hooks.openRatingPrompt) {
      hooks.openRatingPrompt(answer, yes);
    } else {
      answer();
    }
    return;
  } else {
    OpenPopupGameResult();
  }
  if (hooks.showInterstitialAdOrRewardAd) {
    hooks.showInterstitialAdOrRewardAd(VerdictAdPlacement::Level_Clear_Click_Next_Button, false);
  }
}

void GameMain::OpenPopupGameResult() {
  VerdictHooks& hooks = VerdictHooks::Get();
  if (hooks.refreshLobbyControllers) hooks.refreshLobbyControllers();
  const int level = PlayerDataManager::Instance().CurrentLevelNo;
  // Replaces the current map before the start is queued, so from here on MapData::main->gid no
  // longer names the level just won. Anything that needs the old level must read it earlier.
  MapData::main = std::make_shared<MapData>(level);
  const engine::Ref<GameMain> self(this);
  auto close = [self] {
    if (GameMain* gm = self.Get()) gm->OnEventWinPopupClose();
  };
  if (hooks.queueGameStart) hooks.queueGameStart(level, std::move(close));
}

void GameMain::OnEventWinPopupClose() { LeaveAfterResult(true); }

void GameMain::OnEventLosePopupClose() { LeaveAfterResult(false); }

void GameMain::LeaveAfterResult(bool isWin) {
  if (BoardManager* board = BoardManager::main.Get()) board->RemoveBoard();
  if (CameFromMapTool()) {
    BackToMapTool();
  } else {
    GotoGameToLobby(isWin);
  }
}

void GameMain::OnEventBonusLevelClearPopupOK() { GotoGameToLobby(true); }

// Calls itself once the reward popup closes. The flag is cleared before the popup opens, so the
// second call takes the first branch and loads the lobby; otherwise the missing-hook path would
// recurse without end.
void GameMain::EndLoadScene() {
  VerdictHooks& hooks = VerdictHooks::Get();
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (!player.isBonusLevelClear) {
    if (hooks.logLevelCache) hooks.logLevelCache(false);
    if (hooks.loadLobby) hooks.loadLobby();
    return;
  }
  player.isBonusLevelClear = false;
  const engine::Ref<GameMain> self(this);
  auto again = [self] {
    if (GameMain* gm = self.Get()) gm->EndLoadScene();
  };
  if (hooks.openBonusLevelClearReward) {
    hooks.openBonusLevelClearReward(std::move(again));
  } else {
    again();
  }
}

// Counts the goal pieces already collected: goals of 10 and 5 with 4 still left give 15 - 4 = 11.
int GameMain::GetDailyBonusLevelRewardTreasureCount() const {
  int goals = 0;
  if (MapData::main) {
    for (const MapDataCollectBlock& goal : MapData::main->collectBlocks) goals += goal.count;
  }
  int left = 0;
  for (int c : countOfEachTargetCount) left += c;
  return goals - left;
}

}  // namespace game
