/*
 * Tests the limited-time starter pack from its time window to the purchase. StartPackData decides
 * by the wall clock whether the window is open and keeps the opening time and the bought flag in
 * the plain store; PopupStarterPack shows the variant and the countdown, buys, and closes when
 * time runs out. The tests set the window's lengths with Options, start it with FirstOpen, and
 * move a fake clock to reach the moments of interest. Options comes before FirstOpen throughout,
 * and the store is started wherever a purchase is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/shop/PopupStarterPack.h"
#include "economy/shop/ShopFixture.h"
#include "economy/shop/StartPackData.h"
#include "engine/time/WallClock.h"

namespace game {
namespace {

using test::ShopTest;

// Runs each test on a fake clock. The clock member is built before the constructor body installs
// it, and the destructor body uninstalls it before the member is destroyed, so the global pointer
// is valid for the whole test.
class StarterPackTest : public ShopTest {
 protected:
  StarterPackTest() { engine::WallClock::Install(&clock); }
  ~StarterPackTest() override {
    engine::WallClock::Install(nullptr);
    // The server table is a singleton that outlives the fixture, so the window options are put
    // back for the tests that follow.
    ServerDataTable::Instance().StarterPackDurationTime = 0;
    ServerDataTable::Instance().StarterPackNextTime = -1;
  }
  std::shared_ptr<StartPackData> Pack() { return Player().GetData<StartPackData>(); }
  void Options(int duration, int next) {
    ServerDataTable::Instance().StarterPackDurationTime = duration;
    ServerDataTable::Instance().StarterPackNextTime = next;
  }
  // A popup of another type, or none, is reported by the check but still dereferenced on return,
  // so callers must first make sure that the pack can open.
  PopupStarterPack& OpenPack() {
    auto* pack = dynamic_cast<PopupStarterPack*>(Popups().Open(PopupType::PopupStarterPack));
    EXPECT_NE(pack, nullptr);
    app.RunFrames(2);
    return *pack;
  }
  engine::FakeWallClock clock{1'780'000'000};
};

// With 60 and 1440 the window covers minutes 0 up to but not including 60, then pauses for 1440.
// Minute 1500 still belongs to the pause, and at 1500.1 the pack counts as never opened again. A
// next time of -1 means that it does not reopen, and a length of 0 shuts it at the moment of
// opening.
TEST_F(StarterPackTest, TheWindowOpensRunsItsLengthPausesAndMayReopen) {
  struct Case {
    int duration, next;
    double minutesAfterOpen;
    bool open, firstOpen;
  };
  // Minutes after FirstOpen; -1 is never opened.
  const Case cases[] = {
      {60, 1440, -1, true, true},   {60, 1440, 0, true, false},     {60, 1440, 59.9, true, false},
      {60, 1440, 60, false, false}, {60, 1440, 1500, false, false}, {60, 1440, 1500.1, true, true},
      {0, -1, -1, true, true},      {0, -1, 0, false, false},       {0, -1, 100000, false, false},
  };
  ASSERT_NE(Pack(), nullptr) << "the player data makes the starter pack's window";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.duration << "/" << c.next << " at " << c.minutesAfterOpen);
    Options(c.duration, c.next);
    // The opening time saved by the previous case is removed, so Init starts from a pack that was
    // never opened.
    PlayerDataManager::Stores().Plain().Remove(StartPackData::OPEN_STARTPACK_UTCTIME);
    StartPackData pack;
    pack.Init();
    if (c.minutesAfterOpen >= 0) {
      pack.FirstOpen();
      clock.AdvanceSeconds(c.minutesAfterOpen * 60);
    }
    EXPECT_EQ(pack.IsOpenStartPackTime(), c.open);
    EXPECT_EQ(pack.IsFirstOpen(), c.firstOpen);
    // The clock goes back by the same amount, so each case starts from the same moment.
    if (c.minutesAfterOpen >= 0) clock.AdvanceSeconds(-c.minutesAfterOpen * 60);
  }
}

TEST_F(StarterPackTest, TheOpenTimeAndTheBoughtFlagSurviveARestart) {
  Options(60, 1440);
  StartPackData pack;
  pack.Init();
  pack.FirstOpen();
  clock.AdvanceSeconds(600);
  StartPackData again;
  again.Init();
  EXPECT_EQ(again.OpenTime, pack.OpenTime);
  // 600 of the window's 3600 seconds have passed, which leaves 3000; a second object reads this
  // from the store and shares nothing else with the first.
  EXPECT_NEAR(again.RemainTime, 3000, 1);
  // Clear marks the pack as bought, and the next object sees the flag only because it was saved.
  pack.Clear();
  StartPackData bought;
  bought.Init();
  EXPECT_EQ(bought.IsBuy, 1);
  // The general form of an older save is read; text that is no time counts as never opened.
  PlayerDataManager::Stores().Plain().SetText(StartPackData::OPEN_STARTPACK_UTCTIME, "not a time");
  StartPackData unreadable;
  unreadable.Init();
  EXPECT_TRUE(unreadable.IsFirstOpen());
}

TEST_F(StarterPackTest, TheLevelChoosesTheVariantAndTheProduct) {
  StartStore();
  Options(60, 1440);
  Pack()->FirstOpen();
  struct Case {
    int level, variant, product;
  };
  // The levels sit on both sides of each border: 160 and 161 part variants 0 and 1, 300 and 301
  // part variants 1 and 2. Only variant 2 changes the product, from 5 to 21, while the price shown
  // stays that of product 5.
  for (const Case c : {Case{160, 0, 5}, Case{161, 1, 5}, Case{300, 1, 5}, Case{301, 2, 21}}) {
    SCOPED_TRACE(c.level);
    Player().CurrentLevelNo = c.level;
    PopupStarterPack& pack = OpenPack();
    EXPECT_EQ(pack.variant, c.variant);
    EXPECT_EQ(pack.CurrentStoreProductType, c.product);
    for (int v = 0; v < PopupStarterPack::VARIANTS; ++v) {
      EXPECT_EQ(pack.ObjStarterPackType[static_cast<std::size_t>(v)]->IsActive(), v == c.variant);
    }
    EXPECT_EQ(pack.TextSalePrice->text, "$ 2.99") << "product 5's price in every variant";
    EXPECT_EQ(pack.TextOldPrice->text, "$ 5.99");
    pack.DeleteCheckTime();
    Popups().Close();
  }
}

TEST_F(StarterPackTest, APackOpenedOutsideItsWindowClosesAtOnce) {
  // The Ref turns null when the popup is destroyed, so the closing can be checked without touching
  // a dead pointer.
  engine::Ref<PopupStarterPack> pack(dynamic_cast<PopupStarterPack*>(Popups().Open(PopupType::PopupStarterPack)));
  ASSERT_NE(pack.Get(), nullptr);
  Seconds(0.3f);
  EXPECT_EQ(pack.Get(), nullptr);
}

TEST_F(StarterPackTest, TheCountdownShowsTheDaysHoursAndClosesAtZero) {
  // Whole days are left out of the text: 25 hours are a day and one hour, and only the hour shows.
  // Fractions of a second are cut off, so 3661.5 reads as one hour, one minute and one second.
  EXPECT_EQ(PopupStarterPack::RemainText(25 * 3600.0), "01:00:00");
  EXPECT_EQ(PopupStarterPack::RemainText(3661.5), "01:01:01");
  Options(60, 1440);
  Pack()->FirstOpen();
  PopupStarterPack& pack = OpenPack();
  app.RunFrames(10);
  // Running frames does not move the fake clock, so the full hour is still shown.
  EXPECT_EQ(pack.TextRemainTime->text, "01:00:00");
  clock.AdvanceSeconds(3600);
  Seconds(0.5f);
  EXPECT_FALSE(Popups().IsOpenPopupNow()) << "the window is over";
}

TEST_F(StarterPackTest, AtZeroWithAPurchasePendingItStaysOpenUntilTheAnswerIsHandled) {
  StartStore();
  Options(60, 1440);
  Pack()->FirstOpen();
  // The scripted outcome must be queued before the buy button is pressed, since that purchase
  // takes it. It stays unanswered until ApproveHeld, which lets the window run out in between.
  store->local->script.push_back({LocalStore::Outcome::NeverAnswer, 1});
  PopupStarterPack& pack = OpenPack();
  pack.OnPressButtonBuy();
  app.RunFrames(3);
  clock.AdvanceSeconds(3600);
  Seconds(1);
  ASSERT_EQ(Popups().CurrentPopupType, PopupType::PopupStarterPack) << "its purchase waits for the answer";
  store->local->ApproveHeld();
  app.RunUntil([&] { return !Popups().IsOpenPopupNow(); }, 900);
  EXPECT_FALSE(Popups().IsOpenPopupNow());
  EXPECT_EQ(Player().PayCount, 1);
}

TEST_F(StarterPackTest, APurchaseGrantsThePackAndKeepsTheDoubleShopOverARestart) {
  StartStore();
  Options(60, 1440);
  Pack()->FirstOpen();
  PopupStarterPack& pack = OpenPack();
  const int coins = Player().Coin();
  const auto hammers = Player().BoosterCount[static_cast<std::size_t>(BoosterType::Hammer)];
  pack.OnPressButtonBuy();
  app.RunUntil([&] { return !Popups().IsOpenPopupNow(); }, 900);
  EXPECT_EQ(Player().Coin(), coins + 20);
  EXPECT_EQ(Player().BoosterCount[static_cast<std::size_t>(BoosterType::Hammer)], hammers + 1);
  EXPECT_EQ(Player().PayCount, 1);
  EXPECT_EQ(Pack()->IsBuy, 1);
  EXPECT_TRUE(Player().EnabledDoubleShopCoin);
  // Reading the store directly shows that the flag is already saved, so a later start can find it,
  // without actually restarting here.
  EXPECT_EQ(PlayerDataManager::Stores().Plain().GetInt("P_DoubleShop", 0), 1) << "saved when it was switched on";
  EXPECT_EQ(PlayerDataManager::Stores().Plain().GetInt(StartPackData::OPEN_STARTPACK_BUYABLED, 0), 1);
}

TEST_F(StarterPackTest, ACloseAfterACancelSendsTheClickedStep) {
  StartStore();
  Options(60, 1440);
  Pack()->FirstOpen();
  auto sink = std::make_shared<test::RecordingAnalyticsSink>();
  test::StartAnalytics(app.GetRuntime(), sink);
  store->local->script.push_back({LocalStore::Outcome::Cancel, 1});
  PopupStarterPack& pack = OpenPack();
  pack.OnPressButtonBuy();
  app.RunFrames(3);
  // Events sent by the purchase and its cancel are thrown away, so the list compared below holds
  // just what closing sends.
  sink->events.clear();
  pack.OnEventClose();
  ASSERT_EQ(sink->Names(), (std::vector<std::string>{"PURCHASE_FUNNEL_CONVERSION_RATE_M_1"}));
  EXPECT_EQ(sink->events[0].Find("PURCHASE_STEP_REACHED")->value,
            AppEventParameter::Value(std::string("2. ClickedPurchaseButton")));
  // The event manager outlives the test, so the recording sink is detached from it.
  AppEventManager::Instance().SetSink(nullptr);
}

TEST_F(StarterPackTest, TheCoinShopEntryOffersTheLivePackThenOpensTheShop) {
  StartStore();
  Options(60, 1440);
  Pack()->FirstOpen();
  PopupManager::Instance().OpenPopupShopCoin();
  ASSERT_EQ(Popups().CurrentPopupType, PopupType::PopupStarterPack);
  app.RunFrames(2);
  // OnEventClose is the path that leads on to the coin shop, so the test uses it here; the coin
  // shop itself is closed through the popup manager.
  dynamic_cast<PopupStarterPack*>(Popups().CurrentPopup.Get())->OnEventClose();
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupShopCoin);
  Popups().Close();
  Pack()->Clear();
  PopupManager::Instance().OpenPopupShopCoin();
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupShopCoin) << "a bought pack is offered no more";
}

}  // namespace
}  // namespace game
