/*
 * Refreshes the cached tables in three stages: the version reply is compared with the cached
 * record, the stale tables are requested, and TakeDownload stores the reply, updates the record
 * and starts the routine that waits for the lobby. Serial numbers keep overlapping checks in
 * order, and waitOpenPopupNewLevel carries the decision to announce levels from TakeDownload to
 * that routine. When the version reply is null or empty, or no table is stale, the chain ends
 * before a download.
 */
#include "data/server/GameDataLoadManager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/content/LocalizingStringManager.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/server/GlobalSetting.h"
#include "data/server/LocalDataManager.h"
#include "data/server/NetRequests.h"
#include "data/server/ServerDataHooks.h"
#include "data/server/ServerDataTable.h"
#include "data/util/Debug.h"
#include "data/util/Utils.h"
#include "engine/time/DateTime.h"

namespace game {

// VersionsAfterDownload uses this name to see whether a table arrived. A table without an entry
// never counts as arrived, so a new server table needs a row here before its downloaded version
// can be recorded.
std::string GameDataLoadManager::ReplyMemberOf(std::string_view tableName) {
  struct Entry {
    const char* table;
    const char* member;
  };
  static constexpr Entry ENTRIES[] = {{"coin", "m_SPEC_COIN"},
                                      {"game", "m_SPEC_GAME"},
                                      {"map", "m_SPEC_MAP"},
                                      {"option", "m_SPEC_OPTION"},
                                      {"event", "m_SPEC_EVENT"},
                                      {"event_reward", "m_SPEC_EVENT_REWARD"},
                                      {"collect", "m_SPEC_COLLECT"},
                                      {"dynamic_suc", "m_SPEC_DYNAMIC_SUC"},
                                      {"dynamic_try", "m_SPEC_DYNAMIC_TRY"}};
  for (const Entry& e : ENTRIES) {
    if (tableName == e.table) return e.member;
  }
  return "";
}

// With server versions coin 5 and map 12, and a cached record of coin 5 and map 11, only "map" is
// wanted, provided coin's cache file exists. A deleted cache file makes its table wanted again
// even at an equal version. A cached version above the server's counts as current.
std::vector<std::string> GameDataLoadManager::WantedTables(const ResPacketCheckTableVersion& server,
                                                           const ResPacketCheckTableVersion& cached,
                                                           bool allTableReload) {
  std::vector<std::string> wanted;
  for (const PacketDataTableVersion& row : server.m_DATA_VERSION) {
    if (!allTableReload) {
      auto it = std::find_if(cached.m_DATA_VERSION.begin(), cached.m_DATA_VERSION.end(),
                             [&row](const PacketDataTableVersion& c) { return c.table_name == row.table_name; });
      if (it != cached.m_DATA_VERSION.end() && it->table_version >= row.table_version &&
          LocalDataManager::ExistLocalTableFile(row.table_name)) {
        continue;
      }
    }
    wanted.push_back(row.table_name);
  }
  return wanted;
}

// {"coin", "map"} gives "coin,map" with the quotes as part of the text; an empty list gives just
// the two quotes.
std::string GameDataLoadManager::TableInfoListValue(const std::vector<std::string>& names) {
  std::string out = "\"";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ',';
    out += names[i];
  }
  out += '"';
  return out;
}

// Suppose the server has coin 5 and map 12, the cache has coin 4 and map 11, and both were wanted.
// A reply with only m_SPEC_COIN gives coin 5 and map 11, so the next check asks for map again.
// Tables the server no longer lists drop out of the record.
ResPacketCheckTableVersion GameDataLoadManager::VersionsAfterDownload(const ResPacketCheckTableVersion& server,
                                                                       const ResPacketCheckTableVersion& cached,
                                                                       const std::vector<std::string>& wanted,
                                                                       const ResPacketLoadGameTable* reply) {
  ResPacketCheckTableVersion kept;
  for (const PacketDataTableVersion& row : server.m_DATA_VERSION) {
    const bool wasWanted = std::find(wanted.begin(), wanted.end(), row.table_name) != wanted.end();
    const std::string member = ReplyMemberOf(row.table_name);
    // An empty option array loads nothing and is not cached, so it does not make the table current.
    const bool arrived = reply != nullptr && !member.empty() && reply->presentMembers.contains(member) &&
                         !(member == "m_SPEC_OPTION" && reply->m_SPEC_OPTION.empty());
    if (!wasWanted || arrived) {
      kept.m_DATA_VERSION.push_back(row);
      continue;
    }
    auto it = std::find_if(cached.m_DATA_VERSION.begin(), cached.m_DATA_VERSION.end(),
                           [&row](const PacketDataTableVersion& c) { return c.table_name == row.table_name; });
    // A wanted table that neither arrived nor had a cached row gets no row at all, so the next
    // check treats it as new.
    if (it != cached.m_DATA_VERSION.end()) kept.m_DATA_VERSION.push_back(*it);
  }
  return kept;
}

