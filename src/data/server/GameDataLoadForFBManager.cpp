/*
 * Runs a start-up as a chain: the table reply starts waitComplete, which waits for the login, asks
 * for the player's record and ends in MoveToLobbyScene. The flag moved_ ties the paths together:
 * the first one to reach the lobby sets it, and later replies or time-outs then change nothing.
 * The loading overlay shown at the start is hidden on that same move.
 */
#include "data/server/GameDataLoadForFBManager.h"

#include <memory>

#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/server/GameDataLoadManager.h"
#include "data/server/NetRequests.h"
#include "data/server/ServerDataHooks.h"
#include "data/server/ServerDataTable.h"
#include "data/util/Debug.h"
#include "data/util/Utils.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"

namespace game {

float GameDataLoadForFBManager::RetryDelay(int request) {
  // The loop doubles request - 2 times, so asks 1 to 5 wait 0, 1, 2, 4 and 8 seconds.
  if (request <= 1) return 0;
  float delay = FIRST_RETRY_DELAY_S;
  for (int k = 2; k < request; ++k) delay *= 2;
  return delay;
}

void GameDataLoadForFBManager::StartLoadData() {
  const ServerDataHooks& hooks = ServerDataHooks::Get();
  if (hooks.showLoading) hooks.showLoading();
  NetRequestLoadGameTable::Request(
      [](const ResPacketLoadGameTable* res) { GameDataLoadForFBManager::Instance().WaitNetworkLoadSpecCommonTable(res); },
      TABLE_LIST);
}

void GameDataLoadForFBManager::WaitNetworkLoadSpecCommonTable(const ResPacketLoadGameTable* res) {
  // The tables go in first, because the next call compares the player's level with
  // ServerDataTable::MAX_LEVEL.
  ServerDataTable::Instance().SetTable(res);
  GameDataLoadManager::OpenNextLevelIfAllCleared();
  // Both are reset before the routine starts, so a repeated start-up gets its full number of asks
  // and can move to the lobby again.
  userDataRequests = 0;
  moved_ = false;
  StartRoutine(waitComplete());
}

engine::Routine GameDataLoadForFBManager::waitComplete() {
  const ServerDataHooks& hooks = ServerDataHooks::Get();
  const float waitFrom = engine::Time::UnscaledElapsed();
  while (!(hooks.isSocialLogin && hooks.isSocialLogin())) {
    if (engine::Time::UnscaledElapsed() - waitFrom >= LOGIN_WAIT_S) {
      Debug::LogWarning("no social login; the lobby opens on the device's data");
      MoveToLobbyScene();
      co_return;
    }
    co_await engine::NextFrame{};
  }
  // Each ask waits for its answer (or for the time-out) before the next, and the pause between
  // asks doubles: a server that answers without a record is never asked in a tight loop.
  while (!moved_ && userDataRequests < MAX_USER_DATA_REQUESTS) {
    const float delay = RetryDelay(userDataRequests + 1);
    if (delay > 0) co_await engine::RealSeconds{delay};
    ++userDataRequests;
    // Each ask has its own flag, shared with its callback, so a late reply to ask 1 finds valid
    // memory and does not end the wait for ask 2. Its record is still loaded if the lobby has not
    // opened.
    auto answered = std::make_shared<bool>(false);
    NetRequestLoadUserData::Request([answered](const ResPacketLoadUserData* res) {
      *answered = true;
      GameDataLoadForFBManager::Instance().WaitNetworkLoadUserData(res);
    });
    const float askedAt = engine::Time::UnscaledElapsed();
    while (!*answered && engine::Time::UnscaledElapsed() - askedAt < REPLY_WAIT_S) co_await engine::NextFrame{};
  }
  if (!moved_) {
    Debug::LogWarning("the player's record did not arrive; the lobby opens on the device's data");
    MoveToLobbyScene();
  }
}

bool GameDataLoadForFBManager::WaitNetworkLoadUserData(const ResPacketLoadUserData* res) {
  if (moved_ || res == nullptr || !res->f_USER_DATA) return false;
  res->f_USER_DATA->LoadData();
  MoveToLobbyScene();
  return true;
}

void GameDataLoadForFBManager::MoveToLobbyScene() {
  if (moved_) return;
  // Set before any hook runs, so a hook that leads back here returns at once.
  moved_ = true;
  const ServerDataHooks& hooks = ServerDataHooks::Get();
  if (hooks.hideLoading) hooks.hideLoading();
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  // Read before it is overwritten below. 0 means no earlier login, so a first start sends no daily
  // status.
  const std::int32_t last = plain.GetInt(GameDataLoadManager::KEY_LAST_LOGIN_TIME, 0);
  const engine::DateTime now = engine::DateTime::Now();
  if (last > 0 && engine::DateTime::FromUnixSeconds(last, now.OffsetMinutes()).Date() != now.Date() &&
      hooks.sendDailyPlayerStatus) {
    hooks.sendDailyPlayerStatus();
  }
  plain.SetInt(GameDataLoadManager::KEY_LAST_LOGIN_TIME, Utils::ConvertToTimestamp(now));
  PlayerDataManager::SetSessionStartDateTimeString();
  if (hooks.loadLobbyScene) hooks.loadLobbyScene();
}

}  // namespace game
