#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/server/ResPackets.h"
#include "data/util/MonoSingleton.h"
#include "engine/routine/Routine.h"

namespace game {

// Brings the game from its first frame to a lobby on current tables: asks the server for the
// table versions, downloads only the tables newer than the cached ones, has the table holder
// store and cache them, opens the next level when the limit grew past a player who had cleared
// everything, and announces new levels once the lobby shows. The lobby never waits for it:
// without an answer the game runs on the cached tables.
class GameDataLoadManager : public MonoSingleton<GameDataLoadManager> {
 public:
  static constexpr std::string_view KEY_LAST_LOGIN_TIME = "LastLoginTime";
  static constexpr std::string_view KEY_LAST_VER = "LastVer";
  static constexpr const char* NEW_LEVEL_TITLE_KEY = "POPUP_UPDATED_LEVEL_TITLE";
  static constexpr const char* NEW_LEVEL_DESC_KEY = "POPUP_UPDATED_LEVEL_DESC";
  // A player within this many levels of the old limit hears about new levels.
  static constexpr std::int32_t NEW_LEVEL_NOTICE_DISTANCE = 20;

  bool waitOpenPopupNewLevel = false;
  // The level limit the lobby built its level buttons for; the lobby sets it.
  std::int32_t LobbyLoadedLevelBallCount = 0;
  // Set on the scene object: the version check then asks for every table.
  bool allTableReload = false;

  // The version check; the reply reaches WaitNetworkCheckTableVersion.
  void StartLoadData();
  // The login-day bookkeeping, then the lobby.
  void MoveToLobbyScene();
  void WaitNetworkCheckTableVersion(const ResPacketCheckTableVersion* res);
  // A download with no version check behind it: stored and cached, no version record written.
  void WaitNetworkLoadSpecCommonTable(const ResPacketLoadGameTable* res);

  // One version check's record, carried by its own download's callback: a second check while
  // the first download is on its way must not have the first reply saved under its versions.
  struct DownloadCheck {
    // Checks are numbered from 1 in the order they were sent.
    std::uint64_t serial = 0;
    ResPacketCheckTableVersion serverVersions;
    ResPacketCheckTableVersion cachedVersions;
    std::vector<std::string> wanted;
  };
  // The download of `check`. A reply older than one already taken is dropped: its tables would
  // replace newer ones, and the newer check asked for every table that was not current.
  void WaitNetworkLoadSpecCommonTable(const ResPacketLoadGameTable* res, const DownloadCheck& check);
  void OnEventCloseNewLevelPopup();

  // The server's tables to download, in server order: those newer than the cached record or
  // without a cache file (all of them with `allTableReload`).
  static std::vector<std::string> WantedTables(const ResPacketCheckTableVersion& server,
                                               const ResPacketCheckTableVersion& cached, bool allTableReload);
  // A double quote, the names joined by "," and a closing double quote.
  static std::string TableInfoListValue(const std::vector<std::string>& names);
  // The reply member that carries a server table ("coin" → "m_SPEC_COIN"); "" for none.
  static std::string ReplyMemberOf(std::string_view tableName);
  // The version record to keep once a download is cached: the server's version for every table
  // that is current or arrived, the cached version for a wanted table that did not arrive.
  static ResPacketCheckTableVersion VersionsAfterDownload(const ResPacketCheckTableVersion& server,
                                                         const ResPacketCheckTableVersion& cached,
                                                         const std::vector<std::string>& wanted,
                                                         const ResPacketLoadGameTable* reply);

  // The next level opens for a player who had cleared every level when the limit now lies above
  // the current level; true when it opened.
  static bool OpenNextLevelIfAllCleared();

 private:
  engine::Routine waitLobbyScene();
  void TakeDownload(const ResPacketLoadGameTable* res, const DownloadCheck* check);

  std::uint64_t lastCheckSerial_ = 0;
  // The newest check whose download was taken.
  std::uint64_t takenCheckSerial_ = 0;
};

}  // namespace game
