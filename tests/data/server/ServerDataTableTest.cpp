/*
 * Checks how ServerDataTable is filled from three sources: a downloaded reply, the cache files and
 * the built-in copies. A download runs through InitTable, SetTable with the reply, and
 * LoadTableFromLocalFile, which supplies the tables the reply did not carry; after that the
 * received tables are in the cache too. Level rows are not looked up in the table but handed to a
 * hook, which the fixture records. Further tests cover option parsing, texts with placeholders,
 * booster indices and language codes. The table, the level limit, the hooks, the stores and the
 * data folder are shared by the whole process.
 */
#include "data/server/ServerDataTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/player/PlayerStores.h"
#include "data/server/LocalDataManager.h"
#include "data/server/ServerDataHooks.h"
#include "engine/codec/Json.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Content.h"
#include "engine/storage/MemorySettings.h"
#include "support/TempDir.h"

namespace game {
namespace {

class ServerDataTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Content::SetRoot({});
    LocalDataManager::SetDataFolder(*engine::DataFolder::At(dir.Path()));
    PlayerStores::Install(&stores);
    ServerDataHooks::Get().Clear();
    ServerDataTable::MAX_LEVEL = 40;
    // Each hand-over adds one entry, so the size of levelRows tells how often rows were delivered.
    // The hook captures this fixture and must not outlive it.
    ServerDataHooks::Get().receiveServerGameData = [this](const std::vector<engine::Json>& rows) {
      levelRows.push_back(rows);
    };
  }
  // Takes back what SetUp installed: the hook and the stores refer to members of this object,
  // which is about to be destroyed.
  void TearDown() override {
    ServerDataHooks::Get().Clear();
    PlayerStores::Install(nullptr);
    LocalDataManager::SetDataFolder(std::nullopt);
    ServerDataTable::MAX_LEVEL = 40;
  }

  ServerDataTable& Table() { return ServerDataTable::Instance(); }
  bool Cached(const std::string& file) { return std::filesystem::exists(dir.Path() / file); }
  // Dereferences the parse result unchecked, so the text passed in must be valid JSON.
  static ResPacketLoadGameTable Reply(const std::string& json) {
    ResPacketLoadGameTable r;
    FromJson(*engine::codec::ParseJson(json), r);
    return r;
  }

  engine::Runtime rt;
  ::test::TempDir dir;
  engine::MemorySettings plain;
  MemorySecureStore secure;
  // Members are built in the order they are declared, so plain and secure have to stand above this
  // line.
  FixedPlayerStores stores{plain, secure};
  std::vector<std::vector<engine::Json>> levelRows;
};

