/*
 * Checks the saved state of the timed events: how a text record is read back, when daily
 * allowances return, and when a tick switches an event off. Constructing a state loads its record
 * and writes it back at once, so the clock is set first wherever a record's age matters. Slot
 * events keep two flags that rearm at UTC midnight; the party event keeps a step and the time its
 * alert was last shown, judged by a span of 24 hours.
 */
#include "economy/events/AbstractUserEventLocalData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/events/EventFixture.h"
#include "support/LogCapture.h"

namespace game {
namespace {

using test_events::EventFixture;

// Builds a record as the states store it: ISO time, underscore, rest. For slot events the rest is
// the free spin flag and then the shop flag, so 0_1 means spin used, shop offered; for the party
// event it is the step.
std::string Record(const engine::DateTime& t, const std::string& rest) { return t.ToIsoString() + "_" + rest; }

class SlotRecordTest : public EventFixture {
 protected:
  // The event running from 10/25 to 11/1 and prepared by the lobby.
  static void Prepare(UserLocalHalloweenTime& state) {
    state.SetStartTime(Utc(2025, 10, 25));
    state.SetEndTime(Utc(2025, 11, 1));
    state.SetReady(true);
    state.SetEventOn(true);
  }
};

TEST_F(SlotRecordTest, ARecordFromEarlierTodayKeepsItsFlagsAndIsRewritten) {
  // 14:00 and 16:00 UTC: one UTC day, though the device's clock has passed its midnight.
  Save("halloweenTime", Record(Utc(2025, 10, 28, 14), "0_1"));
  SetNow(Utc(2025, 10, 28, 16));
  const int flushes = stores.flushes;
  UserLocalHalloweenTime state;
  EXPECT_FALSE(state.IsFreeSpin);
  EXPECT_TRUE(state.IsSpecialShop);
  EXPECT_TRUE(state.IsShopOn());
  EXPECT_EQ(state.LocalSaveTime, Utc(2025, 10, 28, 16));
  EXPECT_EQ(Saved("halloweenTime"), Record(Utc(2025, 10, 28, 16), "0_1"));
  EXPECT_GT(stores.flushes, flushes) << "the rewrite reaches storage";
  EXPECT_FALSE(state.IsEventOn);
  EXPECT_FALSE(state.IsReadyTimeTick());
  EXPECT_FALSE(state.IsSessionStartPopup);
}

TEST_F(SlotRecordTest, ARecordFromBeforeTheLastUtcMidnightOrMissingOrUnreadableRearmsBoth) {
  struct Case {
    std::string record;  // "": none saved
    bool unreadable;
  };
  // The malformed records with a time from today carry a spent spin, so a reader that accepted
  // them in part would leave the spin off and fail the check.
  const std::vector<Case> cases = {
      {"", false},
      {Record(Utc(2025, 10, 27, 17), "0_0"), false},  // 23 hours old, yesterday
      {Record(Utc(2025, 9, 28, 12), "0_0"), false},   // a month ago on the same day of the month
      {"garbage", true},
      {Record(Utc(2025, 10, 28, 12), "0"), true},
      {Record(Utc(2025, 10, 28, 12), "0_x"), true},
      {Record(Utc(2025, 10, 28, 12), "0_0_0"), true},
      {"28.10.2025 12:00_0_0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    ::test::LogCapture log;
    SetNow(Utc(2025, 10, 28, 16));
    if (c.record.empty()) {
      stores.plain.Remove("saintTime");
    } else {
      Save("saintTime", c.record);
    }
    UserLocalSaintTime state;
    EXPECT_TRUE(state.IsFreeSpin);
    EXPECT_TRUE(state.IsSpecialShop);
    EXPECT_EQ(Saved("saintTime"), Record(Utc(2025, 10, 28, 16), "1_1"));
    EXPECT_EQ(log.Problems(), c.unreadable ? 1 : 0) << log.Text();
  }
}

TEST_F(SlotRecordTest, TheFirstTickAfterUtcMidnightRearmsInMemoryOnly) {
  Save("halloweenTime", Record(Utc(2025, 10, 28, 20), "0_0"));
  SetNow(Utc(2025, 10, 28, 22));
  UserLocalHalloweenTime state;
  Prepare(state);
  // Taken after construction, which has already restamped the record with 22:00.
  const std::string saved = Saved("halloweenTime");
  SetNow(Utc(2025, 10, 28, 23, 59, 59));
  state.Tick();
  EXPECT_FALSE(state.IsFreeSpin);
  // One second is left of the 28th, then the 29th, 30th and 31st in full, up to the end at
  // midnight on 11/1.
  EXPECT_DOUBLE_EQ(state.RemainTime(), 3 * 86400 + 1);
  SetNow(Utc(2025, 10, 29).AddSeconds(0.1));
  state.Tick();
  EXPECT_TRUE(state.IsFreeSpin);
  EXPECT_TRUE(state.IsSpecialShop);
  EXPECT_EQ(Saved("halloweenTime"), saved) << "the next save stores it";
  EXPECT_TRUE(state.IsEventOn);
}

TEST_F(SlotRecordTest, OutsideTheWindowATickSwitchesTheEventOff) {
  // One second before the start and one second after the end; the remaining time reads 0 in both,
  // though before the start the end is still a week ahead.
  for (const engine::DateTime& at : {Utc(2025, 10, 24, 23, 59, 59), Utc(2025, 11, 1, 0, 0, 1)}) {
    SetNow(at);
    UserLocalHalloweenTime state;
    Prepare(state);
    state.Tick();
    EXPECT_FALSE(state.IsEventOn) << at.ToIsoString();
    EXPECT_EQ(state.RemainTime(), 0);
  }
}

TEST_F(SlotRecordTest, TheCheatMakesTheNextTickRearmTheFreeSpin) {
  SetNow(Utc(2025, 10, 28, 10));
  UserLocalHalloweenTime state;
  Prepare(state);
  state.UpdateFreeSpin(false);
  state.Tick();
  EXPECT_FALSE(state.IsFreeSpin);
  state.CheatFreeSpin();
  state.Tick();
  EXPECT_TRUE(state.IsFreeSpin);
}

TEST_F(SlotRecordTest, AClearedSpecialOfferComesBackOnARestartUnlessSavedSince) {
  // The three times used here fall on one UTC day, so no midnight rearm can explain a flag that
  // returns.
  SetNow(Utc(2025, 10, 28, 10));
  {
    UserLocalHalloweenTime state;
    ASSERT_TRUE(state.IsSpecialShop);
    const int flushes = stores.flushes;
    state.UpdateSpecialShop();
    EXPECT_FALSE(state.IsShopOn());
    EXPECT_EQ(stores.flushes, flushes) << "not saved";
  }
  SetNow(Utc(2025, 10, 28, 11));
  {
    UserLocalHalloweenTime restarted;
    EXPECT_TRUE(restarted.IsSpecialShop);
    // The order matters: saving the spin writes both flags, so the shop flag has to be cleared
    // before it.
    restarted.UpdateSpecialShop();
    restarted.UpdateFreeSpin(false);
  }
  SetNow(Utc(2025, 10, 28, 12));
  UserLocalHalloweenTime again;
  EXPECT_FALSE(again.IsSpecialShop) << "the free spin's save stored it";
  EXPECT_FALSE(again.IsFreeSpin);
  again.Clear();
  EXPECT_FALSE(again.IsFreeSpin) << "a slot event's clear does nothing";
}

TEST_F(SlotRecordTest, TheTimeToTheNextFreeSpinCountsToTheUtcMidnightAfterTheLastSave) {
  SetNow(Utc(2025, 10, 28, 10));
  UserLocalHalloweenTime state;
  state.SetStartTime(Utc(2025, 10, 25));
  state.SetEndTime(Utc(2025, 10, 31, 20));
  EXPECT_EQ(state.GetRemainFreeTimeToString(), "") << "the spin is ready";
  state.UpdateFreeSpin(false);
  SetNow(Utc(2025, 10, 28, 20));
  EXPECT_EQ(state.GetRemainFreeTimeToString(), "04:00:00");
  SetNow(Utc(2025, 10, 28, 23, 59, 1));
  EXPECT_EQ(state.GetRemainFreeTimeToString(), "00:00:59");
  state.SetEndTime(Utc(2025, 10, 29, 10));
  EXPECT_EQ(state.GetRemainFreeTimeToString(), "") << "no further free spin falls in the window";
}

TEST_F(EventFixture, RemainingTimesReadInDaysAndHoursOrMinutesAndSeconds) {
  struct Case {
    double seconds;
    const char* text;
  };
  // From one hour up the text has days and hours and drops the rest: 90061 seconds read as one day
  // and one hour. Below an hour it has minutes and seconds, with fractions cut, so 59.9 reads as
  // 59. Two digits are a minimum width.
  const std::vector<Case> cases = {
      {86400 + 3600 + 61, "01d 01h"},
      {5 * 3600, "00d 05h"},
      {3599, "59m 59s"},
      {0, "00m 00s"},
      {86400, "01d 00h"},
      {3600, "00d 01h"},
      {120 * 86400.0, "120d 00h"},
      {59.9, "00m 59s"},
  };
  for (const Case& c : cases) EXPECT_EQ(AbstractUserEventLocalData::RemainTimeText(c.seconds), c.text) << c.seconds;
}

class PartyRecordTest : public EventFixture {};

TEST_F(PartyRecordTest, ANewPlayerStartsOnStepOneWithTheAlertAllowed) {
  SetNow(Utc(2025, 10, 28, 10));
  UserLocalPartyTime state;
  EXPECT_EQ(state.AchievementGoalCount, 1);
  EXPECT_TRUE(state.IsViewAlert);
  EXPECT_EQ(state.ViewAlertTime, engine::DateTime());
  EXPECT_EQ(Saved("partyTime"), engine::DateTime().ToIsoString() + "_1");
  EXPECT_FALSE(state.IsShopOn());
}

TEST_F(PartyRecordTest, TheAlertIsAllowedAgainADayAfterItWasShown) {
  struct Case {
    double hoursAgo;
    int step;
    bool alert;
  };
  // The limit is inclusive: exactly 24 hours is enough, 23.9 is not. A shown time five hours in
  // the future also holds the alert back.
  for (const Case& c : std::vector<Case>{{30, 2, true}, {24, 0, true}, {23.9, 3, false}, {-5, 2, false}}) {
    SetNow(Utc(2025, 10, 28, 10));
    const engine::DateTime shown = Utc(2025, 10, 28, 10).AddHours(-c.hoursAgo);
    Save("partyTime", Record(shown, std::to_string(c.step)));
    UserLocalPartyTime state;
    EXPECT_EQ(state.IsViewAlert, c.alert) << c.hoursAgo;
    EXPECT_EQ(state.AchievementGoalCount, c.step) << c.hoursAgo;
    EXPECT_EQ(state.ViewAlertTime, shown);
    // Unlike a slot record, this one is not restamped on loading; a new time here would push the
    // next alert back at every start.
    EXPECT_EQ(Saved("partyTime"), Record(shown, std::to_string(c.step)));
  }
}

TEST_F(PartyRecordTest, AnUnreadableRecordOrAStepBeyondThePartyStepsReadsAsMissing) {
  // The clock still has the fixture's start value, which is earlier than this, so a kept time
  // would hold the alert back; an allowed alert proves that the time was dropped along with the
  // bad step.
  const engine::DateTime shown = Utc(2025, 10, 26, 10);
  for (const std::string& record : {Record(shown, "9"), Record(shown, "-1"), Record(shown, "two"), Record(shown, ""),
                                    Record(shown, "2_1"), shown.ToIsoString(), std::string("yesterday_2")}) {
    ::test::LogCapture log;
    Save("partyTime", record);
    UserLocalPartyTime state;
    EXPECT_EQ(state.AchievementGoalCount, 1) << record;
    EXPECT_TRUE(state.IsViewAlert) << record;
    EXPECT_EQ(Saved("partyTime"), engine::DateTime().ToIsoString() + "_1") << record;
    EXPECT_EQ(log.Problems(), 1) << record;
  }
}

TEST_F(PartyRecordTest, StepAndAlertChangesAreSaved) {
  SetNow(Utc(2025, 10, 28, 10));
  UserLocalPartyTime state;
  state.SetAchievementGoalCount(3);
  EXPECT_EQ(Saved("partyTime"), engine::DateTime().ToIsoString() + "_3");
  state.SetViewAlertTime(Utc(2025, 10, 28, 9));
  EXPECT_FALSE(state.IsViewAlert);
  EXPECT_EQ(Saved("partyTime"), Record(Utc(2025, 10, 28, 9), "3"));
  // The argument is the moment to judge by, 24 hours after the showing; the shown time stays at
  // 09:00 on the 28th, as the record after Clear confirms.
  state.SetIsViewAlertTime(Utc(2025, 10, 29, 9));
  EXPECT_TRUE(state.IsViewAlert);
  const int flushes = stores.flushes;
  // Clear sets the step to 0, not to the 1 of a new player, keeps the shown time and flushes once.
  state.Clear();
  EXPECT_EQ(state.AchievementGoalCount, 0);
  EXPECT_EQ(Saved("partyTime"), Record(Utc(2025, 10, 28, 9), "0"));
  EXPECT_EQ(stores.flushes, flushes + 1);
}

TEST_F(PartyRecordTest, AfterItsEndTheStateSwitchesOffWhateverTheServerSays) {
  SetNow(Utc(2020, 8, 1, 4, 30));
  ServerDataPartyTime server;
  server.Parse(AbstractServerData::Options{{"PARTY_TIME_ONOFF", "1"}});
  UserLocalPartyTime state;
  // The state works from the window handed to it here, which ends at 05:00, 1800 seconds after
  // 04:30. At 06:15 that end has passed, even though the server data reports a running event
  // again.
  state.SetStartTime(server.StartTime);
  state.SetEndTime(server.EndTime);
  state.SetReady(true);
  state.SetEventOn(true);
  state.Tick();
  EXPECT_TRUE(state.IsEventOn);
  EXPECT_DOUBLE_EQ(state.RemainTime(), 1800);
  EXPECT_EQ(state.GetRemainTimeToString(), "30m 00s");

  SetNow(Utc(2020, 8, 1, 6, 15));
  ASSERT_TRUE(server.IsEventTime(101, engine::DateTime::UtcNow())) << "the server's next cycle runs";
  state.Tick();
  EXPECT_FALSE(state.IsEventOn);
  EXPECT_EQ(state.RemainTime(), 0);
}

TEST_F(PartyRecordTest, BeforeItsStartThePartyStateOnlyCountsDown) {
  SetNow(Utc(2020, 8, 1, 3));
  UserLocalPartyTime state;
  state.SetStartTime(Utc(2020, 8, 1, 4));
  state.SetEndTime(Utc(2020, 8, 1, 5));
  state.SetReady(true);
  state.SetEventOn(true);
  state.Tick();
  EXPECT_TRUE(state.IsEventOn);
  // Two hours to the end at 05:00, not one hour to the start. A slot event would be switched off
  // by a tick before its start; this state stays on.
  EXPECT_DOUBLE_EQ(state.RemainTime(), 7200);
  EXPECT_EQ(state.GetRemainTimeToString(), "00d 02h");
}

}  // namespace
}  // namespace game
