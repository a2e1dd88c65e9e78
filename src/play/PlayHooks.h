#pragma once

#include <functional>

#include "board/model/CollectBlockType.h"
#include "engine/core/Math.h"
#include "play/SFXIndex.h"

namespace game {

// What the level controller asks of objects it may not include. The head-up display, the sound
// table, the interface manager and the analytics records sit in layers above it and fill their
// entries (`InstallPlayServices`); the level record, the live board and the player data are
// below it but not built yet, and fill theirs when they are. An empty entry is skipped, which is
// what the controller does whenever the object it would ask is absent.
struct PlayHooks {
  // Head-up display.
  std::function<void(int)> setTargetScore;
  std::function<void(int)> setMoveCount;
  std::function<void(CollectBlockType, int)> updateCollect;
  // The goal icon's position as the game-effect camera sees it: where flying goal items aim.
  std::function<engine::Vec3(CollectBlockType)> collectIconPosition;
  std::function<void(bool)> setActiveButtonAdBooster;
  std::function<bool()> isOrientationPortrait;

  // Sound table: capped play.
  std::function<void(SFXIndex)> playCap;

  // Interface manager and scene switcher.
  std::function<void(bool)> setEventSystem;
  std::function<bool()> isMapToolScene;

  // Analytics records: the controller was made; a level starts (the per-level statistics are
  // reset); a move was spent (returns the scratch record's used-move count after it).
  std::function<void()> levelControllerCreated;
  std::function<void()> levelStarted;
  std::function<int()> addUsedMoveCount;

  // Level record, live board and player data.
  std::function<int()> levelNumber;
  std::function<int()> levelMoveCount;
  std::function<void()> destroyBoardSlotGroup;
  // Lowers the board's count of friends still to rescue and returns what is left.
  std::function<int()> takeRescueFriendFromBoard;
  // Frees the rescue figure under tiles at (x, y) when none of its cells is covered any more
  // (the board keeps the figures).
  std::function<void(int x, int y)> checkRescueGingerMan;
  // The player's rewarded-continue and collected-block counts of the level go back to 0.
  std::function<void()> resetPlayerLevelCounters;

  static PlayHooks& Get();
  void Clear() { *this = PlayHooks{}; }
};

}  // namespace game
