/*
 * Sends requests through the builders to the fixture's test server and compares what arrives:
 * command, form fields, and fields that must be left out. Sending is asynchronous, so a test
 * sends, waits until the server has answered or a callback has run, and then looks at the result.
 * Two tests look at replies and at the JSON body of the user save, one fills the save record from
 * player data without a server, and the last checks which requests are held back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/server/NetRequests.h"
#include "data/server/VorteGameSettings.h"
#include "data/server/ServerFixture.h"

namespace game {
namespace {

using test_support::ServerFixture;

class NetRequestsTest : public ServerFixture {
 protected:
  // Both conditions are required: with either one false, the editor's save requests are not sent
  // at all. They live outside the fixture object, so they stay as set until something changes
  // them.
  void AllowEditorWrites() {
    VorteGameSettings::LevelEditorEnabled = true;
    PlayerDataHooks::Get().isMapToolScene = [] { return true; };
  }
};

// moving and rotation are left unset, and the save_map case expects them to be missing from the
// form. JoinDrop with an empty first part yields just "S1", with no separator.
ReqPacketSaveMapData SampleMap() {
  ReqPacketSaveMapData r;
  r.gid = 3;
  r.mid = 2;
  r.board_data = "R,R";
  r.drop = ReqPacketSaveMapData::JoinDrop("", "S1");
  r.road = "-1-1:-1-1";
  return r;
}

TEST_F(NetRequestsTest, EachBuilderSendsItsCommandPathAndFields) {
  // Without this the editor's save cases would send nothing and the wait in the loop would fail.
  AllowEditorWrites();
  using Fields = std::map<std::string, std::string>;
  // The fields are a selection that must be present with these values, not the full form; further
  // fields are not reported. Names in absent must not be sent at all.
  struct Case {
    const char* name;
    std::function<void()> send;
    std::string command;
    Fields fields;
    std::vector<std::string> absent;
  };
  // Two slots in use and two empty. A lost level sends these types and counts as they are, empty
  // ones included. For a won level the same arrays are passed, yet the counts 3 and 5 must go out
  // as 0 and the types must be left out.
  const std::array<std::string, 4> goals{"N1", "B2", "", ""};
  const std::array<std::int32_t, 4> left{3, 5, 0, 0};
  // Booleans travel as digits: is_clear false and is_pay true arrive as "0" and "1". The lambdas
  // that use goals and left hold references, which is fine because they run within this function.
  const std::vector<Case> cases = {
      {"version check", [] { NetRequestLoadGameTable::RequestCheckTableVersion(nullptr); }, "game_data",
       {{"patch", "1"}, {"data_info", ""}}, {}},
      {"download", [] { NetRequestLoadGameTable::Request(nullptr, "\"coin,option\""); }, "game_data",
       {{"patch", "0"}, {"data_info", "\"coin,option\""}}, {}},
      {"level start", [] { NetRequestLevelClearRateLog::RequestLevelStart(7, "010", 25, 1, nullptr); }, "game_start",
       {{"gid", "7"}, {"free_booster_list", "010"}, {"move_count", "25"}, {"version", "1"}}, {}},
      {"level lost",
       [&] { NetRequestLevelClearRateLog::RequestLevelClear(7, 20, 55, false, true, "10000", 0, goals, left, 2); },
       "game_end",
       {{"gid", "7"}, {"game_key", "55"}, {"is_clear", "0"}, {"is_pay", "1"}, {"ingame_booster_list", "10000"},
        {"left_move_count", "0"}, {"left_goal_type_1", "N1"}, {"left_goal_type_2", "B2"}, {"left_goal_type_3", ""},
        {"left_goal_count_1", "3"}, {"left_goal_count_2", "5"}, {"left_goal_count_4", "0"}, {"is_continue", "2"},
        {"coin", "0"}},
       {"used_move"}},
      {"level won",
       [&] { NetRequestLevelClearRateLog::RequestLevelClear(8, 20, 56, true, false, "00000", 4, goals, left, 0); },
       "game_end", {{"is_clear", "1"}, {"left_goal_count_1", "0"}, {"left_goal_count_2", "0"}},
       {"left_goal_type_1", "left_goal_type_2", "left_goal_type_3", "left_goal_type_4"}},
      {"resume", [] { NetRequestResume::Request(); }, "resume", {{"device", "android"}}, {}},
      {"notices", [] { NetRequestUserCSReward::Request(nullptr); }, "get_user_notice", {{"order", "0"}}, {}},
      {"notice read", [] { NetRequestUserCSReward::RequestRewarded(42); }, "read_user_notice", {{"nid", "42"}}, {}},
      {"user load", [] { NetRequestLoadUserData::Request(nullptr); }, "canvas/load", {{"zip", "0"}}, {}},
      {"language", [] { NetRequestLanguage::Request("KR", nullptr); }, "m_json_lang.php", {{"lang", "KR"}}, {}},
      {"start log", [] { NetRequestLevelStartLog::RequestLevelStart(9, 30, 500, nullptr); }, "game_start",
       {{"gid", "9"}, {"initial_move_count", "30"}, {"initial_coin", "500"}}, {}},
      {"complete log",
       [] {
         // iap_product_list is not filled in, so the form must not contain it.
         ReqPacketLevelCompleteLog r;
         r.gid = 9;
         r.level_cleared = 1;
         r.star_count = 3;
         r.used_booster_list = "0,1";
         NetRequestLevelCompleteLog::RequestLevelComplete(r);
       },
       "game_end", {{"gid", "9"}, {"level_cleared", "1"}, {"star_count", "3"}, {"used_booster_list", "0,1"}},
       {"iap_product_list"}},
      {"editor load", [] { NetRequestLoadGameData::Request(nullptr); }, "load_game",
       {{"ab_test", "a"}, {"is_mobile", "m"}}, {"gid"}},
      {"editor reload", [] { NetRequestLoadGameData::Request(5, nullptr); }, "load_game",
       {{"ab_test", "a"}, {"gid", "5"}}, {}},
      {"editor maps", [] { NetRequestLoadMapData::Request(nullptr); }, "load_map", {{"ab_test", "a"}}, {"gid"}},
      {"editor map reload", [] { NetRequestLoadMapData::Request(6, nullptr); }, "load_map", {{"gid", "6"}}, {}},
      {"editor save level",
       [] {
         // FromLevelRow accepts this local struct, so it is the member names that matter, not the
         // type. map_mode is empty but set and must arrive as an empty field, whereas type, for
         // which the row has no member, must not arrive.
         struct Row {
           std::string collect_data = "N1:12", map_mode;
           int game_mode = 1, gid = 11, map_count = 2, move_count = 20, res_level = 0, res_star = 0,
               star_point_1 = 1, star_point_2 = 2, star_point_3 = 3;
         };
         NetRequestSaveGameData::Request(ReqPacketSaveGameData::FromLevelRow(Row{}), nullptr);
       },
       "save_game",
       {{"ab_test", "a"}, {"collect_data", "N1:12"}, {"gid", "11"}, {"map_count", "2"}, {"star_point_3", "3"},
        {"map_mode", ""}},
       {"type"}},
      {"editor save map", [] { NetRequestSaveMapData::Request(SampleMap(), nullptr); }, "save_map",
       {{"gid", "3"}, {"mid", "2"}, {"board_data", "R,R"}, {"drop", "S1"}, {"road", "-1-1:-1-1"}},
       {"moving", "rotation"}},
      {"editor clear maps",
       [] { NetRequestSaveMapData::RequestClearAllMap(ReqPacketClearAllMapData(3), nullptr); }, "save_map",
       {{"del", "1"}, {"gid", "3"}, {"mid", "999999"}, {"ab_test", "a"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases share a command, for example game_start, so the wait is for one more answer
    // than before. The last request received is then the one from this case.
    const int before = server.Answered(c.command);
    c.send();
    // Has to be a fatal check: without an answer, back() below could run on an empty list.
    ASSERT_TRUE(AwaitAnswered(c.command, before + 1));
    const auto r = server.Received(c.command).back();
    for (const auto& [name, value] : c.fields) {
      // Presence is checked apart from the value because some expected values are empty:
      // left_goal_type_3 must be sent empty, not omitted.
      EXPECT_TRUE(r.HasField(name)) << name;
      EXPECT_EQ(r.Field(name), value) << name;
    }
    for (const auto& name : c.absent) EXPECT_FALSE(r.HasField(name)) << name;
  }
}

TEST_F(NetRequestsTest, TheUserSaveGoesOutAsOneJsonBody) {
  FacebookUserData data;
  data.gid = 12;
  data.coin = 340;
  bool answered = false;
  // answered turns true only for a reply that gave a record, so a callback with null lets the wait
  // run out.
  NetRequestSaveUserData::Request(data, [&answered](const ResPacketBase* reply) { answered = reply != nullptr; });
  ASSERT_TRUE(StepUntil([&] { return answered; }));
  const auto r = server.Received("canvas/save").back();
  EXPECT_EQ(r.Header("Content-Type"), "application/json");
  auto body = nlohmann::json::parse(r.body);
  EXPECT_EQ(body["user_data"]["gid"], 12);
  // In the JSON body an empty token is an empty string while an unset signed_key becomes null. A
  // form differs: there an unset text member is left out.
  EXPECT_EQ(body["access_token"], "");
  EXPECT_TRUE(body["signed_key"].is_null());
}

TEST(SaveUserDataRecord, IsFilledFromThePlayerData) {
  engine::Runtime rt;
  PlayerDataManager player;
  player.CurrentLevelNo = 23;
  player.AllLevelCleared = true;
  player.PayCount = 2;
  player.PayTotalDollar = 10.999f;  // 1099 cents, truncated
  player.BoosterCount = {1, 2, 3, 4, 5, 6, 7, 8};
  player.lastLevelStreakFailCount = 4;
  FacebookUserData d = ReqPacketSaveUserData::FromPlayer(player);
  EXPECT_EQ(d.gid, 23);
  EXPECT_EQ(d.all_clear_level, 1);
  EXPECT_EQ(d.first_play, 0);
  // 10.999 dollars are 1099.9 cents; rounding would give 1100.
  EXPECT_EQ(d.pay_total, 1099);
  EXPECT_EQ(d.booster_1, 1);
  EXPECT_EQ(d.booster_8, 8);
  EXPECT_EQ(d.count_fail_streak, 4);
  EXPECT_EQ(d.etc_1, "") << "no extra values, no etc_1";
  // An empty map gives empty text rather than "{}"; with one entry the map is written as a JSON
  // object.
  player.dicSyncToServerEtc["spin"] = 3;
  EXPECT_EQ(ReqPacketSaveUserData::FromPlayer(player).etc_1, R"({"spin":3})");
}

TEST_F(NetRequestsTest, RepliesReachTheirCallbacksAsRecords) {
  std::vector<std::string> versions;
  // The callbacks copy out names and counts, so the test does not depend on how long a reply
  // record lives.
  NetRequestLoadGameTable::RequestCheckTableVersion([&versions](const ResPacketCheckTableVersion* reply) {
    if (reply) {
      for (const auto& row : reply->m_DATA_VERSION) versions.push_back(row.table_name);
    }
  });
  std::size_t coins = 0, options = 0, levels = 0;
  NetRequestLoadGameTable::Request(
      [&](const ResPacketLoadGameTable* reply) {
        if (!reply) return;
        coins = reply->m_SPEC_COIN.size();
        options = reply->m_SPEC_OPTION.size();
        levels = reply->m_SPEC_GAME.size();
      },
      "\"coin,option\"");
  int noticeId = 0;
  NetRequestUserCSReward::Request([&noticeId](const ResPacketUserCSReward* reply) {
    // The notice block is optional and its list may be empty, so both are tested before the first
    // row is read.
    if (reply && reply->m_USER_NOTICE && !reply->m_USER_NOTICE->user_notice.empty())
      noticeId = reply->m_USER_NOTICE->user_notice[0].nid;
  });
  // Waits for all three replies, in whatever order they come. options and levels are set in the
  // same callback as coins, so they are final once coins is above zero.
  ASSERT_TRUE(StepUntil([&] { return !versions.empty() && coins > 0 && noticeId != 0; }));
  EXPECT_NE(std::find(versions.begin(), versions.end(), "option"), versions.end());
  EXPECT_GT(options, 0u);
  EXPECT_EQ(levels, 0u) << "only the tables asked for";
  EXPECT_EQ(noticeId, 42);
}

TEST_F(NetRequestsTest, TheEditorsWritesAreRefusedOutsideTheEditor) {
  struct Case {
    bool enabled;
    bool inEditor;
  };
  // The three combinations in which at least one condition is missing.
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    VorteGameSettings::LevelEditorEnabled = c.enabled;
    // Captures c by value, because the hook outlives the loop iteration and is still installed
    // after the loop.
    PlayerDataHooks::Get().isMapToolScene = [c] { return c.inEditor; };
    NetRequestSaveMapData::Request(SampleMap(), nullptr);
    NetRequestSaveMapData::RequestClearAllMap(ReqPacketClearAllMapData(3), nullptr);
    NetRequestSaveGameData::Request(ReqPacketSaveGameData(), nullptr);
  }
  // Not an editor write: a level result whose game key is -1 must not go out either.
  NetRequestLevelClearRateLog::RequestLevelClear(1, 0, -1, true, false, "00000", 0, {}, {}, 0);
  // A count of zero read straight after sending would prove little, since a request needs time to
  // arrive.
  Settle();
  EXPECT_EQ(server.ReceivedCount(), 0);
}

}  // namespace
}  // namespace game
