/*
 * Drives the lobby's block-collect sequence from a pending number of blocks to the saved step,
 * count and coupon points. A case fills the server's step table with Steps, Return then sets the
 * player's progress and shows the lobby again, and RunSequence waits for the end before results
 * are read. The server table is one shared instance, so SetUp switches the event on and TearDown
 * switches it off and empties the steps for whatever runs next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "data/player/QBTimer.h"
#include "data/server/CollectTableRow.h"
#include "economy/shop/PopupShopCoin.h"
#include "economy/shop/ShopInstall.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/Screenshots.h"
#include "ui/lobby/LobbyFixture.h"

namespace game {
namespace {

// One number serves as both id and block_order, so a step's key in the table agrees with the index
// saved for the player.
PacketDataSpecCollect Step(int order, int goal, int count, int points) {
  PacketDataSpecCollect row;
  row.id = order;
  row.block_order = order;
  row.goal_type = goal;
  row.collect_count = count;
  row.reward_type = 30;
  row.reward_count = points;
  return row;
}

// The lobby shown after a level in which blocks were collected, with the collect event running.
class LobbyCollectTest : public test::LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    InstallShop();
    ServerDataTable& t = ServerDataTable::Instance();
    t.BLOCK_COLLECT_ONOFF = 1;
    t.BLOCK_COLLECT_DATE = 7;
    t.BLOCK_COLLECT_STARTTIME = engine::DateTime::Now().ToIsoString().substr(0, 10);
    Player().adtest_type = "b";
  }
  void TearDown() override {
    ServerDataTable& t = ServerDataTable::Instance();
    t.BLOCK_COLLECT_ONOFF = 0;
    t.BLOCK_COLLECT_STARTTIME.clear();
    t.m_dicTableCurrentCollectData.clear();
    LobbyFixture::TearDown();
  }
  void Steps(std::initializer_list<PacketDataSpecCollect> rows) {
    auto& table = ServerDataTable::Instance().m_dicTableCurrentCollectData;
    table.clear();
    for (const PacketDataSpecCollect& r : rows) table[r.block_order] = r;
  }
  // The lobby shown again with `collected` blocks of the last level pending over `saved` ones.
  void Return(int saved, int collected) {
    // SaveCollectCnt takes a change, not a total: with 3 already saved and 5 wanted, it is given
    // 2.
    Player().SaveCollectCnt(saved - Player().GetCollectCnt());
    Player().SaveCollectIdx(1);
    Player()._getCollectCnt = collected;
    ASSERT_TRUE(ShowLobbyAgain());
    // Waiting for the start matters: RunSequence waits for "not running" and would otherwise
    // return at once, before anything had been counted.
    ASSERT_TRUE(app->RunUntil([this] { return Lobby().IsCollectSequenceRunning(); }, 120));
  }
  bool RunSequence() {
    return app->RunUntil([this] { return !Lobby().IsCollectSequenceRunning(); }, 1800);
  }
};

TEST_F(LobbyCollectTest, LeftoversOfTheSameBlockFillTheNextStepAndOfAnotherAreDropped) {
  struct Case {
    std::initializer_list<PacketDataSpecCollect> steps;
    int saved, collected;
    int step, count, points;
  };
  // First row: 5 + 17 = 22 blocks; step 1 takes 10, step 2 takes 10, and 2 stay on step 3, for 5 +
  // 7 = 12 points. Second row: 13 blocks finish step 1, but the 3 left over are dropped because
  // step 2 has another goal type. Third row: 5 of 10, so nothing is finished.
  const Case cases[] = {
      {{Step(1, 0, 10, 5), Step(2, 0, 10, 7), Step(3, 0, 50, 9)}, 5, 17, 3, 2, 12},
      {{Step(1, 0, 10, 5), Step(2, 1, 10, 7)}, 5, 8, 2, 0, 5},
      {{Step(1, 0, 10, 5), Step(2, 0, 10, 7)}, 2, 3, 1, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.saved << " + " << c.collected);
    Steps(c.steps);
    // A change far below zero empties the points, which stop at 0, so cases do not add up.
    Player().SaveShopSalePoint(-1000);
    Return(c.saved, c.collected);
    EXPECT_FALSE(engine::EventSystem::Get().IsEnabled()) << "input is off for the sequence";
    ASSERT_TRUE(RunSequence());
    EXPECT_EQ(Player().GetCollectIdx(), c.step);
    EXPECT_EQ(Player().GetCollectCnt(), c.count);
    EXPECT_EQ(Player().GetShopSalePoint(), c.points);
    EXPECT_EQ(Player()._getCollectCnt, 0);
    EXPECT_TRUE(engine::EventSystem::Get().IsEnabled()) << "input back at the end";
    EXPECT_NE(Lobby()._controllerAlertPopup, nullptr);
  }
}

TEST_F(LobbyCollectTest, FullCouponPointsTakeNoMoreAndTheGaugeIsShown) {
  Steps({Step(1, 0, 10, 5), Step(2, 0, 10, 7)});
  Player().SaveShopSalePoint(100);
  // 8 + 4 = 12 finishes step 1, whose 5 points must then be refused.
  Return(8, 4);
  app->RunFrames(90);
  ASSERT_TRUE(Lobby()._collectUi->IsActive());
  std::filesystem::create_directories(::test::ScreenshotDir());
  const auto file = ::test::ScreenshotDir() / "lobby_collect_gauge.png";
  ASSERT_TRUE(app->SaveScreenshot(file.string()).Ok());
  EXPECT_GT(::test::DistinctColours(file, 5).value_or(0), 60u);
  ASSERT_TRUE(RunSequence());
  EXPECT_EQ(Player().GetShopSalePoint(), 100) << "no points added at 100";
  EXPECT_EQ(Player().GetCollectIdx(), 2);
  EXPECT_TRUE(engine::EventSystem::Get().IsEnabled());
}

TEST_F(LobbyCollectTest, PointsThatFillTheCouponShowTheShopPanel) {
  Steps({Step(1, 0, 10, 30), Step(2, 0, 10, 7)});
  // Starting at 80, the step's 30 points give 110: a reward that crosses 100 is kept whole and not
  // cut to 100.
  Player().SaveShopSalePoint(80 - Player().GetShopSalePoint());
  Return(9, 1);
  ASSERT_TRUE(RunSequence());
  EXPECT_EQ(Player().GetShopSalePoint(), 110);
  EXPECT_TRUE(Player().GetSaleCoupon()) << "the shop holds a coupon";
  EXPECT_EQ(Lobby()._shopPopup->_txtSalePoint->text, "110/100");
  EXPECT_EQ(Lobby()._shopPopup->_currentPoint, 30);
}

}  // namespace
}  // namespace game