void GameDataLoadManager::StartLoadData() {
  NetRequestLoadGameTable::RequestCheckTableVersion(
      [](const ResPacketCheckTableVersion* res) { GameDataLoadManager::Instance().WaitNetworkCheckTableVersion(res); });
}

void GameDataLoadManager::WaitNetworkCheckTableVersion(const ResPacketCheckTableVersion* res) {
  // Without a stored record the list is empty, which makes every server table wanted.
  ResPacketCheckTableVersion cached = LocalDataManager::GetTableVersion().value_or(ResPacketCheckTableVersion{});
  ServerDataTable::Instance().InitTable();
  PlayerStores::Current().Plain().SetInt(KEY_LAST_VER, GlobalSetting::ConfigData.AppVersionNumber);
  if (res == nullptr || res->m_DATA_VERSION.empty()) return;

  for (const PacketDataTableVersion& row : res->m_DATA_VERSION) {
    // Taken from the version reply, so it holds the server's number even before the map table has
    // been downloaded.
    if (row.table_name == "map") GlobalSetting::MapVersion = row.table_version;
  }
  std::vector<std::string> wanted = WantedTables(*res, cached, allTableReload);
  if (wanted.empty()) return;

  // The record is written once the download is cached (WaitNetworkLoadSpecCommonTable): written
  // now, a download that failed would leave older cache files under the newer versions, and
  // those tables would never be asked for again.
  std::string listText = TableInfoListValue(wanted);
  // The list text has to be built before this step, because the names are moved into the check
  // here. The shared pointer keeps the check alive until the reply comes, however many later
  // checks are sent.
  auto check = std::make_shared<const DownloadCheck>(
      DownloadCheck{++lastCheckSerial_, *res, std::move(cached), std::move(wanted)});
  NetRequestLoadGameTable::Request(
      [check](const ResPacketLoadGameTable* reply) {
        GameDataLoadManager::Instance().WaitNetworkLoadSpecCommonTable(reply, *check);
      },
      std::move(listText));
}

bool GameDataLoadManager::OpenNextLevelIfAllCleared() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  // At level 100 with a limit of 120, the player moves to 101 and the flag is cleared, so a second
  // call does nothing. At a limit of 100 nothing changes and the flag stays set for a later
  // download.
  if (!player.AllLevelCleared || player.CurrentLevelNo >= ServerDataTable::MAX_LEVEL) return false;
  player.AllLevelCleared = false;
  player.CurrentLevelNo += 1;
  player.SaveCurrentLevel();
  return true;
}

void GameDataLoadManager::WaitNetworkLoadSpecCommonTable(const ResPacketLoadGameTable* res) {
  TakeDownload(res, nullptr);
}

void GameDataLoadManager::WaitNetworkLoadSpecCommonTable(const ResPacketLoadGameTable* res,
                                                         const DownloadCheck& check) {
  // If checks 1 and 2 are both under way and the reply to 2 comes first, the taken serial becomes
  // 2 and the reply to 1 is dropped. In the order 1, 2 both are taken.
  if (check.serial < takenCheckSerial_) {
    Debug::LogWarning("a table download of an older version check arrived after a newer one: dropped");
    return;
  }
  takenCheckSerial_ = check.serial;
  TakeDownload(res, &check);
}