TEST_F(ServerDataTableTest, OptionValuesFollowTheirTypesRules) {
  struct Case {
    const char* key;
    const char* value;  // nullptr: the key is absent
    std::int32_t intBefore, intAfter;
  };
  // A value counts only if the whole text is a number that fits: "12abc" is not read as 12, and
  // 99999999999 exceeds 32 bits, so both leave 40. An absent or blank value also leaves the field
  // alone, shown with 33 so that it cannot be mistaken for the usual 40. There is no range check:
  // -3 is taken.
  const std::vector<Case> ints = {
      {"MAX_LEVEL", "55", 40, 55},    {"MAX_LEVEL", nullptr, 40, 40}, {"MAX_LEVEL", "many", 40, 40},
      {"MAX_LEVEL", "", 33, 33},      {"MAX_LEVEL", "12abc", 40, 40}, {"MAX_LEVEL", "-3", 40, -3},
      {"MAX_LEVEL", "99999999999", 40, 40},
      // Blanks, line ends and a plus sign around a number still read as that number.
      {"MAX_LEVEL", " 5", 40, 5},     {"MAX_LEVEL", "5\r", 40, 5},   {"MAX_LEVEL", "\t5 \r\n", 40, 5},
      {"MAX_LEVEL", "+5", 40, 5},     {"MAX_LEVEL", " +7 ", 40, 7},  {"MAX_LEVEL", "+", 40, 40},
      {"MAX_LEVEL", "+-5", 40, 40},   {"MAX_LEVEL", "++5", 40, 40},  {"MAX_LEVEL", "+ 5", 40, 40},
      {"MAX_LEVEL", "5 5", 40, 40},   {"MAX_LEVEL", " ", 33, 33},    {"MAX_LEVEL", " -3", 40, -3},
  };
  for (const Case& c : ints) {
    ServerDataTable& t = Table();
    // The table is a shared instance, so an option left by the previous case would otherwise make
    // an absent key look present.
    t.m_dicTableOption.clear();
    if (c.value) t.m_dicTableOption[c.key] = c.value;
    std::int32_t field = c.intBefore;
    t.SetOptionValue(c.key, field);
    EXPECT_EQ(field, c.intAfter) << c.key << "=" << (c.value ? c.value : "<absent>");
  }
  struct FlagCase {
    const char* value;
    bool before, after;
  };
  // A flag is on for exactly "1". Other text switches it off, as "TRUE" does from true to false,
  // and only an absent key keeps it. Blanks are not trimmed here, unlike with numbers, so " 1"
  // does not switch it on.
  const std::vector<FlagCase> flags = {{"1", false, true}, {"true", false, false}, {"0", true, false},
                                       {"TRUE", true, false}, {nullptr, true, true}, {" 1", false, false}};
  for (const FlagCase& c : flags) {
    ServerDataTable& t = Table();
    t.m_dicTableOption.clear();
    if (c.value) t.m_dicTableOption["CP_ENABLE"] = c.value;
    bool field = c.before;
    t.SetOptionValue("CP_ENABLE", field);
    EXPECT_EQ(field, c.after) << (c.value ? c.value : "<absent>");
  }
}

TEST_F(ServerDataTableTest, AnOptionDownloadSetsFieldsAndABadLimitKeepsTheLastOne) {
  ResPacketLoadGameTable res = Reply(R"({"m_SPEC_OPTION":[
      {"option_id":"MAX_LEVEL","option_value":"55"},{"option_id":"CP_ENABLE","option_value":"true"},
      {"option_id":"TUTORIAL_LV_3","option_value":"7"},{"option_id":"ABTEST_NAME","option_value":"2X2"},
      {"option_id":"StarterPackNextTime","option_value":"30"},{"option_id":"INGAME_BANNER","option_value":"1"}]})");
  Table().InitTable();
  Table().SetTable(&res);
  EXPECT_EQ(ServerDataTable::MAX_LEVEL, 55);
  EXPECT_FALSE(Table().EnableBrenvoltCrossPromotion) << "only \"1\" switches a flag on";
  // The option names count from 1 and the index from 0: TUTORIAL_LV_3 holds 7, so level 7 gives 2.
  // A level that is not listed gives -1.
  EXPECT_EQ(Table().GetTutorialIndex(7), 2);
  EXPECT_EQ(Table().GetTutorialIndex(8), -1);
  EXPECT_EQ(Table().ABTEST_NAME, "2X2");
  EXPECT_EQ(Table().StarterPackNextTime, 30);
  EXPECT_TRUE(Table().IngameBanner);
  EXPECT_EQ(Table().SessionTimeMinute, 10) << "an absent key keeps the default";

  ResPacketLoadGameTable bad = Reply(R"({"m_SPEC_OPTION":[{"option_id":"MAX_LEVEL","option_value":"lots"}]})");
  // Applied on top of the first download without InitTable, so the limit of 55 is what a bad value
  // has to leave in place.
  Table().SetTable(&bad);
  EXPECT_EQ(ServerDataTable::MAX_LEVEL, 55) << "a broken limit must not lock every level";
  // The limit is inclusive: level 55 itself is open when MAX_LEVEL is 55.
  EXPECT_FALSE(ServerDataTable::IsLockedLevel(55));
}

