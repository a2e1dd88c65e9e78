#pragma once

#include <cstdint>

#include "data/server/ResPackets.h"
#include "data/util/MonoSingleton.h"
#include "engine/routine/Routine.h"

namespace game {

// The start-up of a build whose player data lives on the server: downloads a fixed set of tables
// without a version check, waits for the social login, loads the player's record and moves to
// the lobby. Nothing in this game's own start-up starts it.
class GameDataLoadForFBManager : public MonoSingleton<GameDataLoadForFBManager> {
 public:
  static constexpr const char* TABLE_LIST = "\"coin, game, map, option, item\"";
  // The record is asked for at most this many times, with a growing pause between asks, and a
  // request that stays unanswered counts as an empty answer after REPLY_WAIT_S. After the last
  // ask the lobby opens on the device's data, so the start-up never hangs on the overlay.
  static constexpr int MAX_USER_DATA_REQUESTS = 5;
  static constexpr float FIRST_RETRY_DELAY_S = 1;
  static constexpr float REPLY_WAIT_S = 10;
  // A social login that has not come after this long will not bring a record either: the lobby
  // then opens on the device's data as after the last unanswered ask. With the asks this keeps
  // the overlay up for at most about a minute and a half (30 + 5 x 10 + 15 s of pauses).
  static constexpr float LOGIN_WAIT_S = 30;

  // Requests sent for the record in this start-up.
  int userDataRequests = 0;

  void StartLoadData();
  void WaitNetworkLoadSpecCommonTable(const ResPacketLoadGameTable* res);
  // True when the reply held a record (which is then loaded and the lobby requested).
  bool WaitNetworkLoadUserData(const ResPacketLoadUserData* res);
  void MoveToLobbyScene();

  // The pause before ask number `request` (from 1): 0 before the first, then 1 s, 2 s, 4 s ...
  static float RetryDelay(int request);

 private:
  engine::Routine waitComplete();

  bool moved_ = false;
};

}  // namespace game
