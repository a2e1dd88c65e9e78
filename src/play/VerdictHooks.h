#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "board/model/CollectBlockType.h"
#include "engine/audio/SoundFacility.h"
#include "play/SFXIndex.h"

namespace game {

// What the analytics of a level's end read of the level: its number, stars, score, the moves
// left (`moveCount`), the moves left when the end-of-level bonus began, the automatic shuffles
// and the goal items still open by collect kind.
struct LevelResultStats {
  int gid = 0;
  int starPoint = 0;
  int score = 0;
  int moveCount = 0;
  int remainMoveCount = 0;
  int shuffleOccurredCount = 0;
  std::array<int, static_cast<std::size_t>(CollectBlockType::Max)> countOfEachTargetCount{};
};

// The ad placements of the level's ends, by the analytics' access numbers.
enum class VerdictAdPlacement : std::int32_t {
  Level_Clear_Click_Next_Button = 21,
  Game_Retry = 24,
  Game_Exit = 25,
  Game_Fail = 27,
};

// What the level controller's win, loss, quit and return flows ask of the layers above it: the
// head-up display, the sound table, the popups, the scene switcher, ads and analytics. The
// game's installation (`InstallVerdictServices`) fills every entry whose target exists; an entry
// marked "Waiting for" names the class or operation it will call once that exists. An empty
// entry is skipped, as the controller does whenever the object it would ask is absent.
struct VerdictHooks {
  // Head-up display: slides out at a win; shows the stars of a score.
  std::function<void()> hideUITween;
  std::function<void(int score)> updateStarPoint;
  // Hides the panel that holds the score text (the bonus was skipped): the shown layout's.
  std::function<void()> hideScorePanel;

  // Sound table: plays an effect (looping or not) and hands back its handle.
  std::function<engine::SoundHandle(SFXIndex, bool loop)> playSoundHandle;

  // Interface manager.
  std::function<void()> cancelBooster;
  std::function<void()> hideCoinCurrentMenuLayer;
  // The application's store page in the device's browser.
  std::function<void()> openStoreUrl;

  // Popups.
  std::function<void()> closeAllPopups;
  std::function<void()> closeCurrentPopup;
  // The quit popup of a level: OK quits, its retry choice retries.
  std::function<void(std::function<void()> onExit)> openGameQuit;
  // The player's party-time step (0 to 3).
  std::function<int()> partyTimeStep;
  // The quit warning for event progress; `eventOn` tells the popup the party step is at stake.
  std::function<void(std::function<void()> onClose, bool eventOn)> openBlockCollectQuit;
  // The game-over popup of the kind number GetGameOverPoupupType gives.
  std::function<void(int popupKind, std::function<void()> onClose)> openGameOver;
  std::function<void()> openGameRestart;
  std::function<void(int getCoin, int preCoin, std::function<void()> onClose)> openInGamePig;
  std::function<void(std::function<void()> onClose)> openPiggyBank;
  std::function<void(bool isBonus, int score, int level, int stars, std::function<void()> onOK,
                     std::function<void()> onClose)>
      openGameClear;
  // The one-time rating question: `onAnswer` for close and no, `onYes` for yes.
  std::function<void(std::function<void()> onAnswer, std::function<void()> onYes)> openRatingPrompt;
  // Queues the start popup of `level` with `onClose` as its close action.
  std::function<void(int level, std::function<void()> onClose)> queueGameStart;
  std::function<void(std::function<void()> onClose)> openBonusLevelClearReward;

  // Scenes: the lobby with the colour fade, the game scene again, the level editor after a test
  // play (the lobby while the game has no editor scene).
  std::function<void()> loadLobby;
  // The lobby remembers that the last level was lost.
  std::function<void(bool afterFailed)> setLobbyAfterFailed;
  std::function<void()> reloadGameScene;
  std::function<void()> backToMapTool;
  // The lobby controllers the next level's start popup is queued behind, refreshed or made.
  std::function<void()> refreshLobbyControllers;

  // Ads.
  std::function<void(VerdictAdPlacement, bool force)> showInterstitialAdOrRewardAd;
  std::function<void()> countGameClearForAd;
  std::function<void()> showBanner;

  // Analytics: the scratch record's paying flag and the level cache's continue and booster
  // counts, as the level-end log sends them.
  std::function<bool()> isPay;
  std::function<int()> coinMoveCount;
  std::function<std::array<int, 8>()> usedBoosterCounts;
  // The scratch record's quit mark: -1 quit, 1 retry.
  std::function<void(int)> setDidPlayerQuit;
  // One more loss in the analytics fail streak.
  std::function<void()> addFailStreak;
  // The level's clear, loss (given up) and quit events with the scratch record's counts.
  std::function<void(const LevelResultStats&)> levelClearAnalytics;
  std::function<void(const LevelResultStats&)> levelFailAnalytics;
  std::function<void(const LevelResultStats&)> levelQuitAnalytics;
  std::function<void(int gid)> sendLevelResetWithoutUsingMove;
  std::function<void(int gid)> sendTimeSpentInGame;
  std::function<void()> sendSingularLevelClear;
  // The level cache's game-complete log.
  std::function<void(bool cleared)> logLevelCache;

  static VerdictHooks& Get();
  void Clear() { *this = VerdictHooks{}; }
  // Every entry by name with whether it is set, in declaration order.
  std::vector<std::pair<std::string_view, bool>> Entries() const;
};

}  // namespace game
