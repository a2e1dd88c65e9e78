#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "board/model/CollectBlockType.h"
#include "board/model/MapDataCollectBlock.h"
#include "engine/core/Math.h"
#include "play/SFXIndex.h"
#include "play/ScoreManager.h"

namespace game {

// What the level controller asks of the layers above it: the head-up display, the sound table,
// the popups, the scene switcher, the live events, ads and analytics. The game's installation
// (`InstallPlayServices`) fills every entry whose target exists; an entry marked "Waiting for"
// names the class or operation it will call once that exists. An empty entry is skipped, which
// is what the controller does whenever the object it would ask is absent.
struct PlayHooks {
  // Head-up display.
  // Level start (CPanelGameUI::Reset): the start score, the moves, the three star scores, the
  // collect goals and the level number; the controller calls it twice, before and after the
  // party-time cut of the moves.
  std::function<void(int startScore, int moveCount, std::array<int, 3> starPosition,
                     const std::vector<MapDataCollectBlock>& collectBlocks, int gid)>
      reset;
  std::function<void(int)> setTargetScore;
  std::function<void(int)> setMoveCount;
  std::function<void(CollectBlockType, int)> updateCollect;
  // The goal icon's position as the game-effect camera sees it: where flying goal items aim.
  std::function<engine::Vec3(CollectBlockType)> collectIconPosition;
  std::function<void(bool)> setActiveButtonAdBooster;
  std::function<bool()> isOrientationPortrait;
  // The display's entrance at level start.
  std::function<void()> showUITween;
  std::function<void()> updateTextBoosterCount;
  // Flies bought or granted moves to the move counter, which adds them on arrival.
  std::function<void(int moves)> throwPurchasedMoves;
  std::function<void()> showTouchToSkipEndBonus;
  // One buff per reached party-time step (CPanelGameUI::RunPartyEventBooster).
  std::function<void()> runPartyEventBooster;

  // Sound table: capped, plain and delayed play.
  std::function<void(SFXIndex)> playCap;
  std::function<void(SFXIndex)> playSound;
  std::function<void(SFXIndex, float delay)> playSoundDelayed;

  // Interface manager, popups and scene switcher.
  std::function<void(bool)> setEventSystem;
  std::function<bool()> isMapToolScene;
  // The scene before the game scene was the level editor.
  std::function<bool()> cameFromMapTool;
  // Opens the start banner with `onClose` as its close action; false when no banner could be
  // opened (then nobody will close it).
  std::function<bool(std::function<void()> onClose)> openStartBanner;
  // The start banner's video earned the three moves; the answer is taken (true once per earning).
  std::function<bool()> startBannerMovesByAd;
  // Opens the lite tutorial popup on page `index`.
  std::function<void(int index)> openLiteTutorial;
  // Some popup is open (the swap waits until none is).
  std::function<bool()> isOpenPopupNow;

  // Live events: party time is on for the player; it is on and shows its icon; its cut of the
  // start moves.
  std::function<bool()> isPartyTimeOn;
  std::function<bool()> isPartyTimeShown;
  std::function<int()> partyTimeMoveDecreaseCount;

  // Ads: the one forced interstitial at a level start, with its analytics.
  std::function<void()> showForcedInterstitial;

  // Analytics records: the controller was made; a level starts (the per-level statistics are
  // reset); a move was spent (returns the scratch record's used-move count after it).
  std::function<void()> levelControllerCreated;
  std::function<void()> levelStarted;
  std::function<int()> addUsedMoveCount;
  // The scratch record's per-level counters go back to 0 (InitGamePlay).
  std::function<void()> initGamePlay;
  // The analytics part of a level start for level `gid` (CompleteGameStart).
  std::function<void(int gid)> completeGameStart;
  // The level's goal counts at its start.
  std::function<void(const std::array<int, static_cast<std::size_t>(CollectBlockType::Max)>&)> setTotalCollectCount;
  // The first swap of a level: 1 the suggested swap, -1 another, 0 the level suggests none.
  std::function<void(int)> setDidAreaTutorialPlay;
  // A swap that matched nothing and went back.
  std::function<void()> countUnmatchedMove;
  // The player made a special with this move (the score kind names the shape).
  std::function<void(ScoreType)> countMadeSpecial;
  // A pre-booster of the start was played.
  std::function<void(int gid, int slot)> sendPreBoosterUsed;
  // The time spent in the lobby before this level.
  std::function<void(int gid)> sendLobbyTimeSpent;

  static PlayHooks& Get();
  void Clear() { *this = PlayHooks{}; }
  // Every entry by name with whether it is set, in declaration order.
  std::vector<std::pair<std::string_view, bool>> Entries() const;
};

}  // namespace game