TEST_F(ServerDataTableTest, TheEventOptionsAreHandedOnBetweenTheTwoGroupsOfOptions) {
  std::int32_t limitSeen = 0, startLevelSeen = 0;
  // Records what an event loader can see at the moment it is called. The level limit of this
  // download is in force, while AD_INT_START_LEVEL still has its earlier value of 30 and becomes
  // 12 only afterwards. Moving an option from one group to the other changes what the hook sees.
  ServerDataHooks::Get().loadEventOptions = [&](const ServerDataHooks::Options& options) {
    EXPECT_TRUE(options.contains("PARTY_TIME_ONOFF"));
    limitSeen = ServerDataTable::MAX_LEVEL;
    startLevelSeen = ServerDataTable::Instance().AD_INT_START_LEVEL;
  };
  ResPacketLoadGameTable res = Reply(R"({"m_SPEC_OPTION":[{"option_id":"MAX_LEVEL","option_value":"70"},
      {"option_id":"AD_INT_START_LEVEL","option_value":"12"},{"option_id":"PARTY_TIME_ONOFF","option_value":"1"}]})");
  Table().SetTable(&res);
  EXPECT_EQ(limitSeen, 70);
  EXPECT_EQ(startLevelSeen, 30) << "read after the events";
  EXPECT_EQ(Table().AD_INT_START_LEVEL, 12);
}

TEST_F(ServerDataTableTest, ADownloadOfSomeTablesCachesThoseAndLoadsTheRestFromTheCache) {
  // A cached coin table from an earlier run.
  LocalDataManager::SaveFile(false, LocalDataManager::FILE_NAME_TABLE_SPEC_COIN, R"([{"lid":9,"coin":900}])");
  ResPacketLoadGameTable res = Reply(R"({"m_SPEC_OPTION":[{"option_id":"MAX_LEVEL","option_value":"60"}],
      "m_SPEC_DYNAMIC_TRY":[{"id":1,"min_level":1,"max_level":99,"try_3":2}]})");
  ServerDataTable& t = Table();
  t.InitTable();
  t.SetTable(&res);
  // Completes the download: tables from the reply must be kept and end up in the cache, the others
  // are read from their cache file or else from the built-in copy.
  t.LoadTableFromLocalFile();

  EXPECT_EQ(ServerDataTable::MAX_LEVEL, 60);
  EXPECT_TRUE(Cached("Option.txt"));
  EXPECT_TRUE(Cached("DynamicTry.txt"));
  EXPECT_FALSE(Cached("DynamicSuc.txt")) << "a table the reply did not carry is not written";
  // The cache file holds just the table's own array, not the reply around it.
  EXPECT_EQ(LocalDataManager::GetFileContents("Option.txt", false),
            R"([{"option_id":"MAX_LEVEL","option_value":"60"}])");
  ASSERT_TRUE(t.m_dicTableCoin.contains(9)) << "the coin table came from its cache file";
  EXPECT_EQ(t.m_dicTableCoin[9].coin, 900);
  EXPECT_FALSE(t.m_dicTableDynamicSuc.empty()) << "the built-in copy serves a table never downloaded";
  EXPECT_EQ(t.m_dicTableDynamicTry.at(1).try_3, 2);
  // One entry means one hand-over, although the reply carried no level rows.
  ASSERT_EQ(levelRows.size(), 1u) << "the level rows came from the built-in copy";
  EXPECT_FALSE(levelRows[0].empty());
  // The reply is not held beyond the load, so a later load cannot apply it a second time.
  EXPECT_FALSE(t.serverTable);
}

