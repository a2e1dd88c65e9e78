#include "services/analytics/AppEventManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <thread>

#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "engine/core/Runtime.h"
#include "services/analytics/FirebaseHandler.h"
#include "services/analytics/AppEventCommonParameters.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/Recorders.h"

namespace game {
namespace {

using test::RecordingAnalyticsSink;
using Coin = AppEventManager::CoinCategory;

std::string TextOf(const RecordingAnalyticsSink::Event& e, const std::string& name) {
  const AppEventParameter* p = e.Find(name);
  return p != nullptr && std::holds_alternative<std::string>(p->value) ? std::get<std::string>(p->value) : "?";
}

std::int64_t IntOf(const RecordingAnalyticsSink::Event& e, const std::string& name) {
  const AppEventParameter* p = e.Find(name);
  return p != nullptr && std::holds_alternative<std::int64_t>(p->value) ? std::get<std::int64_t>(p->value) : -999;
}

class AppEventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppEventManager::m_TempBox() = AppEventTempBox();
    test::StartAnalytics(rt, sink);
  }
  void TearDown() override {
    manager.SetSink(nullptr);
    AppEventManager::m_TempBox() = AppEventTempBox();
  }
  engine::Runtime rt;
  AppEventManager& manager = AppEventManager::Instance();
  std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();
};

TEST_F(AppEventManagerTest, AnEventReachesTheServiceWithItsParameters) {
  manager.SendAppEventCoinConsumed(30, 12, 100, 70, Coin::Move, "Move+ Pack : 5 Moves", 6);
  ASSERT_EQ(sink->Names(), (std::vector<std::string>{"COIN_CONSUMED_M"}));
  const auto& e = sink->events.front();
  EXPECT_EQ(e.parameters.size(), 20u);
  EXPECT_EQ(TextOf(e, "CATEGORY"), "Move+");
  EXPECT_EQ(TextOf(e, "SPECIFIC_TYPE"), "Move+ Pack : 5 Moves (6)");
  EXPECT_EQ(IntOf(e, "HOW_MANY_COINS"), 30);
  EXPECT_EQ(IntOf(e, "PLAYER_COIN_BALANCE_AFTER_EVENT"), 70);
  EXPECT_EQ(TextOf(e, "LEVEL_NUMBER"), "Lv12");
}

// The service's dependency check answers on a worker thread, as the platform's does.
TEST(AppEventManagerReadinessTest, BeforeTheServiceIsReadyEventsAreLostButTheirSideEffectsHappen) {
  engine::Runtime rt;
  AppEventManager::m_TempBox() = AppEventTempBox();
  auto sink = std::make_shared<RecordingAnalyticsSink>();
  sink->holdDependencyCheck = true;
  AppEventManager& manager = AppEventManager::Instance();
  manager.SetSink(sink);
  manager.SendAppEventCoinConsumed(30, -1, 100, 70, Coin::InGameItem, "Hammer", 1);
  rt.Step();
  ASSERT_TRUE(sink->pendingCheck) << "the starter asked for the dependency check";
  manager.SendAppEventInGameItemUsed(3, 50, 2, 0, 25, 20, {1, 2});
  manager.SendAppEventFirstTimeLevelFailed(3);
  EXPECT_TRUE(sink->events.empty());
  const AppEventTempBox& box = AppEventManager::m_TempBox();
  EXPECT_EQ(box.TotalSpentCoin, 30);
  EXPECT_EQ(box.TotalSpendInGameItemsCount, 1);
  EXPECT_EQ(box.NumOfItemsAlreadyUsedInLevel, 1);
  EXPECT_EQ(box.itemTypeUsedRightBefore, 0);
  EXPECT_TRUE(box.IsFirstLevelFail);
  EXPECT_EQ(PlayerStores::Current().Plain().GetInt("FirstLevelFail", 0), 1);

  std::thread worker([&] { sink->pendingCheck(IAnalyticsSink::DependencyStatus::Available); });
  worker.join();
  EXPECT_TRUE(FirebaseHandler::Instance().IsInitialized());
  EXPECT_EQ(sink->userId, PlayerDataManager::GetDeviceID()) << "configured before it was marked ready";
  rt.Step();
  manager.SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::Game_Continue, 0);
  ASSERT_EQ(sink->Names(), (std::vector<std::string>{"login", "REWARD_AD_WATCHING_COMPLETED_SIMPLE"}))
      << "nothing held back from before";
  EXPECT_EQ(TextOf(sink->events[1], "ACCESSED_BY"), "Game Continue");
  manager.SetSink(nullptr);
  PlayerStores::Current().Plain().Remove("FirstLevelFail");
  AppEventManager::m_TempBox() = AppEventTempBox();
}

TEST(AppEventManagerReadinessTest, AnUnavailableServiceNeverBecomesReady) {
  engine::Runtime rt;
  auto sink = std::make_shared<RecordingAnalyticsSink>();
  sink->answer = IAnalyticsSink::DependencyStatus::UnavailableOther;
  test::StartAnalytics(rt, sink);
  AppEventManager::Instance().SendAppEventAgeGateStart();
  EXPECT_TRUE(sink->events.empty());
  EXPECT_FALSE(FirebaseHandler::Instance().IsInitialized());
  AppEventManager::Instance().SetSink(nullptr);
}

