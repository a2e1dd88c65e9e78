/*
 * Checks how a user record from the server is applied to the player's state and how it converts to
 * and from JSON. Each fixture test starts from known device values, loads a record over them and
 * compares the fields. Loading changes memory only, and the secure store follows at the next save.
 * A record can be refused whole, have negative counts raised to zero, or lose just its extra
 * values.
 */
#include "data/player/FacebookUserData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/player/PlayerDataFixture.h"
#include "data/player/StoredDate.h"
#include "engine/codec/Json.h"

namespace game {
namespace {

using test_support::PlayerDataFixture;

class ServerUserRecord : public PlayerDataFixture {
 protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    // The device starts with 70 coins, level 4 and one extra value, all different from Good(), so
    // a load that was skipped or only partly done is visible.
    ASSERT_TRUE(player->SetCoin(70));
    player->CurrentLevelNo = 4;
    player->SaveCurrentLevel();
    player->dicSyncToServerEtc = {{"BuyBoosterV2Hammer", 1}};
  }
  // The boosters hold 1 to 8, so two swapped fields would show up in the comparison.
  static FacebookUserData Good() {
    FacebookUserData r;
    r.gid = 42;
    r.coin = 5000;
    r.all_clear_level = 0;
    r.first_play = 0;
    r.pay_count = 3;
    r.pay_total = 1999;
    r.pay_double_shop = 1;
    r.step_package_index = 2;
    r.count_fail_streak = 5;
    r.booster_1 = 1;
    r.booster_2 = 2;
    r.booster_3 = 3;
    r.booster_4 = 4;
    r.booster_5 = 5;
    r.booster_6 = 6;
    r.booster_7 = 7;
    r.booster_8 = 8;
    r.last_login_datetime = 1'735'000'000;
    r.last_daily_bonus = 1'735'600'000;
    r.etc_1 = R"({"BuyBoosterV2CandyPack":1,"BuyBoosterV2VBomb":0})";
    return r;
  }
};

TEST_F(ServerUserRecord, AGoodRecordOverwritesTheProgressInMemoryOnly) {
  // The offset is set before loading because the loaded date takes it on: 9 * 60 gives 540
  // minutes.
  Clock().SetUtcOffset(std::chrono::minutes(9 * 60));
  Good().LoadData(*player);
  EXPECT_EQ(player->CurrentLevelNo, 42);
  EXPECT_EQ(player->Coin(), 5000);
  EXPECT_FALSE(player->AllLevelCleared);
  EXPECT_FALSE(player->IsFirstPlayer);
  EXPECT_EQ(player->PayCount, 3);
  // pay_total counts hundredths, so 1999 becomes 19.99.
  EXPECT_FLOAT_EQ(player->PayTotalDollar, 19.99f);
  EXPECT_TRUE(player->EnabledDoubleShopCoin);
  EXPECT_EQ(player->StepPackageIndex, 2);
  EXPECT_EQ(player->lastLevelStreakFailCount, 5);
  EXPECT_EQ(player->BoosterCount, (std::array<std::int32_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(player->lastLoginDateTime.UnixSeconds(), 1'735'000'000);
  EXPECT_EQ(player->lastRecvDailyBonusDateTime.UnixSeconds(), 1'735'600'000);
  EXPECT_EQ(player->lastRecvDailyBonusDateTime.OffsetMinutes(), 9 * 60) << "shown on the device's calendar";
  EXPECT_EQ(player->dicSyncToServerEtc,
            (std::map<std::string, std::int32_t>{{"BuyBoosterV2CandyPack", 1}, {"BuyBoosterV2VBomb", 0}}));

  // The store must still hold the 70 coins and level 4 from SetUp, which shows that loading saved
  // nothing.
  EXPECT_EQ(Secure().GetInt("CCC", -1), 70);
  EXPECT_EQ(Secure().GetInt("LocalGid", -1), 4);
  player->SaveCurrentLevel();
  EXPECT_EQ(Secure().GetInt("LocalGid", -1), 42) << "the next save writes the loaded value";
}

TEST_F(ServerUserRecord, ARecordWithoutProgressIsIgnoredWhole) {
  // A gid of zero or below marks a record without progress, and then even its valid fields, such
  // as 5000 coins, are not applied.
  for (std::int32_t gid : {0, -3}) {
    FacebookUserData r = Good();
    r.gid = gid;
    r.LoadData(*player);
    EXPECT_EQ(player->Coin(), 70);
    EXPECT_EQ(player->CurrentLevelNo, 4);
    EXPECT_EQ(player->PayCount, 0);
  }
}

// Each count is raised to zero on its own: boosters 2 and 8 become 0 while their neighbours keep
// the record's values.
TEST_F(ServerUserRecord, NegativeCountsReadAsZero) {
  FacebookUserData r = Good();
  r.coin = -50;
  r.pay_count = -1;
  r.pay_total = -999;
  r.step_package_index = -2;
  r.count_fail_streak = -4;
  r.booster_2 = -7;
  r.booster_8 = -1;
  r.LoadData(*player);
  EXPECT_EQ(player->Coin(), 0);
  EXPECT_EQ(player->PayCount, 0);
  EXPECT_FLOAT_EQ(player->PayTotalDollar, 0.0f);
  EXPECT_EQ(player->StepPackageIndex, 0);
  EXPECT_EQ(player->lastLevelStreakFailCount, 0);
  EXPECT_EQ(player->BoosterCount, (std::array<std::int32_t, 8>{1, 0, 3, 4, 5, 6, 7, 0}));
}

TEST_F(ServerUserRecord, AnExtraValueTextThatIsNoObjectOfIntegersLeavesTheDevicesValues) {
  // One bad entry rejects the whole text, as the last case shows with a valid integer beside a
  // null. 99999999999 is an integer but does not fit the 32-bit values of the map.
  const char* cases[] = {
      "",
      "not json",
      "[1,2]",
      R"({"BuyBoosterV2Hammer":"1"})",
      R"({"BuyBoosterV2Hammer":1.5})",
      R"({"BuyBoosterV2Hammer":99999999999})",
      R"({"BuyBoosterV2Hammer":{"a":1}})",
      R"({"BuyBoosterV2Hammer":1,"x":null})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    FacebookUserData r = Good();
    r.etc_1 = text;
    r.LoadData(*player);
    EXPECT_EQ(player->dicSyncToServerEtc, (std::map<std::string, std::int32_t>{{"BuyBoosterV2Hammer", 1}}));
    EXPECT_EQ(player->Coin(), 5000) << "the rest of the record still loads";
  }
}

TEST_F(ServerUserRecord, NoDailyBonusOnRecordMakesTodaysBonusAvailable) {
  FacebookUserData r = Good();
  r.last_daily_bonus = 0;
  r.LoadData(*player);
  // Without a usable time the date becomes yesterday. Zero and negative times are treated alike
  // instead of being read as dates around 1970.
  EXPECT_EQ(player->lastRecvDailyBonusDateTime, StoredDate::Now().AddDays(-1));
  r.last_daily_bonus = -100;
  r.LoadData(*player);
  EXPECT_EQ(player->lastRecvDailyBonusDateTime, StoredDate::Now().AddDays(-1));
}

TEST(ServerUserRecordJson, ReadsTheWireNamesAndWritesExtraValuesOnlyWhenThereAreAny) {
  // etc_1 is a JSON string that itself contains JSON, hence the escaped quotes; parsing the record
  // unwraps one level and leaves the inner text unparsed. The unknown key is ignored.
  auto parsed = engine::codec::ParseJson(
      R"({"gid":12,"coin":300,"booster_3":2,"last_daily_bonus":1735600000,"etc_1":"{\"a\":1}","unknown":5})");
  ASSERT_TRUE(parsed);
  FacebookUserData r;
  FromJson(*parsed, r);
  EXPECT_EQ(r.gid, 12);
  EXPECT_EQ(r.coin, 300);
  EXPECT_EQ(r.booster_3, 2);
  EXPECT_EQ(r.last_daily_bonus, 1735600000);
  EXPECT_EQ(r.etc_1, R"({"a":1})");

  engine::Json written;
  ToJson(written, r);
  EXPECT_TRUE(written.contains("etc_1"));
  // A booster that was never set is still written as 0, whereas etc_1 is left out once it is
  // empty.
  EXPECT_EQ(written["booster_10"], 0);
  r.etc_1.clear();
  engine::Json withoutExtras;
  ToJson(withoutExtras, r);
  EXPECT_FALSE(withoutExtras.contains("etc_1"));
}

}  // namespace
}  // namespace game