TEST_F(ServerDataTableTest, ACacheLoadBetweenTheCheckAndTheDownloadWipesNoCacheFile) {
  const std::string coin = R"([{"lid":9,"coin":900}])";
  const std::string event = R"([{"id":3,"event_name":"old"}])";
  LocalDataManager::SaveFile(false, LocalDataManager::FILE_NAME_TABLE_SPEC_COIN, coin);
  LocalDataManager::SaveFile(false, LocalDataManager::FILE_NAME_TABLE_EVENT, event);
  ServerDataTable& t = Table();
  t.InitTable();
  // The player data's start loads every table from the cache while the download is on its way.
  t.LoadTableFromLocalFile();
  ResPacketLoadGameTable res = Reply(R"({"m_SPEC_OPTION":[{"option_id":"MAX_LEVEL","option_value":"60"}]})");
  t.SetTable(&res);
  // At this point the coin and event tables are filled from the earlier load, not from the reply.
  // The load has to tell the two apart: Option.txt is rewritten, while the other two files must
  // keep their text.
  t.LoadTableFromLocalFile();

  EXPECT_EQ(LocalDataManager::GetFileContents("SpecCoin.txt", false), coin);
  EXPECT_EQ(LocalDataManager::GetFileContents("Event.txt", false), event);
  EXPECT_EQ(LocalDataManager::GetFileContents("Option.txt", false),
            R"([{"option_id":"MAX_LEVEL","option_value":"60"}])");
  EXPECT_EQ(t.m_dicTableCoin.at(9).coin, 900);
  EXPECT_EQ(t.m_dicTableEvent.at(3).event_name, "old");
  EXPECT_FALSE(Cached("DynamicSuc.txt")) << "the built-in copy is read, never written as a cache file";
}

TEST_F(ServerDataTableTest, AnEmptyOptionArrayLeavesTheCachedOptions) {
  const std::string options = R"([{"option_id":"MAX_LEVEL","option_value":"70"}])";
  LocalDataManager::SaveFile(false, LocalDataManager::FILE_NAME_TABLE_OPTION, options);
  ServerDataTable& t = Table();
  t.InitTable();
  t.LoadTableFromLocalFile();
  // An empty option list does not count as a download: the cached limit of 70 survives both in the
  // file and in MAX_LEVEL. Other tables differ, as the event reward test shows.
  ResPacketLoadGameTable res = Reply(R"({"m_SPEC_OPTION":[]})");
  t.SetTable(&res);
  t.LoadTableFromLocalFile();
  EXPECT_EQ(LocalDataManager::GetFileContents("Option.txt", false), options);
  EXPECT_EQ(ServerDataTable::MAX_LEVEL, 70);
}

TEST_F(ServerDataTableTest, AnEmptyArrayIsATableAndAnAbsentOneIsNot) {
  LocalDataManager::SaveFile(false, LocalDataManager::FILE_NAME_TABLE_EVENT, R"([{"id":3,"event_name":"old"}])");
  // The reply has an empty reward table and no event table. The first must end up empty instead of
  // being filled from elsewhere, the second must come from the cache.
  ResPacketLoadGameTable res = Reply(R"({"m_SPEC_EVENT_REWARD":[]})");
  ServerDataTable& t = Table();
  t.InitTable();
  t.SetTable(&res);
  t.LoadTableFromLocalFile();
  EXPECT_TRUE(t.m_dicTableEventReward.empty());
  EXPECT_EQ(t.m_dicTableEvent.at(3).event_name, "old");
}

TEST_F(ServerDataTableTest, BothFormsOfTheLevelCacheGiveTheSameRows) {
  const std::string rows = R"([{"gid":1,"move_count":20},{"gid":2,"move_count":25}])";
  LocalDataManager::SaveFile(false, LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA, rows);
  ASSERT_TRUE(Table().LoadGameLevelDataFromLocalFile());
  // The second form wraps the same array in an object under "game", next to other fields. The
  // loader has to accept both and hand on just the rows.
  LocalDataManager::SaveFile(false, LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA,
                             R"({"game":)" + rows + R"(,"crypt_fail":0})");
  ASSERT_TRUE(Table().LoadGameLevelDataFromLocalFile());
  ASSERT_EQ(levelRows.size(), 2u);
  EXPECT_EQ(levelRows[0], levelRows[1]);
  ASSERT_EQ(levelRows[0].size(), 2u);
  EXPECT_EQ(levelRows[0][1]["move_count"], 25);
}