TEST_F(AppEventManagerTest, TheItemUsedEventRemembersTheItemBeforeIt) {
  manager.SendAppEventInGameItemUsed(3, 50, 2, 0, 25, 20, {1, 2});
  manager.SendAppEventInGameItemUsed(3, 50, 4, 1, 25, 19, {1});
  ASSERT_EQ(sink->events.size(), 2u);
  EXPECT_EQ(TextOf(sink->events[0], "ITEM_TYPE_USED_RIGHT_BEFORE"), "NONE");
  EXPECT_EQ(IntOf(sink->events[0], "NUMBER_OF_ITEMS_ALREADY_USED"), 0);
  EXPECT_EQ(IntOf(sink->events[0], "LEVEL_OBJECTIVE_LEFT"), 3);
  EXPECT_EQ(TextOf(sink->events[1], "ITEM_TYPE"), "Candy Bomb");
  EXPECT_EQ(TextOf(sink->events[1], "ITEM_TYPE_USED_RIGHT_BEFORE"), "Hammer");
  EXPECT_EQ(IntOf(sink->events[1], "NUMBER_OF_ITEMS_ALREADY_USED"), 1);
}

TEST_F(AppEventManagerTest, EnumerationNamesAreSentAsTexts) {
  struct Row {
    const char* name;
    const char* sent;
  };
  const Row rows[] = {
      {"NULL", "N/A"},
      {"Auto_Popup__x__No_More_Lives", "Auto Popup : No More Lives"},
      {"Friend_Help__y__Normal", "Friend Help - Normal"},
      {"Free__z_5_Moves_for_First_Time_Failure", "Free +5 Moves for First Time Failure"},
      {"Purchased_with_Real_Money", "Purchased with Real Money"},
  };
  for (const Row& r : rows) EXPECT_EQ(AppEventManager::GetLogTypeString(r.name, 13), r.sent) << r.name;
  EXPECT_EQ(AppEventManager::GetLogTypeString("Auto_Popup__x__Cleared_Level_", 1), "Auto Popup : Cleared Level 0");
  EXPECT_EQ(AppEventManager::GetLevelPlayType(0), "N/A");
  EXPECT_EQ(AppEventManager::GetLevelPlayType(7), "Normal");
}

TEST_F(AppEventManagerTest, CommonParametersFollowThePlayersState) {
  using P = AppEventCommonParam::ParamType;
  using G = AppEventCommonParam::ParamTypeIncGID;
  AppEventCommonParameters::Facts f;
  f.nowLocal = engine::DateTime::FromLocal(2025, 5, 1, 9, 47, 0, 0);
  f.nowUtc = f.nowLocal;
  f.startTimeAfterLogin = static_cast<std::int32_t>(f.nowUtc.UnixSeconds() - 41);
  f.currentLevelNo = 45;
  f.levelLimit = 45;
  f.payCount = 3;
  f.payTotalDollar = 10;

  auto text = [&](P k) { return std::get<std::string>(AppEventCommonParameters::SetParamFireBase(k, f).value); };
  auto integer = [&](P k) { return std::get<std::int64_t>(AppEventCommonParameters::SetParamFireBase(k, f).value); };
  auto gidText = [&](G k, int gid) {
    return std::get<std::string>(AppEventCommonParameters::SetParamFireBaseIncGID(k, gid, f).value);
  };
  EXPECT_EQ(text(P::TIME_STAMP_TIME_IN_A_DAY), "09:30");
  EXPECT_EQ(integer(P::SESSION_TIME_IN_SECONDS), 50);
  EXPECT_EQ(integer(P::SESSION_TIME_IN_MINUTES), 0);
  EXPECT_EQ(text(P::PLAYER_LEVEL_HIGHEST_PLAYABLE), "Lv46") << "at the level limit the reach is one above";
  EXPECT_EQ(gidText(G::IS_FIRST_CLEAR, 45), "NO");
  EXPECT_EQ(gidText(G::STAGE_NUMBER, 3), "EP3_Lv3") << "the episode comes from the current level";
  EXPECT_FLOAT_EQ(static_cast<float>(std::get<double>(
                      AppEventCommonParameters::SetParamFireBase(P::PLAYER_AVERAGE_PRICE_PER_PURCHASE, f).value)),
                  3.3f);
  f.payCount = 0;
  EXPECT_EQ(integer(P::PLAYER_AVERAGE_PRICE_PER_PURCHASE), 0) << "no purchase: an integer 0, no division";
  EXPECT_EQ(AppEventCommonParameters::GetCoinNeedForWhatString(Coin::Halloween_Slot), "Halloween Slot");
  EXPECT_EQ(AppEventCommonParameters::GetCoinCategroyString(Coin::Halloween_Slot), "H_event");
  EXPECT_EQ(AppEventCommonParameters::GetBoosterName(8), "NONE");
  EXPECT_EQ(AppEventCommonParameters::GetBoosterName(7), "Pre Booster : 3X3block+2");
}

}  // namespace
}  // namespace game
