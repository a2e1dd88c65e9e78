#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/player/BoosterType.h"
#include "data/player/LiteDailyBonusTable.h"
#include "data/player/ServerItemIndex.h"
#include "data/server/CollectTableRow.h"
#include "data/server/ResPackets.h"
#include "data/util/MonoSingleton.h"

namespace engine {
class Text;
}

namespace game {

// Whether the player may be asked to rate a level: each listed level is asked at most once.
struct RealTimeOptionData {
  bool IsEnableUserLevelRating = false;
  std::vector<std::int32_t> ListRatingLevel;
  std::vector<std::int32_t> listUserRatedLevel;

  bool AskLevelRating(std::int32_t level);
};

// The server's tables and options, with defaults so the game runs with no server at all. Filled
// from a table download (SetTable, then LoadTableFromLocalFile caches it) and from the enciphered
// cache files; every other subsystem reads its fields and tables directly. Level and sub-board
// rows are handed to the level record stores, not kept here.
class ServerDataTable : public MonoSingleton<ServerDataTable> {
 public:
  enum class LangConvertFormatType : std::int32_t {
    Level = 0,
    Point = 1,
    Star = 2,
    Count = 3,
    Episode = 4,
    Stage = 5,
    Name = 6,
    UserName = 7,
    ItemName = 8,
    Currentcy = 9,
    Time = 10,
    Sale = 11,
    Coin = 12,
    Token = 13,
  };

  static inline std::int32_t MAX_LEVEL = 40;
  static inline std::int32_t PRICE_COIN_CONTINUE_GAME = 10;

  ServerDataTable();

  // The two-letter code of the language tables: "FR", "GE", "IT", "JP", "KR", "PO", "SP", "CH",
  // else "EN". Takes a language's name ("French") or its ISO code ("fr", "fr_FR.UTF-8"). "CH" is
  // simplified Chinese only ("ChineseSimplified", "zh_CN", "zh_SG", "zh-Hans").
  static std::string GetLangCode(std::string_view systemLanguage);
  // For the device's language.
  static std::string GetLangCode();

  std::map<std::int32_t, PacketDataSpecCoin> m_dicTableCoin;
  // The same rows in the server's order, which the coin shop shows.
  std::vector<PacketDataSpecCoin> listTableCoin;
  std::map<std::string, std::string, std::less<>> m_dicTableOption;
  std::map<std::string, PacketDataLanguageData, std::less<>> m_dicTableLang;
  std::map<std::int32_t, PacketDataSpecEvent> m_dicTableEvent;
  std::map<std::int32_t, PacketDataSpecEventReward> m_dicTableEventReward;
  std::map<std::int32_t, PacketDataSpecCollect> m_dicTableCollectData;
  // The current cycle's rows by block order.
  std::map<std::int32_t, PacketDataSpecCollect> m_dicTableCurrentCollectData;
  std::map<std::int32_t, PacketDataSpecDynamicSuc> m_dicTableDynamicSuc;
  std::map<std::int32_t, PacketDataSpecDynamicTry> m_dicTableDynamicTry;

  // The cache file names of the tables that came from the server in this load pass.
  std::vector<std::string> listLoadedTable;
  // The rows of the level table handed on last, from the server or read from a file: none means
  // no level can be played.
  std::size_t levelRowCount = 0;
  // The last download, held from SetTable until LoadTableFromLocalFile has cached it.
  std::optional<ResPacketLoadGameTable> serverTable;

  // Option fields, with the defaults the game runs on without a server.
  std::int32_t SessionTimeMinute = 10;
  bool EnableBrenvoltCrossPromotion = false;
  std::array<std::int32_t, 8> TutorialOpenLevel{};
  std::int32_t AD_REWARD_SPIN_ONOFF = 1;
  std::int32_t AD_REWARD_COINSHOP_ONOFF = 1;
  std::int32_t AD_REWARD_FAILPOPUPFREEMOVE_ONOFF = 1;
  std::int32_t AD_REWARD_INGAMEITEM_ONOFF = 1;
  std::int32_t AD_REWARD_GAMESTARTBOOSTER_ONOFF = 1;
  std::int32_t ABTEST_ON = 0;
  std::string ABTEST_NAME = "UI/UX";
  std::int32_t AD_REWARD_LEVEL = 200;
  std::string BLOCK_COLLECT_STARTTIME;
  std::int32_t BLOCK_COLLECT_DATE = 0;
  std::int32_t BLOCK_COLLECT_NEXT_DATE = 0;
  std::int32_t BLOCK_COLLECT_ONOFF = 0;
  std::int32_t InterstitalGameClearCount = 5;
  std::int32_t InterstitialGamePlayTime = 180;
  std::int32_t AD_REWARD_GAME_LEVEL = 100;
  bool IngameBanner = false;
  std::int32_t AD_INT_START_LEVEL = 30;
  bool StarterPackView = false;
  std::int32_t StarterPackDurationTime = 0;
  bool SpecialOfferView = false;
  std::int32_t StarterPackNextTime = -1;
  std::int32_t StarterPackViewLevel = 50;
  std::int32_t HalloweenAutoPopup = 1;
  std::int32_t Mrec_view = 1;
  std::string LIVE_OPS_PROGRESS_STARTDATETIME;
  std::string LIVE_OPS_PROGRESS_ENDDATETIME;
  std::int32_t LIVE_OPS_ONOFF = 0;