TEST_F(ServerDataTableTest, ALevelDownloadIsHandedOnAndCachedAtOnce) {
  ResPacketLoadGameTable res = Reply(R"({"m_SPEC_GAME":[{"gid":4}]})");
  Table().InitTable();
  Table().SetTable(&res);
  ASSERT_EQ(levelRows.size(), 1u);
  EXPECT_EQ(levelRows[0][0]["gid"], 4);
  // Read before LoadTableFromLocalFile is called, so SetTable alone must have written the file.
  EXPECT_EQ(LocalDataManager::GetFileContents("LevelData.txt", false), R"([{"gid":4}])");
  Table().LoadTableFromLocalFile();
  EXPECT_EQ(levelRows.size(), 1u) << "downloaded rows are not read back from the cache";
}

TEST_F(ServerDataTableTest, TheCollectCycleComesFromTheNewRowsNotTheStaleCache) {
  LocalDataManager::SaveFile(false, LocalDataManager::FILE_NAME_COLLECT_DATA,
                             R"([{"id":1,"block_order":1,"event_type":0,"collect_count":5}])");
  // The same id with another count: 77 is the new value, 5 the one in the cache.
  ResPacketLoadGameTable res = Reply(R"({"m_SPEC_COLLECT":[{"id":1,"block_order":1,"event_type":0,"collect_count":77}]})");
  Table().InitTable();
  Table().SetTable(&res);
  // Checked before the cache load, so SetTable must already have built the lookup from the reply.
  // The check is fatal because the next line dereferences the pointer.
  ASSERT_NE(Table().GetTableSpecCollect(1), nullptr);
  EXPECT_EQ(Table().GetTableSpecCollect(1)->collect_count, 77);
  // The later load must not bring the cached 5 back.
  Table().LoadTableFromLocalFile();
  EXPECT_EQ(Table().GetTableSpecCollect(1)->collect_count, 77);
  EXPECT_EQ(Table().GetTableSpecCollect(2), nullptr);
}

TEST_F(ServerDataTableTest, PlaceholdersAreReplacedAndTheCurrencyStays) {
  // Outer blanks are trimmed and the two characters backslash and n become a real line break. For
  // a repeated key the first row wins, and a row without a key is skipped, so four rows leave two
  // entries.
  Table().LoadLangTable({{"K", "  Level [LEVEL] of [LEVEL]\\nfor [CURRENCY] [COIN] by [USER_NAME]  "},
                         {"K", "second row of a key loses"},
                         {"", "no key"},
                         {"PLAIN", "no placeholders [LEVELS]"}});
  EXPECT_EQ(Table().GetLangValue("K"), "Level [LEVEL] of [LEVEL]\nfor [CURRENCY] [COIN] by [USER_NAME]");
  // Arguments go by position: 12 fills both [LEVEL] marks, "Ann" the user name and 300 the coins.
  // [CURRENCY] is left in the text.
  EXPECT_EQ(Table().GetLangValueParam("K", 12, 0, 0, 0, 0, 0, "", "Ann", "", "", 0, 300),
            "Level 12 of 12\nfor [CURRENCY] 300 by Ann");
  // A placeholder must match with its brackets, so [LEVELS] is not taken for [LEVEL] and the 3 is
  // not used.
  EXPECT_EQ(Table().GetLangValueParam("PLAIN", 3), "no placeholders [LEVELS]");
  EXPECT_EQ(Table().GetLangValueParam("MISSING", 3), "");
  EXPECT_EQ(Table().m_dicTableLang.size(), 2u);
}

TEST_F(ServerDataTableTest, TheLanguageTableFallsBackToEnglish) {
  // The test chooses no language itself, so the load has to end up at the English file.
  LocalDataManager::SaveFile(false, "LangEN.txt", R"([{"lang_key":"EPISODE_NAME_1","lang_value":"Candy Town"}])");
  Table().LoadLangTableFromLocalFile();
  EXPECT_EQ(Table().GetLangValue("EPISODE_NAME_1"), "Candy Town");
}

