/*
 * Checks the state that analytics events share between sends: its starting values, what a level
 * start clears, how collect goals are summed, and how stored counters get into it. A level start
 * clears what belongs to one level and leaves streaks and session counts alone. Stored counters
 * are loaded on a frame after the event manager's instance has been asked for, so that test fills
 * the settings first, then asks, then steps.
 */
#include "services/analytics/AppEventTempBox.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/app/App.h"
#include "engine/time/WallClock.h"
#include "services/analytics/AppEventManager.h"

namespace game {
namespace {

TEST(AppEventTempBox, StartsWithItsConstructionValues) {
  const AppEventTempBox box;
  EXPECT_EQ(box.adAccessedBy, AppEventManager::AdAccessedBy::Etc);
  // The number is pinned next to the name, so an enumerator inserted before it is noticed.
  EXPECT_EQ(static_cast<int>(box.adAccessedBy), 37);
  EXPECT_EQ(static_cast<int>(box.askLifeAccessedBy), 4);
  EXPECT_EQ(box.coinProductType, AppEventManager::CoinPurchasedProductType::Regular_Coin_Pack);
  EXPECT_EQ(static_cast<int>(box.fbLoginWhere), 11);
  EXPECT_EQ(static_cast<int>(box.permissionAccessedBy), 9);
  EXPECT_EQ(box.remotePushAs, AppEventManager::SessionStartedAs::Relaunched);
  EXPECT_EQ(box.itemTypeUsedRightBefore, AppEventTempBox::BOOSTER_NONE);
  EXPECT_EQ(box.didClearLastPlayedLevel, -1);
  EXPECT_TRUE(box.firstSessionFailCheck);
  EXPECT_TRUE(box.listUsedBoosterOrder.empty());
}

TEST(AppEventTempBox, ALevelStartResetsOnlyTheLevelsFields) {
  AppEventTempBox box;
  // The fields get values other than their defaults, so a reset that skips one of them is visible
  // afterwards.
  box.IsPay = true;
  box.listUsedBoosterOrder = {0, AppEventTempBox::BOOSTER_MOVE5};
  box.totalCollectCount = 9;
  box.gameContinueCount = 2;
  box.NumOfItemsAlreadyUsedInLevel = 3;
  box.howManyMakeBlock2x2 = box.howManyMakeBlock3x3 = box.howManyMakeBlock4x1 = box.howManyMakeBlock5x1 = 1;
  box.GameUnMatchedMoveBlockCount = 4;
  box.UsedMoveCount = 12;
  box.GetTokenCountInLevel = 5;
  box.CompleteToGetToken = true;
  box.itemTypeUsedRightBefore = 2;
  box.sessionGamePlayCount = 6;
  box.countFailStreak = 2;
  box.coinCategory = AppEventManager::CoinCategory::PreBooster;
  // Kept for comparison, because the time-spent mark runs across levels and must not restart here.
  const engine::DateTime spendMark = box.dateTimeSpendStart;

  box.InitGamePlay();

  EXPECT_FALSE(box.IsPay) << "a purchase in one level is not the next one's";
  EXPECT_TRUE(box.listUsedBoosterOrder.empty());
  EXPECT_EQ(box.totalCollectCount + box.gameContinueCount + box.NumOfItemsAlreadyUsedInLevel, 0);
  EXPECT_EQ(box.howManyMakeBlock2x2 + box.howManyMakeBlock3x3 + box.howManyMakeBlock4x1 + box.howManyMakeBlock5x1, 0);
  EXPECT_EQ(box.GameUnMatchedMoveBlockCount + box.UsedMoveCount + box.GetTokenCountInLevel, 0);
  EXPECT_FALSE(box.CompleteToGetToken);
  EXPECT_EQ(box.itemTypeUsedRightBefore, AppEventTempBox::BOOSTER_NONE);
  // These three outlive a level: the session's play count, the fail streak and the last coin
  // category.
  EXPECT_EQ(box.sessionGamePlayCount, 6);
  EXPECT_EQ(box.countFailStreak, 2);
  EXPECT_EQ(box.coinCategory, AppEventManager::CoinCategory::PreBooster);
  EXPECT_EQ(box.dateTimeSpendStart, spendMark);
}

TEST(AppEventTempBox, TheTotalCollectCountIsTheSumOfTheGoals) {
  AppEventTempBox box;
  box.SetTotalCollectCount(std::array<int, 4>{10, 0, 5, 1});
  EXPECT_EQ(box.totalCollectCount, 16);
  // The sum replaces the old 16 and is not added to it, so an empty list gives 0.
  box.SetTotalCollectCount(std::array<int, 0>{});
  EXPECT_EQ(box.totalCollectCount, 0) << "a level with no goals";
}

TEST(AppEventTempBox, AnalyticsStartLoadsTheStoredCounters) {
  engine::AppConfig config = engine::AppConfig::Headless();
  // Keeps the settings in memory, so the counters set below don't reach the disk or other tests.
  config.memorySettings = true;
  engine::App app(config);
  engine::KeyValueStore& settings = app.Settings();
  settings.SetInt("FirstLevelFail", 1);
  settings.SetInt("CountFailStreak", 4);
  settings.SetInt("OCC_TokenCountSwitch", 1);
  settings.SetInt("OCC_MidRewardFailedCount", 2);
  AppEventManager::m_TempBox() = AppEventTempBox();

  // The call is made for its effect: the instance must exist before the frame in which the
  // counters are loaded.
  AppEventManager::Instance();
  app.Step();

  const AppEventTempBox& box = AppEventManager::m_TempBox();
  EXPECT_TRUE(box.IsFirstLevelFail);
  // This flag has no stored value here, so it stays false.
  EXPECT_FALSE(box.IsFirstLifeZero);
  EXPECT_EQ(box.countFailStreak, 4);
  EXPECT_TRUE(box.TokenCountSwitch);
  EXPECT_EQ(box.LevelCountForTokenTime, 1) << "its stored default";
  EXPECT_EQ(box.MidRewardFailedCount, 2);
  EXPECT_EQ(AppEventManager::Instance().startTimeAfterLogin,
            static_cast<std::int32_t>(engine::DateTime::UtcNow().UnixSeconds()));
  // The box is static, so the loaded counters are cleared before another test sees them.
  AppEventManager::m_TempBox() = AppEventTempBox();
}

}  // namespace
}  // namespace game