void GameDataLoadManager::TakeDownload(const ResPacketLoadGameTable* res, const DownloadCheck* check) {
  // Read before the tables are replaced, since the notice below depends on whether the limit rose.
  const std::int32_t oldLimit = ServerDataTable::MAX_LEVEL;
  ServerDataTable& table = ServerDataTable::Instance();
  table.SetTable(res);
  table.LoadTableFromLocalFile();
  // The record follows the table calls, so versions are not noted ahead of their data. A null
  // reply leaves the old record, and the same tables are wanted next time.
  if (check != nullptr && res != nullptr) {
    LocalDataManager::SaveTableVersion(
        VersionsAfterDownload(check->serverVersions, check->cachedVersions, check->wanted, res));
  }

  waitOpenPopupNewLevel = false;
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.SetNonPayingUserLevel(table.AD_REWARD_GAME_LEVEL);
  // Opening a level always earns the notice. Otherwise the limit must have risen and the player be
  // close to the old one: with an old limit of 100, level 80 is told and level 79 is not.
  if (OpenNextLevelIfAllCleared()) {
    waitOpenPopupNewLevel = true;
  } else if (ServerDataTable::MAX_LEVEL > oldLimit &&
             player.CurrentLevelNo >= oldLimit - NEW_LEVEL_NOTICE_DISTANCE) {
    waitOpenPopupNewLevel = true;
  }
  // Started even when there is nothing to announce, because the routine also tells the lobby that
  // level data came.
  StartRoutine(waitLobbyScene());
}

engine::Routine GameDataLoadManager::waitLobbyScene() {
  const ServerDataHooks& hooks = ServerDataHooks::Get();
  // With no lobby hook at the start, the loop below could wait forever, so the routine ends here.
  if (!hooks.isLobbyScene) co_return;
  // The entry is read anew each frame: hooks may be replaced while the lobby loads.
  while (!(hooks.isLobbyScene && hooks.isLobbyScene())) co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  // Leaving here keeps waitOpenPopupNewLevel set, so a later routine can still make the
  // announcement.
  if (hooks.isLoadingScene && hooks.isLoadingScene()) co_return;
  if (hooks.onEventRecvLevelData) hooks.onEventRecvLevelData();
  if (!waitOpenPopupNewLevel) co_return;
  // Cleared with no frame wait since the test above, so when two downloads leave two routines
  // waiting, only one opens the popup.
  waitOpenPopupNewLevel = false;
  if (hooks.takeRefreshLobby && hooks.takeRefreshLobby()) {
    if (hooks.closeAllPopups) hooks.closeAllPopups();
    if (hooks.reloadLobbyScene) hooks.reloadLobbyScene();
  }
  if (hooks.openInfoPopup) {
    const LocalizingStringManager& texts = LocalizingStringManager::Instance();
    hooks.openInfoPopup(texts.GetLangValue(NEW_LEVEL_TITLE_KEY), texts.GetLangValue(NEW_LEVEL_DESC_KEY),
                        [] { GameDataLoadManager::Instance().OnEventCloseNewLevelPopup(); });
  }
}

void GameDataLoadManager::OnEventCloseNewLevelPopup() {
  const ServerDataHooks& hooks = ServerDataHooks::Get();
  if (!hooks.isLobbyScene || !hooks.isLobbyScene()) return;
  // A lobby built for 100 levels reloads when the limit is 120; one already built for 120 stays as
  // it is. The scene test above covers a popup closed after the player left the lobby.
  if (LobbyLoadedLevelBallCount >= ServerDataTable::GetLimitLevel()) return;
  if (hooks.closeAllPopups) hooks.closeAllPopups();
  if (hooks.reloadLobbyScene) hooks.reloadLobbyScene();
}

void GameDataLoadManager::MoveToLobbyScene() {
  const ServerDataHooks& hooks = ServerDataHooks::Get();
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  const std::int32_t last = plain.GetInt(KEY_LAST_LOGIN_TIME, 0);
  const engine::DateTime now = engine::DateTime::Now();
  if (last > 0) {
    // The stored seconds are shown in today's offset so both dates use the same calendar: a login
    // at 23:59 and one at 00:01 count as different days.
    const engine::DateTime lastLogin = engine::DateTime::FromUnixSeconds(last, now.OffsetMinutes());
    if (lastLogin.Date() != now.Date() && hooks.sendDailyPlayerStatus) hooks.sendDailyPlayerStatus();
  }
  plain.SetInt(KEY_LAST_LOGIN_TIME, Utils::ConvertToTimestamp(now));
  if (hooks.hideLoading) hooks.hideLoading();
  PlayerDataManager::SetSessionStartDateTimeString();
  if (hooks.loadLobbyScene) hooks.loadLobbyScene();
}

}  // namespace game
