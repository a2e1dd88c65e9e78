/*
 * Tests the daily spin wheel: which mode it opens in, what a spin costs and pays, when the result
 * is saved, and which popups follow its close. The mode is worked out from the day of the last
 * bonus, the pay count, the level and the ad option, so each test sets these before it opens the
 * popup. A press draws the slot and saves the prize at once; the turning wheel and the reward
 * popup merely show it afterwards. Since the slot is drawn at random, the tests read the selected
 * index and look the prize up in the table of the mode.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/player/QBTimer.h"
#include "economy/events/ControllerLobbyAlertPoup.h"
#include "economy/shop/OfferData.h"
#include "economy/shop/PopupDailySpinReward.h"
#include "economy/shop/ShopFixture.h"
#include "economy/shop/SpinWheel.h"
#include "economy/shop/StartPackData.h"
#include "engine/time/Random.h"
#include "engine/time/WallClock.h"
#include "engine/ui/UiImage.h"
#include "services/ads/AdNetworkManager.h"
#include "services/ads/SimulatedMediationSdk.h"
#include "services/analytics/AppEventCommonParameters.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/Recorders.h"
#include "ui/framework/PopupRewardItems.h"

namespace game {
namespace {

using test::ShopTest;
using Daily = PopupDailySpinReward;
using Mode = Daily::Mode;

class DailySpinTest : public ShopTest {
 protected:
  // Starts as a player who has never paid, at level 10, with the last bonus a day old, which gives
  // the free spin. Tests that need another mode change these values before they open the wheel.
  DailySpinTest() {
    ads.SetMediationSdk(sdk);
    ads.AdNetworkInit();
    app.RunFrames(5);
    NewDay();
    Player().PayCount = 0;
    Player().CurrentLevelNo = 10;
  }
  // The mode test ends with the ad option at 0, so it is put back here for the tests that follow
  // in the same process.
  ~DailySpinTest() override {
    ads.SetMediationSdk(nullptr);
    ServerDataTable::Instance().AD_REWARD_SPIN_ONOFF = 1;
  }
  engine::FakeWallClock& clock() { return *app.FakeClock(); }
  void NewDay() { Player().lastRecvDailyBonusDateTime = engine::DateTime::Now().AddDays(-1); }
  void Today() { Player().SetDailyBonusReceived(); }
  // A never-paying player on the ad level, the free spin of the day taken.
  void AdPlayer() {
    Today();
    Player().CurrentLevelNo = ServerDataTable::Instance().AD_REWARD_LEVEL;
  }
  // The spin settings are overwritten after the popup's first frames, and the short duration keeps
  // the wait for a result small.
  Daily& Open() {
    auto* daily = dynamic_cast<Daily*>(Popups().Open(PopupType::PopupEventDailySpinReward));
    EXPECT_NE(daily, nullptr);
    app.RunFrames(2);
    daily->duration = 0.5f;
    daily->numOfRotation = 2;
    return *daily;
  }
  // The button is disabled when a spin starts and enabled again at its result, so the spin must
  // already be running; otherwise the wait ends at once. The two extra frames let the reward popup
  // come up.
  void RunToResult(Daily& daily) {
    app.RunUntil([&] { return daily.enableButton; }, 900);
    app.RunFrames(2);
  }
  // Seconds left of the wait between two video spins, 0 when none is running.
  int Left() { return static_cast<int>(QBTimer::Instance().GetSpendTime(Daily::AD_TIMER_SLOT)); }
  std::shared_ptr<SimulatedMediationSdk> sdk = std::make_shared<SimulatedMediationSdk>();
  AdNetworkManager& ads = AdNetworkManager::Instance();
};

// The new day comes first and gives a free spin even to a player with three purchases. After that
// a payer gets the coin wheel, and a non-payer gets the ad wheel from level 200 on: 199 is still
// Coin, 200 is Ad, and 200 with the option at 0 is Coin again.
TEST_F(DailySpinTest, TheModeFollowsTheDayThePayCountTheLevelAndTheOption) {
  struct Case {
    bool newDay;
    int payCount, level, option;
    Mode mode;
    const Daily::Table* table;
  };
  const Case cases[] = {
      {true, 3, 500, 1, Mode::Free, &Daily::itemDataFree},     {false, 1, 500, 1, Mode::Coin, &Daily::itemDataPremium},
      {false, 0, 199, 1, Mode::Coin, &Daily::itemDataPremium}, {false, 0, 200, 1, Mode::Ad, &Daily::itemDataAd},
      {false, 0, 200, 0, Mode::Coin, &Daily::itemDataPremium},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.payCount) + "/" + std::to_string(c.level) + "/" + std::to_string(c.option));
    if (c.newDay)
      NewDay();
    else
      Today();
    Player().PayCount = c.payCount;
    Player().CurrentLevelNo = c.level;
    ServerDataTable::Instance().AD_REWARD_SPIN_ONOFF = c.option;
    EXPECT_EQ(Daily::CurrentMode(), c.mode);
    // The addresses are compared, so this checks that the very table of the mode is used and not
    // one with equal contents.
    EXPECT_EQ(&Daily::itemData(), c.table);
    Daily& daily = Open();
    EXPECT_EQ(daily.buttonFreeSpin->IsActive(), c.mode == Mode::Free);
    EXPECT_EQ(daily.buttonAdSpin->IsActive(), c.mode == Mode::Ad);
    EXPECT_EQ(daily.buttonCoinSpin->IsActive(), c.mode == Mode::Coin);
    EXPECT_EQ(daily.buttonClose->IsActive(), c.mode != Mode::Free) << "no leaving before the free spin";
    // The coin wheel has a board of its own, sprite 1; the free and the ad wheel share sprite 0.
    EXPECT_EQ(daily.imageBoard->sprite, daily.spriteBoards[c.mode == Mode::Coin ? 1 : 0]);
    EXPECT_EQ(daily.textSlots[0]->text, "x " + std::to_string((*c.table)[0].rewardCount));
    EXPECT_EQ(daily.textCoinSpin->text, "x 5");
    Popups().Close();
    app.RunFrames(2);
  }
  // The weights of the ad table add up to 986 and not to a round number. Changing one slot without
  // balancing it elsewhere fails here.
  int sum = 0;
  for (const auto& slot : Daily::itemDataAd) sum += slot.prob;
  EXPECT_EQ(sum, 986);
}

TEST_F(DailySpinTest, TheFreeSpinIsSavedWhenItStartsAndShownAtItsEnd) {
  ASSERT_TRUE(Player().SetCoin(40));
  Daily& daily = Open();
  // Copied before the press, because the prize is added to the live counts during it.
  const auto boosters = Player().BoosterCount;
  daily.OnPressSpin();
  ASSERT_FALSE(daily.enableButton);
  const int slot = daily.selectedRewardItemDataIndex;
  const auto& prize = Daily::itemDataFree[static_cast<std::size_t>(slot)];
  // Saved at the press: a game closed now keeps the prize and the day's bonus.
  if (prize.rewardIndex == ServerItemIndex::Coin) {
    EXPECT_EQ(Player().Coin(), 40 + prize.rewardCount);
    EXPECT_TRUE(UIManager::holdOnUpdateCoin) << "the counter waits for the reward popup";
  } else {
    const auto kind = ServerDataTable::GetBoosterTypeFromServerItemIndex(static_cast<int>(prize.rewardIndex));
    EXPECT_EQ(Player().BoosterCount[static_cast<std::size_t>(kind)],
              boosters[static_cast<std::size_t>(kind)] + prize.rewardCount);
  }
  EXPECT_FALSE(AppEventCommonParameters::IsDifferentDay(Player().lastRecvDailyBonusDateTime));
  EXPECT_NE(PlayerDataManager::Stores().Secure().GetText("LastDailyBonus", ""), "");
  app.RunFrames(20);
  // The saved bonus has already moved CurrentMode on to Coin, so the popup must keep the mode its
  // spin began with. Slot 0 still reads x 30 from the free table and turns to x 100, the premium
  // table's count, after the reward popup is closed.
  EXPECT_TRUE(daily.buttonFreeSpin->IsActive()) << "the wheel shows the spin's own mode until its result";
  EXPECT_FALSE(daily.buttonClose->IsActive());
  EXPECT_EQ(daily.textSlots[0]->text, "x 30");
  RunToResult(daily);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupRewardItems);
  auto* reward = dynamic_cast<PopupRewardItems*>(Popups().CurrentPopup.Get());
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->ObjButtonRewardVideoAD->IsActive(), Daily::OffersDouble(true, slot));
  Popups().Close();
  app.RunFrames(2);
  EXPECT_TRUE(daily.buttonCoinSpin->IsActive()) << "the day's free spin is over";
  EXPECT_TRUE(daily.buttonClose->IsActive());
  EXPECT_EQ(daily.textSlots[0]->text, "x 100");
}

// The spin is saved at its start, yet its collected event tells the balance before the prize and
// the days since the bonus before this one, as at the result of a spin saved at its end.
TEST_F(DailySpinTest, TheCollectedEventTellsTheStateBeforeTheSpin) {
  auto sink = std::make_shared<test::RecordingAnalyticsSink>();
  test::StartAnalytics(app.GetRuntime(), sink);
  Player().lastRecvDailyBonusDateTime = engine::DateTime::Now().AddDays(-3);
  ASSERT_TRUE(Player().SetCoin(40));
  Daily& daily = Open();
  daily.OnPressSpin();
  RunToResult(daily);
  const test::RecordingAnalyticsSink::Event* collected = nullptr;
  for (const auto& e : sink->events) {
    if (e.name == "DAILY_SPIN_COLLECTED") collected = &e;
  }
  // The sink is taken out before the ASSERTs, since a failing ASSERT leaves the test at once and
  // would keep it installed. The local shared pointer keeps the events alive, so the pointer to
  // the found event stays valid.
  AppEventManager::Instance().SetSink(nullptr);
  ASSERT_NE(collected, nullptr);
  const auto* days = collected->Find("DAYS_SINCE_LAST_BONUS_COLLECTED");
  const auto* before = collected->Find("PLAYER_COIN_BALANCE_BEFORE_EVENT");
  ASSERT_NE(days, nullptr);
  ASSERT_NE(before, nullptr);
  // By now the bonus date is today and the balance may include the prize. The 3 and the 40
  // therefore have to be kept from before the spin was saved.
  EXPECT_EQ(std::get<std::int64_t>(days->value), 3);
  EXPECT_EQ(std::get<std::int64_t>(before->value), 40);
  // The event counts slots from 1, so slot 0 is reported as 1.
  EXPECT_EQ(std::get<std::int64_t>(collected->Find("REWARD_INDEX")->value), daily.selectedRewardItemDataIndex + 1);
}

TEST_F(DailySpinTest, TheDoubleButtonIsOfferedByDayAndSlot) {
  // The free spin of the day offers the doubling video on slots 3, 4 and 6, any other spin on slot
  // 4 alone.
  for (int slot = 0; slot < Daily::MaxItem; ++slot) {
    EXPECT_EQ(Daily::OffersDouble(true, slot), slot == 3 || slot == 4 || slot == 6) << slot;
    EXPECT_EQ(Daily::OffersDouble(false, slot), slot == 4) << slot;
  }
}

TEST_F(DailySpinTest, ACoinSpinCostsFiveAndTooFewCoinsOpenTheShop) {
  Today();
  Player().PayCount = 1;
  // One coin short of the price of five. The press must leave the balance alone and open another
  // popup instead of spinning.
  ASSERT_TRUE(Player().SetCoin(4));
  Daily& daily = Open();
  daily.OnPressSpin();
  app.RunFrames(2);
  EXPECT_EQ(Player().Coin(), 4);
  EXPECT_TRUE(daily.enableButton) << "no spin";
  EXPECT_EQ(AppEventManager::m_TempBox().coinCategory, AppEventManager::CoinCategory::DailySpin);
  EXPECT_EQ(AppEventManager::m_TempBox().adAccessedBy, AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup);
  EXPECT_NE(Popups().CurrentPopupType, PopupType::PopupEventDailySpinReward) << "the coin-shop chain opened";
  Popups().CloseAllPopup();
  app.RunFrames(2);
  ASSERT_TRUE(Player().SetCoin(5));
  Daily& again = Open();
  again.OnPressSpin();
  const int slot = again.selectedRewardItemDataIndex;
  const auto& prize = Daily::itemDataPremium[static_cast<std::size_t>(slot)];
  // The five coins are spent and the prize is saved in the same press: 5 - 5 = 0, plus the count
  // if the slot pays coins.
  EXPECT_EQ(Player().Coin(), prize.rewardIndex == ServerItemIndex::Coin ? prize.rewardCount : 0);
  RunToResult(again);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupRewardItems);
}

TEST_F(DailySpinTest, AVideoSpinStartsAFourHourWaitAndAnEarlyCloseStartsNothing) {
  AdPlayer();
  // The first video ends without a reward, so it must neither start the wheel nor begin the wait
  // nor pay coins.
  sdk->rewardedPlay = SimulatedMediationSdk::RewardedPlay::CloseEarly;
  Daily& daily = Open();
  ASSERT_TRUE(daily.buttonAdSpin->IsActive());
  const int coins = Player().Coin();
  daily.OnPressSpin();
  app.RunFrames(60);
  EXPECT_TRUE(daily.enableButton) << "a video closed early spins nothing";
  EXPECT_EQ(Left(), 0);
  EXPECT_EQ(Player().Coin(), coins);

  sdk->rewardedPlay = SimulatedMediationSdk::RewardedPlay::RewardThenClose;
  daily.OnPressSpin();
  app.RunUntil([&] { return !daily.enableButton; }, 300);
  ASSERT_FALSE(daily.enableButton);
  EXPECT_TRUE(daily.spinByAd);
  // Four hours are 14400 seconds. The bound of 14390 leaves room for the time that passes while
  // the frames run.
  EXPECT_GT(Left(), 14390) << "the wait is saved with the prize";
  const auto& prize = Daily::itemDataAd[static_cast<std::size_t>(daily.selectedRewardItemDataIndex)];
  // There is no booster branch as in the free spin, so this holds only while the slots of the ad
  // table pay coins.
  EXPECT_EQ(Player().Coin(), coins + prize.rewardCount);
  RunToResult(daily);
  Popups().Close();
  app.RunFrames(2);
  ASSERT_TRUE(daily.objAdTimer->IsActive());
  const int shownAt = Left();
  EXPECT_EQ(daily.textAdTimer->text, QBTimer::GetReplaceTime3(shownAt));
  // The formatter drops nothing: 14399 = 3 * 3600 + 59 * 60 + 59.
  EXPECT_EQ(QBTimer::GetReplaceTime3(14399), "03:59:59");

  // Within the wait a press does nothing.
  const int shown = sdk->rewardedShown;
  daily.OnPressSpin();
  app.RunFrames(10);
  EXPECT_EQ(sdk->rewardedShown, shown);
  EXPECT_TRUE(daily.enableButton);

  // Right after it, a second video spin starts a new wait of four hours.
  clock().AdvanceSeconds(Left() + 1);
  app.RunFrames(2);
  EXPECT_FALSE(daily.objAdTimer->IsActive());
  daily.OnPressSpin();
  app.RunUntil([&] { return !daily.enableButton; }, 300);
  EXPECT_GT(Left(), 14390);
  RunToResult(daily);
}

TEST_F(DailySpinTest, APopupClosedMidSpinKeepsThePrizeAndOpensInTheNextMode) {
  ASSERT_TRUE(Player().SetCoin(0));
  const auto boosters = Player().BoosterCount;
  {
    Daily& daily = Open();
    daily.OnPressSpin();
    app.RunFrames(30);
    Popups().CloseAllPopup();
    // The wheel is gone by now. The long run gives a late result the time to open a reward popup,
    // which the check for no popup would catch.
    app.RunFrames(600);
  }
  // The prize may be coins or boosters, so both are added up. The coins started at 0, which makes
  // the balance itself the gain.
  const int gained = Player().Coin() + [&] {
    int n = 0;
    for (std::size_t k = 0; k < boosters.size(); ++k) n += Player().BoosterCount[k] - boosters[k];
    return n;
  }();
  EXPECT_GT(gained, 0) << "the prize was saved at the start";
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupNone) << "no result of a destroyed wheel";
  Daily& again = Open();
  EXPECT_EQ(Daily::CurrentMode(), Mode::Coin);
  EXPECT_TRUE(again.buttonCoinSpin->IsActive());
  EXPECT_TRUE(again.enableButton);
}

TEST_F(DailySpinTest, ClosingQueuesTheStarterPackOrTheOfferAndTheEventAlerts) {
  Today();
  Player().CurrentLevelNo = 60;
  ServerDataTable::Instance().StarterPackDurationTime = 60;
  ServerDataTable::Instance().StarterPackNextTime = 1440;
  // The stored opening time is removed before Init, so the pack starts with no window opened yet.
  PlayerDataManager::Stores().Plain().Remove(StartPackData::OPEN_STARTPACK_UTCTIME);
  Player().GetData<StartPackData>()->Init();
  // A streak of 5 with the special offer switched on would qualify for the offer too, so this also
  // checks that the starter pack goes first.
  Player().lastLevelStreakFailCount = 5;
  ServerDataTable::Instance().SpecialOfferView = true;
  Daily& daily = Open();
  daily.OnEventClose();
  // Read before the closed popup goes at the frame's end.
  EXPECT_NE(daily.controllerAlertPopup, nullptr) << "the event alerts come behind";
  app.RunFrames(2);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupStarterPack) << "its window opened on the close";
  Popups().CloseAllPopup();
  app.RunFrames(2);

  // The starter pack's window over: the offer after a streak of more than three failures.
  ServerDataTable::Instance().StarterPackDurationTime = 0;
  ServerDataTable::Instance().StarterPackNextTime = -1;
  PlayerDataManager::Stores().Plain().Remove(StartPackData::OPEN_STARTPACK_UTCTIME);
  Player().GetData<StartPackData>()->Init();
  Player().GetData<StartPackData>()->FirstOpen();
  Player().lastPlayedLevel = 40;
  // The pair sits on both sides of the limit: three failures in a row bring no offer, four bring
  // it.
  for (const auto& [streak, offer] :
       {std::pair{3, PopupType::PopupNone}, std::pair{4, PopupType::PopupSpecialOffer_2}}) {
    SCOPED_TRACE(streak);
    Player().lastLevelStreakFailCount = streak;
    Open().OnEventClose();
    app.RunFrames(2);
    EXPECT_EQ(Popups().IsOpenPopupNow() ? Popups().CurrentPopupType : PopupType::PopupNone, offer);
    Popups().CloseAllPopup();
    app.RunFrames(2);
  }
  // The server table is shared by the tests, so the offer and the starter pack are switched off
  // again.
  ServerDataTable::Instance().SpecialOfferView = false;
  ServerDataTable::Instance().StarterPackDurationTime = 0;
  ServerDataTable::Instance().StarterPackNextTime = -1;
}

}  // namespace
}  // namespace game