  bool EnableAndroidAppQuitCrossPromotionPopup = false;
  std::string faqCsUrl;
  LiteDailyBonusTable dailyBonusTable;
  // The placeholders in the order of LangConvertFormatType.
  std::vector<std::string> listLangConvertFormatType;
  // The parsed local-push switch list; rebuilt on first use after an option load.
  std::optional<std::vector<std::int32_t>> listEnabledLocalPushIndex;

  static std::int32_t GetLimitLevel() { return MAX_LEVEL; }
  static bool IsLockedLevel(std::int32_t gid) { return gid > MAX_LEVEL; }

  // The option readers: a field changes only when its key is present. An int is read as a
  // decimal 32-bit integer; a bool is true exactly for "1"; a text is taken as is.
  // A value that is no integer keeps the field as it was: read as 0 it would, for "MAX_LEVEL",
  // lock every level.
  void SetOptionValue(std::string_view key, std::int32_t& field) const;
  void SetOptionValue(std::string_view key, bool& field) const;
  void SetOptionValue(std::string_view key, std::string& field) const;

  // Starts a load pass.
  void InitTable() { listLoadedTable.clear(); }
  // Takes a download: each table whose array is present replaces the table held; the others stay.
  void SetTable(const ResPacketLoadGameTable* res);
  // Writes what SetTable took into the cache files and loads every other table from its cache
  // file (or the built-in copy).
  void LoadTableFromLocalFile();

  void LoadTableSpecCoin(const std::vector<PacketDataSpecCoin>& rows);
  void LoadTableSpecOption();
  void LoadTableSpecOption(const std::vector<PacketDataOption>& rows);
  void LoadTableSpecGameLevelData(const std::vector<engine::Json>& rows);
  void LoadTableSpecGameMapData(const std::vector<engine::Json>& rows);
  void LoadTableSpecEvent();
  void LoadTableSpecEvent(const std::vector<PacketDataSpecEvent>& rows);
  void LoadTableSpecEventReward();
  void LoadTableSpecEventReward(const std::vector<PacketDataSpecEventReward>& rows);
  void LoadTableSpecCollect();
  void LoadTableSpecCollect(const std::vector<PacketDataSpecCollect>& rows);
  void LoadTableSpecDynamicSuc();
  void LoadTableSpecDynamicSuc(const std::vector<PacketDataSpecDynamicSuc>& rows);
  void LoadTableSpecDynamicTry();
  void LoadTableSpecDynamicTry(const std::vector<PacketDataSpecDynamicTry>& rows);
  // False when the cache file (and its built-in copy) has no content.
  bool LoadGameLevelDataFromLocalFile();
  bool LoadGameMapDataFromLocalFile();

  // The current cycle's rows: the collect rows held now whose `event_type` is `idx`, by block
  // order. The rows held are the newest ones, so a download's collect table serves at once.
  void LoadTableCollectIdx(std::int32_t idx);
  // nullptr when the current cycle has no row of that block order.
  const PacketDataSpecCollect* GetTableSpecCollect(std::int32_t blockOrder) const;

  // The first position 0 to 7 of `level` among the tutorial levels, or -1.
  std::int32_t GetTutorialIndex(std::int32_t level) const;
  bool IsEnableLocalPush(std::int32_t index);

  static std::int32_t GetBoosterItemIndex(BoosterType boosterType);
  static BoosterType GetBoosterTypeFromServerItemIndex(std::int32_t itemIndex);

  // The server-language table: the first row of each non-empty key is kept.
  void LoadLangTable(const std::vector<PacketDataLanguageData>& rows);
  // "Lang" + GetLangCode() + ".txt", else the English file.
  void LoadLangTableFromLocalFile();
  // Trimmed, with every backslash-n turned into a line break; "" for a missing key.
  std::string GetLangValue(std::string_view key) const;
  void SetLangValue(engine::Text* text, std::string_view key) const;
  // The text with each placeholder present replaced by its value; "[CURRENCY]" stays.
  std::string GetLangValueParam(std::string_view key, std::int32_t level = 0, std::int32_t point = 0,
                                std::int32_t star = 0, std::int32_t count = 0, std::int32_t episode = 0,
                                std::int32_t stage = 0, std::string_view name = {}, std::string_view user_name = {},
                                std::string_view item_name = {}, std::string_view time = {}, std::int32_t sale = 0,
                                std::int32_t coin = 0, std::int32_t token = 0) const;
  void SetLangValueParam(engine::Text* text, std::string_view key, std::int32_t level = 0, std::int32_t point = 0,
                         std::int32_t star = 0, std::int32_t count = 0, std::int32_t episode = 0,
                         std::int32_t stage = 0, std::string_view name = {}, std::string_view user_name = {},
                         std::string_view item_name = {}, std::string_view time = {}, std::int32_t sale = 0,
                         std::int32_t coin = 0, std::int32_t token = 0) const;
  // The server's texts keep the label's font.
  void SetFont(engine::Text*) const {}

  // Replaces every placeholder of the list that occurs in `text` by its value.
  static std::string ReplacePlaceholders(std::string text, const std::vector<std::pair<std::string, std::string>>& values);

 private:
  void RecordLoaded(const char* fileName);
  bool Loaded(std::string_view fileName) const;
  void ReadOptions();
};

}  // namespace game
