/*
 * Moves a fake wall clock through the year to check when the seasonal packs run, and opens the
 * Christmas pack to check its time left, its purchase and what follows an unbought close.
 * PeriodEventData works out the season from the installed clock, so the fixture installs its own
 * before each case and takes it out afterwards. Times are given as local dates and turned into
 * Unix seconds by LocalUnix, with the same offset the clock uses.
 */
#include <gtest/gtest.h>

#include "economy/shop/PeriodEventData.h"
#include "economy/shop/PopupPeriodEventPack.h"
#include "economy/shop/ShopFixture.h"
#include "engine/time/WallClock.h"

namespace game {
namespace {

using test::ShopTest;

// The windows are the device's local days: the clock stands nine hours east of UTC.
constexpr int OFFSET_MINUTES = 9 * 60;

// The offset turns local time into UTC: noon on 24 December here is 03:00 UTC. Taking the date as
// UTC would shift each season's edge by nine hours.
std::int64_t LocalUnix(int year, int month, int day, int hour, int minute, int second) {
  return engine::DateTime::FromLocal(year, month, day, hour, minute, second, OFFSET_MINUTES).UnixSeconds();
}

class PeriodEventTest : public ShopTest {
 protected:
  PeriodEventTest() { engine::WallClock::Install(&clock); }
  // Only the clock's address was installed, so it must be taken out before the member is
  // destroyed, which happens after this body.
  ~PeriodEventTest() override { engine::WallClock::Install(nullptr); }
  engine::FakeWallClock clock{LocalUnix(2026, 12, 24, 12, 0, 0), std::chrono::minutes(OFFSET_MINUTES)};
};

TEST_F(PeriodEventTest, TheSeasonsRunFromTheirFirstLocalDayToTheDayAfterTheirLast) {
  struct Case {
    int month, day, hour, minute, second;
    PeriodEvent season;
  };
  // A season includes its first midnight and excludes the midnight after its last day. Christmas
  // starts at 00:00 on 20 December, still runs at 23:59 on the 30th and is over at 00:00 on the
  // 31st; Valentine runs from 12 to 21 February in the same way.
  const Case cases[] = {{12, 19, 23, 59, 59, PeriodEvent::None},     {12, 20, 0, 0, 0, PeriodEvent::Christmas},
                        {12, 30, 23, 59, 0, PeriodEvent::Christmas}, {12, 31, 0, 0, 0, PeriodEvent::None},
                        {2, 12, 0, 0, 0, PeriodEvent::Valentine},    {2, 21, 23, 59, 59, PeriodEvent::Valentine},
                        {2, 22, 0, 0, 0, PeriodEvent::None},         {7, 1, 12, 0, 0, PeriodEvent::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << " " << c.hour << ":" << c.minute);
    clock.SetUnixSeconds(LocalUnix(2026, c.month, c.day, c.hour, c.minute, c.second));
    EXPECT_EQ(PeriodEventData::GetCurrentPeriodEvent(), c.season);
    // Being in season is not enough to open a popup: the check answers false for the Christmas and
    // Valentine rows too.
    EXPECT_FALSE(PeriodEventData::CheckAndOpenPopup());
  }
  EXPECT_EQ(PeriodEventData::GetPeriodEndDateTime(PeriodEvent::Christmas).UnixSeconds(),
            LocalUnix(2026, 12, 31, 0, 0, 0));
  // With no season the start is simply the present moment; the two can be equal because the fake
  // clock is not moved between the readings.
  EXPECT_EQ(PeriodEventData::GetPeriodStartDateTime(PeriodEvent::None), engine::DateTime::Now());
}

TEST_F(PeriodEventTest, AnUnboughtCloseOffersTheStarterPackFromLevelFifty) {
  for (const auto& [level, opens] : {std::pair{50, true}, std::pair{49, false}}) {
    SCOPED_TRACE(level);
    Player().CurrentLevelNo = level;
    auto* pack = dynamic_cast<PopupPeriodEventPack*>(Popups().Open(PopupType::PopupPeriodEventChristmasPack));
    ASSERT_NE(pack, nullptr);
    app.RunFrames(2);
    pack->OnEventClose();
    EXPECT_EQ(Popups().CurrentPopupType == PopupType::PopupStarterPack, opens);
    while (Popups().IsOpenPopupNow()) Popups().Close();
  }
}

TEST_F(PeriodEventTest, TheTimeLeftRunsToTheSeasonsEnd) {
  auto* pack = dynamic_cast<PopupPeriodEventPack*>(Popups().Open(PopupType::PopupPeriodEventChristmasPack));
  ASSERT_NE(pack, nullptr);
  app.RunFrames(2);
  // From noon on 24 December to the season's end at 00:00 on the 31st is six full days and twelve
  // hours.
  EXPECT_EQ(pack->TextRemainTime->text, "6d:12:00:00");
  EXPECT_EQ(pack->TextDiscount->text, "60% off");
  EXPECT_EQ(pack->TextCoin->text, "x300");
}

TEST_F(PeriodEventTest, APurchaseIsRecordedBeforeThePopupCloses) {
  StartStore();
  // Level 80 is above the limit of 50 from which an unbought close offers the starter pack, so its
  // absence at the end is due to the purchase and not to the level.
  Player().CurrentLevelNo = 80;
  auto* pack = dynamic_cast<PopupPeriodEventPack*>(Popups().Open(PopupType::PopupPeriodEventChristmasPack));
  ASSERT_NE(pack, nullptr);
  app.RunFrames(2);
  const int coins = Player().Coin();
  pack->OnPressButtonBuy();
  app.RunFrames(5);
  EXPECT_EQ(store->asked, (std::vector<int>{10}));
  EXPECT_TRUE(PlayerDataManager::Stores().Secure().GetBool("BuyPackageChristmas", false));
  EXPECT_TRUE(PeriodEventData::AlreadyBuyPeriodEventPack(PeriodEvent::Christmas));
  // Each season has its own record, so buying one pack leaves the other on offer.
  EXPECT_FALSE(PeriodEventData::AlreadyBuyPeriodEventPack(PeriodEvent::Valentine));
  EXPECT_EQ(PlayerDataManager::Stores().Plain().GetInt("P_Count", 0), 1);
  EXPECT_EQ(Player().Coin(), coins + 300);
  EXPECT_FALSE(Player().EnabledDoubleShopCoin) << "this pack never switches the double shop on";
  EXPECT_FALSE(Popups().IsOpendPopupObject(PopupType::PopupPeriodEventChristmasPack)) << "closed";
  EXPECT_FALSE(Popups().IsOpendPopupObject(PopupType::PopupStarterPack)) << "no starter pack for a payer";
}

}  // namespace
}  // namespace game
