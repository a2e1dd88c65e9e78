/*
 * Checks the seasonal spin wheel from its calendar to its purchases, with a fake clock choosing
 * the season and a seeded random engine making draws repeatable. Tests set the clock, the yearly
 * flag and the coins before opening the popup, since the wheel and the pack are chosen from them.
 * A spin is paid at the press, turns over many frames and then sets the discounted price that a
 * buy uses. A player short of coins is led to the season's booster packs or the coin shop instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "data/player/PlayerStores.h"
#include "economy/shop/PopupSeasonSpinEventNormal.h"
#include "economy/shop/SeasonSpinEventData.h"
#include "economy/shop/ShopFixture.h"
#include "economy/shop/SpinWheel.h"
#include "engine/input/Input.h"
#include "engine/time/DateTime.h"
#include "engine/time/Random.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "services/analytics/AppEventTempBox.h"

namespace game {
namespace {

using test::ShopTest;
using Event = SeasonSpinEventData::SeasonSpinEvent;
using Wheel = PopupSeasonSpinEventNormal;

// Nine hours east of UTC: a window read in UTC would open and close nine hours early.
constexpr int OFFSET = 540;

// Starts each test at noon on 22 December 2026, local time, inside the Christmas window that
// Open() uses by default. The base fixture has already booted the app by then, so its clock is
// there to set.
class SeasonSpinTest : public ShopTest {
 protected:
  SeasonSpinTest() {
    clock().SetUtcOffset(std::chrono::minutes(OFFSET));
    At(2026, 12, 22, 12, 0);
  }
  ~SeasonSpinTest() override { clock().SetUtcOffset(std::chrono::minutes(0)); }

  engine::FakeWallClock& clock() { return *app.FakeClock(); }
  void At(int year, int month, int day, int hour, int minute) {
    // The date is read as local time and stored as UTC seconds: midnight on 27 November here is
    // 15:00 UTC on the 26th.
    clock().SetUnixSeconds(engine::DateTime::FromLocal(year, month, day, hour, minute, 0, OFFSET).UnixSeconds());
  }
  void SetSpun(const std::string& name, bool spun) {
    // The key ends in the year on the clock, such as Christmas2026, so a flag belongs to the year
    // that is current when this is called.
    PlayerStores::Current().Secure().SetBool(PopupSeasonSpinEventBase::SpinFlagKey(name), spun);
  }
  void SetCoins(int coins) { ASSERT_TRUE(Player().SetCoin(coins)); }
  Wheel& Open(PopupType type = PopupType::PopupSeansonSpinEventChristmas) {
    auto* wheel = dynamic_cast<Wheel*>(Popups().Open(type));
    EXPECT_NE(wheel, nullptr);
    app.RunFrames(2);
    // A short stop keeps the tests quick; the turn itself is the same.
    wheel->duration = 0.5f;
    wheel->numOfRotation = 2;
    return *wheel;
  }
  // Presses spin and runs until the result shows.
  void Spin(Wheel& wheel) {
    // The press itself turns enableButton off, so the wait below cannot end before the wheel has
    // turned. At 60 frames a second, 600 frames cap it at ten seconds.
    wheel.OnPressSpin();
    app.RunUntil([&] { return wheel.enableButton; }, 600);
  }
  static std::vector<int> Weights(const std::vector<PopupSeasonSpinEventBase::SpinItemData>& wheel) {
    std::vector<int> w;
    for (const auto& s : wheel) w.push_back(s.prob);
    return w;
  }
};

TEST_F(SeasonSpinTest, TheCalendarRunsOnTheLocalClock) {
  struct Case {
    int month, day, hour, minute;
    Event event;
    PopupType popup;
  };
  // The rows pair the last minute outside or inside a window with the midnight that follows. The
  // end is exclusive: Christmas covers the 21st to the 29th and is over at 00:00 on the 30th.
  const Case cases[] = {
      {11, 26, 23, 59, Event::None, PopupType::PopupNone},
      {11, 27, 0, 0, Event::BlackFriday, PopupType::PopupSeansonSpinEventBlackFriday},
      {12, 4, 23, 59, Event::BlackFriday, PopupType::PopupSeansonSpinEventBlackFriday},
      {12, 5, 0, 0, Event::None, PopupType::PopupNone},
      {12, 20, 23, 59, Event::None, PopupType::PopupNone},
      {12, 21, 0, 0, Event::Christmas, PopupType::PopupSeansonSpinEventChristmas},
      {12, 29, 23, 59, Event::Christmas, PopupType::PopupSeansonSpinEventChristmas},
      {12, 30, 0, 0, Event::None, PopupType::PopupNone},
      {2, 11, 23, 59, Event::None, PopupType::PopupNone},
      {2, 12, 0, 0, Event::Valentine, PopupType::PopupSeansonSpinEventValentine},
      {2, 21, 23, 59, Event::Valentine, PopupType::PopupSeansonSpinEventValentine},
      {2, 22, 0, 0, Event::None, PopupType::PopupNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day) + " " + std::to_string(c.hour));
    At(2027, c.month, c.day, c.hour, c.minute);
    EXPECT_EQ(SeasonSpinEventData::GetCurrentEvent(), c.event);
    EXPECT_EQ(SeasonSpinEventData::GetCurrentEventPopupType(), c.popup);
  }
  At(2027, 12, 25, 8, 0);
  EXPECT_EQ(SeasonSpinEventData::GetPeriodStartDateTime(Event::Christmas),
            engine::DateTime::FromLocal(2027, 12, 21, 0, 0, 0, OFFSET));
  EXPECT_EQ(SeasonSpinEventData::GetPeriodEndDateTime(Event::Christmas),
            engine::DateTime::FromLocal(2027, 12, 30, 0, 0, 0, OFFSET));
  // Values without a window give the current time for both ends. The comparison is exact because
  // the fake clock stands still between the two calls.
  for (Event e : {Event::None, Event::Max}) {
    EXPECT_EQ(SeasonSpinEventData::GetPeriodStartDateTime(e), engine::DateTime::Now());
    EXPECT_EQ(SeasonSpinEventData::GetPeriodEndDateTime(e), engine::DateTime::Now());
  }
}

// The popup can be opened by type even when no event is running. The period end is then the
// current time, so the countdown has nothing left to show.
TEST_F(SeasonSpinTest, OutsideEveryWindowAnOpenWheelCountsDownToNow) {
  At(2027, 1, 10, 12, 0);
  Wheel& wheel = Open();
  app.RunFrames(2);
  EXPECT_EQ(wheel.textRemainTime->text, "00:00");
  EXPECT_TRUE(wheel.objRemainTime->IsActive()) << "no time is left";
}

TEST_F(SeasonSpinTest, TheRemainingTimeShowsOnlyInTheLastDay) {
  // The window ends at 00:00 on the 30th, so the rows start with 25 hours, 24 hours and 1 hour
  // left. The label shows from the 24-hour mark on.
  for (const auto& [day, hour, shown] : {std::tuple{28, 23, false}, std::tuple{29, 0, true}, std::tuple{29, 23, true}}) {
    SCOPED_TRACE(day * 100 + hour);
    At(2026, 12, day, hour, 0);
    Wheel& wheel = Open();
    EXPECT_EQ(wheel.objRemainTime->IsActive(), shown);
    Popups().Close();
    app.RunFrames(2);
  }
}

TEST_F(SeasonSpinTest, TheWeightedPickTakesTheFirstSegmentWhoseTotalExceedsTheDraw) {
  const std::vector<int> first = Weights(Wheel::FirstWheel());
  struct Case {
    int r, segment;
  };
  // Running totals of the weights are 5000, 9000 and 9500, then 10000 at segment 6. A total has to
  // be strictly greater than the draw, so 4999 stays on segment 0 and 5000 moves to segment 1. A
  // draw of 9500 passes over segments 3 to 5, whose zero weights leave the total at 9500.
  for (const Case c : {Case{0, 0}, Case{4999, 0}, Case{5000, 1}, Case{8999, 1}, Case{9000, 2}, Case{9499, 2},
                       Case{9500, 6}, Case{9999, 6}}) {
    EXPECT_EQ(SpinWheel::PickSegment(first, c.r), c.segment) << c.r;
  }
  // With a sum of 10000 the last running total exceeds any draw up to 9999, so such a draw always
  // finds a segment.
  for (const auto& wheel : {Wheel::FirstWheel(), Wheel::Under50Wheel(), Wheel::Over50Wheel()}) {
    int sum = 0;
    for (const auto& s : wheel) sum += s.prob;
    EXPECT_EQ(sum, 10000);
  }
  std::set<int> seen;
  // The fixed seed makes the result repeatable. The rarest segments weigh 500 in 10000, about 100
  // hits in 2000 draws, so a missing one means the pick is wrong rather than unlucky.
  engine::Random::Engine().Seed(7);
  for (int i = 0; i < 2000; ++i) seen.insert(SpinWheel::DrawSegment(first));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 6})) << "segments of weight 0 are never picked";
}

TEST_F(SeasonSpinTest, TheWheelAndThePackFollowTheYearlyFlagAndTheCoins) {
  SetSpun("Christmas", false);
  // 200 coins would select the over-50 wheel if the flag were set; the first spin of the year
  // takes precedence over the balance.
  SetCoins(200);
  {
    Wheel& wheel = Open();
    EXPECT_EQ(Weights(wheel.spinItemData), Weights(Wheel::FirstWheel())) << "the year's first spin";
    EXPECT_EQ(wheel.spinRewardItemData.rewardCoin, 3);
    EXPECT_EQ(wheel.saleItemPackCoinPrice, 5);
    EXPECT_EQ(wheel.textSegments[0]->text, "100% off");
    EXPECT_EQ(wheel.textRewardCoin->text, "x3");
    // The whole row is hidden through the text's parent, so the activity is read there and not on
    // the text.
    EXPECT_FALSE(wheel.textRewardItems[0]->GetEntity().Parent()->IsActive()) << "no hammer in the first pack";
    EXPECT_EQ(wheel.textRewardItems[4]->text, "x1");
    // Without this check a missing sprite on both sides would compare as equal below.
    ASSERT_NE(wheel.imageRewardItems[4]->sprite, nullptr);
    EXPECT_EQ(wheel.imageRewardItems[4]->sprite,
              UIManager::Instance().GetServerRewardItemTypeSprite(ServerItemIndex::PreBoosterPlusMove));
    EXPECT_TRUE(wheel.buttonFreeSpin->IsActive());
    EXPECT_FALSE(wheel.buttonCoinSpin->IsActive());
    EXPECT_FALSE(wheel.buttonClose->IsActive());
    EXPECT_FALSE(wheel.objDiscount->IsActive());
    EXPECT_FALSE(wheel.objTicket->IsActive());
    Popups().Close();
    app.RunFrames(2);
  }
  SetSpun("Christmas", true);
  struct Case {
    int coins;
    const std::vector<PopupSeasonSpinEventBase::SpinItemData>* wheel;
    int pack;
  };
  // The pack index is the coins divided by 5, rounded down and capped at 10: 4 gives 0, 49 gives
  // 9, and both 55 and 900 give 10. The wheel changes separately, at 50 coins.
  for (const Case& c :
       {Case{0, &Wheel::Under50Wheel(), 0}, Case{4, &Wheel::Under50Wheel(), 0}, Case{5, &Wheel::Under50Wheel(), 1},
        Case{49, &Wheel::Under50Wheel(), 9}, Case{50, &Wheel::Over50Wheel(), 10}, Case{55, &Wheel::Over50Wheel(), 10},
        Case{900, &Wheel::Over50Wheel(), 10}}) {
    SCOPED_TRACE(c.coins);
    SetCoins(c.coins);
    Wheel& wheel = Open();
    EXPECT_EQ(Weights(wheel.spinItemData), Weights(*c.wheel));
    EXPECT_EQ(wheel.rewardItemIndex, c.pack);
    // Before a spin the sale price is the pack's own, with no discount applied.
    EXPECT_EQ(wheel.saleItemPackCoinPrice, Wheel::Packs()[static_cast<std::size_t>(c.pack)].saleCoin);
    Popups().Close();
    app.RunFrames(2);
  }
}

TEST_F(SeasonSpinTest, DiscountedPricesRoundDown) {
  for (const auto& pack : Wheel::Packs()) {
    for (const auto& segment : Wheel::Over50Wheel()) {
      // Multiplying before dividing matters in integers: 5 * 30 / 100 is 150 / 100, which gives 1,
      // whereas 30 / 100 on its own would already be 0.
      EXPECT_EQ(PopupSeasonSpinEventBase::DiscountedPrice(pack.saleCoin, segment.discount),
                pack.saleCoin * (100 - segment.discount) / 100);
    }
  }
  EXPECT_EQ(PopupSeasonSpinEventBase::DiscountedPrice(5, 100), 0);
  EXPECT_EQ(PopupSeasonSpinEventBase::DiscountedPrice(5, 70), 1);
}

TEST_F(SeasonSpinTest, SpinsCostNothingThenOneToFiveCoinsAndStopOnTheirSegment) {
  SetSpun("Christmas", true);
  SetCoins(100);
  Wheel& wheel = Open();
  // Indexed by the spins already made in this opening, with the last price repeating. The seven
  // spins cost 20 coins together, so the 100 set above do not run out.
  const int costs[] = {0, 1, 2, 3, 4, 5, 5};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const int before = Player().Coin();
    wheel.OnPressSpin();
    EXPECT_EQ(Player().Coin(), before - costs[i]) << "paid at the press";
    EXPECT_FALSE(wheel.enableButton);
    EXPECT_FALSE(wheel.buttonClose->IsActive());
    EXPECT_TRUE(wheel.DisableBackKey);
    app.RunUntil([&] { return wheel.enableButton; }, 600);
    ASSERT_TRUE(wheel.enableButton);
    const int segment = wheel.selectedRewardItemDataIndex;
    const engine::Quat rest = wheel.spinner->wheel->LocalRotation();
    // Each of the eight segments spans 45 degrees, so segment 2 comes to rest at 90.
    const engine::Quat expected = engine::Quat::Euler({0, 0, static_cast<float>(segment) * 45.0f});
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::fabs(engine::Quat::Dot(rest, expected)), 1.0f, 1e-4f) << "segment " << segment;
    const int discount = wheel.spinItemData[static_cast<std::size_t>(segment)].discount;
    // The discount is taken from the pack's full sale price, not from the price left by the
    // previous spin, so repeated spins do not add their discounts up.
    EXPECT_EQ(wheel.saleItemPackCoinPrice,
              PopupSeasonSpinEventBase::DiscountedPrice(wheel.spinRewardItemData.saleCoin, discount));
    EXPECT_EQ(wheel.textSalePrice->text, std::to_string(wheel.saleItemPackCoinPrice));
    EXPECT_EQ(wheel.textTicket->text, std::to_string(discount) + "% off");
    EXPECT_TRUE(wheel.objTicket->IsActive());
    EXPECT_TRUE(wheel.objDiscount->IsActive());
    EXPECT_TRUE(wheel.buttonCoinSpin->IsActive());
    EXPECT_FALSE(wheel.buttonFreeSpin->IsActive());
    EXPECT_TRUE(wheel.buttonClose->IsActive());
    EXPECT_FALSE(wheel.DisableBackKey);
    EXPECT_EQ(wheel.retryCount, i + 1);
    // The button already shows the next spin's cost: x1 after the free one. The minimum keeps the
    // index on the last entry after the seventh spin.
    EXPECT_EQ(wheel.textCoinSpin->text, "x" + std::to_string(costs[std::min(i + 1, 6)]));
  }
  // The eighth spin costs 5, so 4 coins is one short.
  SetCoins(4);
  wheel.OnPressSpin();
  // Read before the chain's first popup starts: a pack clears the category when it opens.
  EXPECT_EQ(AppEventManager::m_TempBox().coinCategory, AppEventManager::CoinCategory::SeasonSpinEvent);
  app.RunFrames(2);
  EXPECT_EQ(Player().Coin(), 4) << "too few coins: nothing is spent";
  EXPECT_TRUE(wheel.enableButton);
  EXPECT_NE(Popups().CurrentPopupType, PopupType::PopupSeansonSpinEventChristmas) << "the coin-shop chain opened";
}

TEST_F(SeasonSpinTest, TheYearsFirstFreeSpinSetsTheFlagAndAFullDiscountBuysForNothing) {
  SetSpun("Christmas", false);
  SetCoins(0);
  // A seed whose next draw lands on the full discount.
  std::uint64_t seed = 1;
  // Tries seeds until the first draw gives segment 0, which carries the 100% discount on this
  // wheel.
  for (;; ++seed) {
    engine::Random::Engine().Seed(seed);
    if (SpinWheel::DrawSegment(Weights(Wheel::FirstWheel())) == 0) break;
  }
  Wheel& wheel = Open();
  // The search used up the draw, and opening the popup could use others, so the engine is seeded
  // again right before the spin. The ASSERT below stops the test if the spin draws differently.
  engine::Random::Engine().Seed(seed);
  Spin(wheel);
  ASSERT_EQ(wheel.selectedRewardItemDataIndex, 0);
  EXPECT_TRUE(wheel.SpunThisYear());
  // The flag is also put among the values synced to the server, under the same key as the local
  // one.
  EXPECT_EQ(Player().dicSyncToServerEtc[PopupSeasonSpinEventBase::SpinFlagKey("Christmas")], 1);
  EXPECT_EQ(PopupSeasonSpinEventBase::SpinFlagKey("Christmas"), "Christmas2026");
  EXPECT_EQ(wheel.saleItemPackCoinPrice, 0);
  const int plusMoves = Player().BoosterCount[static_cast<std::size_t>(BoosterType::PrePlusMove)];
  engine::Ref<Wheel> ref(&wheel);
  wheel.OnPressBuyItem();
  // The balance was 0 and the price is 0, so the 3 coins are the pack's whole content and nothing
  // was taken.
  EXPECT_EQ(Player().Coin(), 3) << "the pack's coins, for nothing";
  EXPECT_EQ(Player().BoosterCount[static_cast<std::size_t>(BoosterType::PrePlusMove)], plusMoves + 1);
  app.RunUntil([&] { return ref.Get() == nullptr; }, 600);
  EXPECT_EQ(ref.Get(), nullptr) << "the popup closes after the coin effect";
}

TEST_F(SeasonSpinTest, ABuySetsTheFlagWithoutASpin) {
  SetSpun("Valentine", false);
  At(2027, 2, 14, 10, 0);
  SetCoins(20);
  Wheel& wheel = Open(PopupType::PopupSeansonSpinEventValentine);
  wheel.OnPressBuyItem();
  // No spin was made, so the first pack costs its undiscounted 5 coins and gives 3 back: 20
  // becomes 18.
  EXPECT_EQ(Player().Coin(), 20 - 5 + 3);
  EXPECT_TRUE(PlayerStores::Current().Secure().GetBool("Valentine2027", false));
}

TEST_F(SeasonSpinTest, ShortOfCoinsTheSeasonsPacksComeBeforeTheShop) {
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  struct Case {
    int bought1, bought2;
    PopupType opened;
  };
  // Each row marks one more pack as bought: pack 1 is offered first, then pack 2, and the coin
  // shop opens directly once both are owned.
  for (const Case& c : {Case{0, 0, PopupType::PopupBoosterChristmasPack1},
                        Case{1, 0, PopupType::PopupBoosterChristmasPack2}, Case{1, 1, PopupType::PopupShopCoin}}) {
    SCOPED_TRACE(static_cast<int>(c.opened));
    plain.SetInt("BuyBoosterV2ChristmasPack_1", c.bought1);
    plain.SetInt("BuyBoosterV2ChristmasPack_2", c.bought2);
    // With no coins and no spin to lower the price, the press on buy cannot be paid and has to
    // start the chain.
    SetCoins(0);
    SetSpun("Christmas", true);
    Wheel& wheel = Open();
    wheel.OnPressBuyItem();
    app.RunFrames(2);
    EXPECT_EQ(Popups().CurrentPopupType, c.opened);
    if (c.opened != PopupType::PopupShopCoin) {
      // The pack's close opens the coin shop, for the season's spending.
      Popups().CurrentPopup->OnEventClose();
      app.RunFrames(2);
      EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupShopCoin);
    }
    // Read at the coin shop in all three rows. An opening pack clears the category, so this also
    // shows that closing the pack sets it again.
    EXPECT_EQ(AppEventManager::m_TempBox().coinCategory, AppEventManager::CoinCategory::SeasonSpinEvent);
    Popups().CloseAllPopup();
    app.RunFrames(2);
  }
  // Black Friday has no packs: the shop at once.
  At(2026, 11, 30, 10, 0);
  SetCoins(0);
  Open(PopupType::PopupSeansonSpinEventBlackFriday).OnPressBuyItem();
  app.RunFrames(2);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupShopCoin);
}

TEST_F(SeasonSpinTest, TheCoinShopEntriesOfferTheSeasonsPacksOverItsWheel) {
  StartStore();
  // Pack 1 stays unbought for the whole test, so the different results below come from the popup
  // underneath and not from what the player owns.
  PlayerStores::Current().Plain().SetInt("BuyBoosterV2ChristmasPack_1", 0);
  Open();
  Popups().OpenPopupShopCoin();
  app.RunFrames(2);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupBoosterChristmasPack1);
  Popups().CloseAllPopup();
  app.RunFrames(2);
  // Over any other popup the chain goes on to the shop.
  Popups().Open(PopupType::PopupCommonInfo);
  Popups().OpenPopupShopCoin();
  app.RunFrames(2);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupShopCoin);
}

TEST_F(SeasonSpinTest, TheBackKeyWaitsWhileTheWheelTurns) {
  Wheel& wheel = Open();
  wheel.OnPressSpin();
  // The turn lasts 0.5 seconds, 30 frames, so the back key at frame 10 and the check at frame 15
  // both fall inside it.
  app.RunFrames(10);
  app.Input()->Back();
  app.RunFrames(5);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupSeansonSpinEventChristmas);
  app.RunUntil([&] { return wheel.enableButton; }, 600);
  app.Input()->Back();
  app.RunFrames(30);
  EXPECT_NE(Popups().CurrentPopupType, PopupType::PopupSeansonSpinEventChristmas) << "the back key closes it again";
}

TEST_F(SeasonSpinTest, AWheelClosedWhileTurningGrantsNothing) {
  SetSpun("Christmas", false);
  Wheel& wheel = Open();
  wheel.OnPressSpin();
  // 20 of the turn's 30 frames, so the popup is closed before the result is reached.
  app.RunFrames(20);
  Popups().CloseAllPopup();
  // Runs far past the time when the turn would have ended, so a result still arriving from the
  // closed popup would show up in the flag.
  app.RunFrames(600);
  EXPECT_FALSE(PlayerStores::Current().Secure().GetBool(PopupSeasonSpinEventBase::SpinFlagKey("Christmas"), false));
  Wheel& again = Open();
  EXPECT_TRUE(again.buttonFreeSpin->IsActive()) << "a new opening starts with its free spin";
  // The same spin left to finish does set the flag, so the flag depends on the end of the turn and
  // not on the press.
  Spin(again);
  EXPECT_TRUE(again.SpunThisYear());
}

}  // namespace
}  // namespace game
