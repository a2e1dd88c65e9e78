/*
 * Checks the countdown timers, which keep an end date as text in the player's store and give the
 * seconds left against a clock the tests move by hand. The slot and prize shop tests write an end,
 * through the timer or straight into the store, and read it back after moving the clock or its UTC
 * offset. The sale window and block collect tests fill the server table instead. There the order
 * of calls matters, because CheckBlockCollect both tells whether a cycle runs and moves a finished
 * cycle on, so one call can change what the next one returns.
 */
#include "data/player/QBTimer.h"

#include <gtest/gtest.h>

#include <string>

#include "data/player/PlayerDataFixture.h"
#include "data/player/StoredDate.h"
#include "data/server/ServerDataTable.h"
#include "engine/time/DateTime.h"

namespace game {
namespace {

using test_support::PlayerDataFixture;

constexpr std::int64_t DAY = 86400;

class QBTimerSlots : public PlayerDataFixture {
 protected:
  QBTimer& timer() { return QBTimer::Instance(); }
};

TEST_F(QBTimerSlots, ASlotNeverSetIsReadyAndCountsDownOnceSet) {
  EXPECT_EQ(timer().GetSpendTime(QBTimer::SLOT_DAILY_SPIN_AD), 0);
  EXPECT_EQ(timer().GetShopTime(QBTimer::SLOT_DAILY_SPIN_AD), StoredDate::ToText(StoredDate::Now()));
  timer().SaveSecondTime(QBTimer::SLOT_DAILY_SPIN_AD, 14400);
  EXPECT_EQ(timer().GetSpendTime(QBTimer::SLOT_DAILY_SPIN_AD), 14400);
  EXPECT_EQ(Plain().GetText("Ad1", ""), "2025-01-01T04:00:00+00:00");
  // 14400 - 14399.5 leaves half a second, which reads as 0. The 10 seconds after it put the end
  // 9.5 seconds back, and the result goes below zero instead of stopping there.
  Clock().AdvanceSeconds(14399.5);
  EXPECT_EQ(timer().GetSpendTime(QBTimer::SLOT_DAILY_SPIN_AD), 0) << "whole seconds, truncated";
  Clock().AdvanceSeconds(10);
  EXPECT_LT(timer().GetSpendTime(QBTimer::SLOT_DAILY_SPIN_AD), 0);
  EXPECT_EQ(timer().GetSpendTime(QBTimer::SLOT_DAILY_SPIN_AD, true), 0) << "the lab family is apart";
}

struct ExtensionCase {
  const char* name;
  std::int64_t leftBefore;  // seconds left on the slot; 0 or less: run out that long ago
  std::int64_t added;
  // The added time counts from the later of the stored end and now: -DAY with 4 hours added gives
  // 4 hours, while 1 with 600 added gives 601.
  std::int64_t leftAfter;
};

TEST_F(QBTimerSlots, TimeBoughtWhileASlotRunsAddsUpAndARunOutSlotStartsFromNow) {
  const ExtensionCase cases[] = {
      {"ad-free pack with 10 days left", 10 * DAY, 30 * DAY, 40 * DAY},
      {"run out a day ago", -DAY, 4 * 3600, 4 * 3600},
      {"running out this second", 0, 600, 600},
      {"one second left", 1, 600, 601},
  };
  for (const ExtensionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Goes straight into the store under the slot's key, which replaces the end left by the row
    // before and lets a negative leftBefore put it in the past.
    Plain().SetText("Ad100", StoredDate::ToText(StoredDate::Now().AddSeconds(static_cast<double>(c.leftBefore))));
    timer().SaveSecondTime(QBTimer::SLOT_NO_ADS_PACK, c.added);
    EXPECT_EQ(timer().GetSpendTime(QBTimer::SLOT_NO_ADS_PACK), c.leftAfter);
  }
  Plain().Remove("ShopTime_lab3");
  // From an unset slot, 2 days and then 1 day add up to 3 days, so the second call extends the
  // first end rather than replacing it.
  timer().SaveDayTime(3, 2, true);
  timer().SaveDayTime(3, 1, true);
  EXPECT_EQ(timer().GetSpendTime(3, true), 3 * DAY);
}

TEST_F(QBTimerSlots, AStoredEndSurvivesATimeZoneChangeAndTheOlderFormReads) {
  Clock().SetUtcOffset(std::chrono::minutes(9 * 60));
  timer().SaveSecondTime(QBTimer::SLOT_COIN_SHOP_AD, 14400);
  EXPECT_EQ(Plain().GetText("Ad2", ""), "2025-01-01T13:00:00+09:00");
  // The text carries its own +09:00, so a device now at -05:00 still finds the same moment, 14400
  // seconds ahead.
  Clock().SetUtcOffset(std::chrono::minutes(-5 * 60));
  EXPECT_EQ(timer().GetSpendTime(QBTimer::SLOT_COIN_SHOP_AD), 14400);

  // Older saves wrote the general form in the device's offset.
  Clock().SetUtcOffset(std::chrono::minutes(0));
  Plain().SetText("Ad2", "1/1/2025 2:00:00 AM");
  EXPECT_EQ(timer().GetSpendTime(QBTimer::SLOT_COIN_SHOP_AD), 7200);
  Plain().SetText("Ad2", "01.01.2025 02:00:00");
  EXPECT_EQ(timer().GetSpendTime(QBTimer::SLOT_COIN_SHOP_AD), 0) << "an unreadable end counts as never set";
  timer().SaveSecondTime(QBTimer::SLOT_COIN_SHOP_AD, 60);
  EXPECT_EQ(timer().GetSpendTime(QBTimer::SLOT_COIN_SHOP_AD), 60);
}

TEST_F(QBTimerSlots, ThePrizeShopEndCanBeMovedEarlier) {
  EXPECT_EQ(timer().GetPrizeShopSpendTime(), 0);
  timer().SavePrizeShopDayTime(1);
  // The argument is in minutes: 30 takes 1800 seconds off the day just saved.
  timer().minusTimer(30);
  EXPECT_EQ(timer().GetPrizeShopSpendTime(), DAY - 1800);
  // Unlike the slots, this end is replaced and not extended: with almost a day left, saving 90
  // seconds leaves 90.
  timer().SavePrizeShopSecondTime(90);
  EXPECT_EQ(timer().GetPrizeShopSpendTime(), 90);
  EXPECT_EQ(timer().GetPrizeShopTime(), "2025-01-01T00:01:30+00:00");
}

TEST_F(QBTimerSlots, TheSaleWindowNeedsItsSwitchAndTwoReadableEnds) {
  ServerDataTable& table = ServerDataTable::Instance();
  table.LIVE_OPS_PROGRESS_STARTDATETIME = "2024-12-31T00:00:00+00:00";
  table.LIVE_OPS_PROGRESS_ENDDATETIME = "1/2/2025 12:00:00 PM";
  EXPECT_FALSE(timer().CheckSaleTime());
  table.LIVE_OPS_ONOFF = 1;
  EXPECT_TRUE(timer().CheckSaleTime());
  EXPECT_EQ(timer().GetSpendSaleTime(), DAY + DAY / 2);
  Clock().AdvanceSeconds(static_cast<double>(DAY + DAY / 2));
  EXPECT_FALSE(timer().CheckSaleTime()) << "the end is not part of the window";
  table.LIVE_OPS_PROGRESS_ENDDATETIME = "soon";
  EXPECT_FALSE(timer().CheckSaleTime());
  EXPECT_EQ(timer().GetSpendSaleTime(), 0);
}

TEST(QBTimerText, CountdownTexts) {
  // Hours show only when they are not zero, even after a day part: 86460 is 1 day and 1 minute and
  // gives 1D:01:00, while 90061 is 1 day, 1 hour, 1 minute and 1 second and gives all four parts.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "00:00"},          {-5, "00:00"},          {59, "00:59"},
      {61, "01:01"},         {3600, "01:00:00"},     {3661, "01:01:01"},
      {86400, "1D:00:00"},   {86460, "1D:01:00"},    {90061, "1D:01:01:01"},
      {12 * DAY, "12D:00:00"}, {2592000, "30D:00:00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(QBTimer::GetReplaceTime3(seconds), text) << seconds;
}

// The server's first cycle starts on 1 May and runs 7 days, then pauses 3.
class BlockCollectCycle : public PlayerDataFixture {
 protected:
  // clockUnix is set ahead of the base SetUp so that the fixture starts at noon on 5 May, inside
  // the first cycle.
  void SetUp() override {
    clockUnix = At(5, 5);
    PlayerDataFixture::SetUp();
    ServerDataTable& table = ServerDataTable::Instance();
    table.BLOCK_COLLECT_ONOFF = 1;
    table.BLOCK_COLLECT_STARTTIME = "2025-05-01";
    table.BLOCK_COLLECT_DATE = 7;
    table.BLOCK_COLLECT_NEXT_DATE = 3;
    table.m_dicTableCollectData = {{1, {1, 1, 0, 0, 10, 1, 50}}, {2, {2, 1, 1, 0, 20, 1, 80}}};
    player->adtest_type = "b";
  }
  static std::int64_t At(int month, int day, int hour = 12) {
    return engine::DateTime::FromLocal(2025, month, day, hour, 0, 0, 0).UnixSeconds();
  }
  void GoTo(int month, int day, int hour = 12) { Clock().SetUnixSeconds(At(month, day, hour)); }
  QBTimer& timer() { return QBTimer::Instance(); }
};

TEST_F(BlockCollectCycle, CyclesFollowOneAnotherOnTheServersGrid) {
  EXPECT_TRUE(timer().CheckBlockCollect());
  EXPECT_EQ(timer().GetSpendBlockTime(), 3 * DAY - DAY / 2) << "until 8 May, midnight";

  player->SaveCollectCnt(6);
  player->SaveCollectIdx(2);
  GoTo(5, 9);
  EXPECT_FALSE(timer().CheckBlockCollect()) << "the pause between cycles";
  // The check above has already moved the finished cycle on: 1 May plus 7 days running and 3 of
  // pause gives 11 May, and the collected count is cleared with it.
  EXPECT_EQ(StoredDate::Parse(Plain().GetText("CollectStartDate", ""))->UnixSeconds(), At(5, 11, 0));
  EXPECT_EQ(timer().GetEventTime(), 2);
  EXPECT_EQ(player->GetCollectCnt(), 0);
  EXPECT_EQ(player->GetCollectOrder(), 1) << "the next cycle shows the next order";
  ASSERT_NE(ServerDataTable::Instance().GetTableSpecCollect(1), nullptr);
  EXPECT_EQ(ServerDataTable::Instance().GetTableSpecCollect(1)->id, 2);
  EXPECT_EQ(timer().GetSpendNextBlockTime(), 2 * DAY - DAY / 2);

  GoTo(5, 10);
  EXPECT_FALSE(timer().CheckBlockCollect());
  EXPECT_EQ(timer().GetEventTime(), 2) << "a cycle not yet begun is not skipped";
  GoTo(5, 11, 0);
  EXPECT_TRUE(timer().CheckBlockCollect());

  // Away for three cycles: each check after the end moves one cycle on.
  GoTo(6, 20);
  EXPECT_FALSE(timer().CheckBlockCollect());
  EXPECT_EQ(StoredDate::Parse(timer().GetStartTime())->UnixSeconds(), At(5, 21, 0));
  EXPECT_EQ(player->GetCollectOrder(), 0) << "after the last event type the order wraps";
  // The start moves from 21 May to 31 May, 10 June and 20 June, one step per call. The call that
  // reaches 20 June still returns false, so it takes one more check to see the running cycle.
  EXPECT_FALSE(timer().CheckBlockCollect());
  EXPECT_FALSE(timer().CheckBlockCollect());
  EXPECT_FALSE(timer().CheckBlockCollect());
  EXPECT_TRUE(timer().CheckBlockCollect());
  EXPECT_EQ(timer().GetEventTime(), 6);
}

TEST_F(BlockCollectCycle, TheEventNeverRunsForGroupAOrWithoutItsOptions) {
  player->adtest_type = "a";
  EXPECT_FALSE(timer().CheckBlockCollect());
  player->adtest_type = "b";
  ServerDataTable::Instance().BLOCK_COLLECT_ONOFF = 0;
  EXPECT_FALSE(timer().CheckBlockCollect());
  ServerDataTable::Instance().BLOCK_COLLECT_ONOFF = 1;
  ServerDataTable::Instance().BLOCK_COLLECT_STARTTIME = "";
  EXPECT_FALSE(timer().CheckBlockCollect());
  ServerDataTable::Instance().BLOCK_COLLECT_STARTTIME = "first of May";
  EXPECT_FALSE(timer().CheckBlockCollect());
  EXPECT_EQ(timer().GetEventTime(), 1) << "an unreadable start moves no cycle";
}

TEST_F(BlockCollectCycle, AnUnreadableStoredStartFallsBackOnTheServersStart) {
  // The trailing ZZ makes the text unreadable, so the server's own start text is handed back, and
  // 5 May falls in its first seven days.
  Plain().SetText("CollectStartDate", "05/11/2025 00:00:00 ZZ");
  EXPECT_EQ(timer().GetStartTime(), "2025-05-01");
  EXPECT_TRUE(timer().CheckBlockCollect());
}

}  // namespace
}  // namespace game
