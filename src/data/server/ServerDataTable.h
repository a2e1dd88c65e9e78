#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/player/BoosterType.h"
#include "data/player/LiteDailyBonusTable.h"
#include "data/player/ServerItemIndex.h"
#include "data/server/CollectTableRow.h"
#include "data/util/MonoSingleton.h"

namespace game {

// The server's tables and options, with defaults so the game runs with no server at all. Holds
// what the player data and its timers read: the level limit, the A/B, block-collect and sale
// options, the collect rows and the daily bonus table.
class ServerDataTable : public MonoSingleton<ServerDataTable> {
 public:
  static inline std::int32_t MAX_LEVEL = 40;

  // The two-letter code of the language tables: "FR", "GE", "IT", "JP", "KR", "PO", "SP", "CH",
  // else "EN". Takes a language's name ("French") or its ISO code ("fr", "fr_FR.UTF-8").
  static std::string GetLangCode(std::string_view systemLanguage);
  // For the device's language ($LANG).
  static std::string GetLangCode();

  std::map<std::string, std::string, std::less<>> m_dicTableOption;
  std::map<std::int32_t, PacketDataSpecCollect> m_dicTableCollectData;
  // The current cycle's rows by block order.
  std::map<std::int32_t, PacketDataSpecCollect> m_dicTableCurrentCollectData;

  std::int32_t ABTEST_ON = 0;
  std::string ABTEST_NAME = "UI/UX";
  std::string BLOCK_COLLECT_STARTTIME;
  std::int32_t BLOCK_COLLECT_DATE = 0;
  std::int32_t BLOCK_COLLECT_NEXT_DATE = 0;
  std::int32_t BLOCK_COLLECT_ONOFF = 0;
  std::string LIVE_OPS_PROGRESS_STARTDATETIME;
  std::string LIVE_OPS_PROGRESS_ENDDATETIME;
  std::int32_t LIVE_OPS_ONOFF = 0;

  LiteDailyBonusTable dailyBonusTable;

  static std::int32_t GetLimitLevel() { return MAX_LEVEL; }
  static bool IsLockedLevel(std::int32_t gid) { return gid > MAX_LEVEL; }

  // The option readers: a field changes only when its key is present. An int that does not parse
  // as a decimal 32-bit integer reads 0; a bool is true exactly for "1"; a text is taken as is.
  void SetOptionValue(std::string_view key, std::int32_t& field) const;
  void SetOptionValue(std::string_view key, bool& field) const;
  void SetOptionValue(std::string_view key, std::string& field) const;

  // Loads the tables from the device's cache files.
  void LoadTableFromLocalFile();
  // The current cycle's rows: the collect rows whose `event_type` is `idx`, by block order.
  void LoadTableCollectIdx(std::int32_t idx);
  // nullptr when the current cycle has no row of that block order.
  const PacketDataSpecCollect* GetTableSpecCollect(std::int32_t blockOrder) const;

  static std::int32_t GetBoosterItemIndex(BoosterType boosterType);
  static BoosterType GetBoosterTypeFromServerItemIndex(std::int32_t itemIndex);
};

}  // namespace game