TEST_F(ServerDataTableTest, BoosterIndicesAndLocalPushSwitches) {
  EXPECT_EQ(ServerDataTable::GetBoosterItemIndex(BoosterType::Shuffle), 0);
  EXPECT_EQ(ServerDataTable::GetBoosterItemIndex(BoosterType::PreSimpleBomb), 21);
  for (std::int32_t index = 7; index <= 21; ++index) {
    const BoosterType kind = ServerDataTable::GetBoosterTypeFromServerItemIndex(index);
    // Indices 9 to 16 are a gap without a booster and give NONE. The others, 7, 8 and 17 to 21,
    // must map to a kind and back to the same index.
    if (index >= 9 && index <= 16) {
      EXPECT_EQ(kind, BoosterType::NONE) << index;
    } else {
      EXPECT_EQ(ServerDataTable::GetBoosterItemIndex(kind), index);
    }
  }
  EXPECT_EQ(ServerDataTable::GetBoosterTypeFromServerItemIndex(12), BoosterType::NONE);
  EXPECT_EQ(ServerDataTable::GetBoosterTypeFromServerItemIndex(22), BoosterType::NONE);

  EXPECT_FALSE(Table().IsEnableLocalPush(0));
  // Splits into "2", " 5" and "x": the blank before 5 does no harm, and "x" reads as 0, which
  // switches on index 0, off until now.
  ResPacketLoadGameTable res = Reply(R"({"m_SPEC_OPTION":[{"option_id":"LOCAL_PUSH_ENABLE_INDEX","option_value":"2, 5,x"}]})");
  Table().SetTable(&res);
  EXPECT_TRUE(Table().IsEnableLocalPush(5));
  EXPECT_TRUE(Table().IsEnableLocalPush(0)) << "a piece that is no number counts as 0";
  EXPECT_FALSE(Table().IsEnableLocalPush(3));
}

TEST(ServerDataTableLangCode, OnlySimplifiedChineseHasTheChineseTables) {
  struct Case {
    const char* language;
    const char* code;
  };
  // For Chinese the script decides before the region: zh-Hans-TW gets the simplified tables and
  // zh-Hant-CN does not. Without script or region, as in "zh", the result is English, and so it is
  // for languages without tables. An encoding suffix such as ".UTF-8" makes no difference.
  const std::vector<Case> cases = {
      {"ChineseSimplified", "CH"}, {"Chinese (Simplified)", "CH"}, {"zh_CN", "CH"},
      {"zh_CN.UTF-8", "CH"},       {"zh_SG", "CH"},                {"zh-Hans", "CH"},
      {"zh-Hans-TW", "CH"},        {"ChineseTraditional", "EN"},   {"Chinese (Traditional)", "EN"},
      {"zh_TW", "EN"},             {"zh_TW.UTF-8", "EN"},          {"zh_HK", "EN"},
      {"zh-Hant", "EN"},           {"zh-Hant-CN", "EN"},           {"Chinese", "EN"},
      {"zh", "EN"},                {"zh.UTF-8", "EN"},             {"French", "FR"},
      {"de_DE.UTF-8", "GE"},       {"ja", "JP"},                   {"Korean", "KR"},
      {"pt_BR", "PO"},             {"es", "SP"},                   {"it_IT", "IT"},
      {"English", "EN"},           {"ru", "EN"},                   {"", "EN"},
  };
  for (const Case& c : cases) EXPECT_EQ(ServerDataTable::GetLangCode(c.language), c.code) << c.language;
}

TEST(RealTimeOptionData, EachListedLevelIsAskedOnce) {
  // Rating switched on, levels 5 and 9 listed, none asked yet. Asking for 5 uses it up, so the
  // second call returns false; 6 is not listed.
  RealTimeOptionData data{true, {5, 9}, {}};
  EXPECT_TRUE(data.AskLevelRating(5));
  EXPECT_FALSE(data.AskLevelRating(5));
  EXPECT_FALSE(data.AskLevelRating(6));
  // Level 9 is listed and has not been asked, so the false below comes from the switch alone.
  data.IsEnableUserLevelRating = false;
  EXPECT_FALSE(data.AskLevelRating(9));
}

}  // namespace
}  // namespace game
