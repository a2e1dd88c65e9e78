/*
 * Checks when server-driven events run, given the options or rows the server sends. Party time
 * repeats in cycles of running and cool-down hours counted from a start moment, while Halloween
 * and Saint Patrick run in one calendar window. The fixtures set the fake time first and parse
 * afterwards, because parsing derives the stored window from the current time. IsEventTime then
 * combines switch, player level and moment into the answer under test.
 */
#include "economy/events/AbstractServerData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/player/PlayerDataManager.h"
#include "economy/events/EventFixture.h"
#include "engine/core/Runtime.h"
#include "support/LogCapture.h"

namespace game {
namespace {

using Key = EventConstants::eEventKey;
using Options = AbstractServerData::Options;

class ServerDataTest : public test_events::EventFixture {};

TEST_F(ServerDataTest, EachEventAnswersItsFixedSettings) {
  const ServerDataPartyTime party;
  const ServerDataHalloween halloween;
  const ServerDataSaint saint;
  struct Case {
    const AbstractServerData* event;
    Key key;
    const char* iconName;
    bool specialOffer;
    PopupType popup;
    AppEventManager::CoinCategory category;
  };
  // The events are asked through pointers to their common base, so the answers come from each
  // class's overrides and not from the base.
  const std::vector<Case> cases = {
      {&party, Key::EVENTPARTYTIME, "IconPartyTime", false, PopupType::PopupNone, AppEventManager::CoinCategory::Null},
      {&halloween, Key::HALLOWEEN, "IconHalloween", true, PopupType::PopupSlotSale,
       AppEventManager::CoinCategory::Halloween_Event},
      {&saint, Key::SAINTPATRICK, "IconSaintPatrick", true, PopupType::PopupSaintSale,
       AppEventManager::CoinCategory::SaintPatrick_Event},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iconName);
    EXPECT_EQ(c.event->KEY(), c.key);
    EXPECT_TRUE(c.event->IsExistIcon());
    EXPECT_EQ(c.event->Path(), "Event");
    EXPECT_EQ(c.event->IconName(), c.iconName);
    EXPECT_EQ(c.event->EventType(), eServerType::COMMON);
    EXPECT_EQ(c.event->IsSpecialOffer(), c.specialOffer);
    EXPECT_EQ(c.event->NameSpecialPopup(), c.popup);
    EXPECT_EQ(c.event->AppEventCoinCategory(), c.category);
  }
  EXPECT_FALSE(halloween.IsUnLimit());
  EXPECT_FALSE(party.IsUnLimit()) << "with the default cool-down of one hour";
  EXPECT_EQ(ServerDataHalloween::startLevel, 5);
  EXPECT_EQ(ServerDataSaint::interalLevel, 10);
  EXPECT_EQ(ServerDataSaint::costCoin, 5);
  EXPECT_EQ((std::vector<int>(std::begin(party.RewardType), std::end(party.RewardType))), (std::vector<int>{3, 5, 6}));
  EXPECT_STREQ(ServerDataPartyTime::PrefabsTimeGauge, "PartyTimeGauge");
}

TEST_F(ServerDataTest, PartyOptionsFollowTheirTypesRules) {
  ServerDataPartyTime party;
  // Set before parsing and absent from the options, so it shows whether a missing key leaves the
  // field alone.
  party.PartyTimeStartLevel = 40;
  party.Parse(Options{{"PARTY_TIME_PROGRESS_TIME", "abc"},
                      {"PARTY_TIME_PROGRESS_COOL_TIME", "99999999999"},
                      {"PARTY_TIME_MOVE_DECREASE_COUNT", "2"},
                      {"PARTY_TIME_ONOFF", "1"},
                      {"PARTY_TIME_PROGRESS_STARTDATETIME", "2021.01.02,03:04:05"}});
  EXPECT_EQ(party.PartyTimeProgressTime, 0) << "a text that is no integer stores 0";
  EXPECT_EQ(party.PartyTimeProgressCoolTime, 0) << "so does one beyond 32 bits";
  EXPECT_EQ(party.PartyTimeMoveDecreaseCount, 2);
  EXPECT_EQ(party.PartyTimeStartLevel, 40) << "a missing key keeps the field";
  EXPECT_TRUE(party.PartyTimeOnOff);
  EXPECT_EQ(party.PartyTimeStartDateTime, "2021.01.02,03:04:05");
  // Only the exact text "1" switches the party on; a leading space is enough to switch it off.
  // These options hold no other key, so the remaining fields keep their values.
  for (const char* off : {"true", "0", "", " 1"}) {
    party.Parse(Options{{"PARTY_TIME_ONOFF", off}});
    EXPECT_FALSE(party.PartyTimeOnOff) << '"' << off << '"';
  }
}

// The party cycle counted from the default start 2020.07.31 00:00:00 UTC.
class PartyCycleTest : public ServerDataTest {
 protected:
  // The clock has to be set before Parse, which works out the window from it. Since emplace does
  // not replace an existing key, a caller can still pass its own on/off value.
  void Load(Options options, const engine::DateTime& now) {
    SetNow(now);
    options.emplace("PARTY_TIME_ONOFF", "1");
    party.Parse(options);
  }
  // The default level is one above the default start level of 100, so a false answer in the tests
  // below comes from the time or the options and not from the level.
  bool InTime(int level = 101) const { return party.IsEventTime(level, engine::DateTime::UtcNow()); }
  ServerDataPartyTime party;
};

TEST_F(PartyCycleTest, TheWindowIsTheCycleCurrentWhenTheOptionsArrive) {
  // With the defaults a cycle is one running hour plus one hour of cool-down. From the start to
  // 05:30 on 1 August are 29.5 h, so 14 whole cycles, or 28 h, have passed. The current one began
  // at 04:00 and its running hour ended at 05:00.
  Load({}, Utc(2020, 8, 1, 5, 30));
  EXPECT_EQ(party.StartTime, Utc(2020, 8, 1, 4));
  EXPECT_EQ(party.EndTime, Utc(2020, 8, 1, 5));
  EXPECT_FALSE(InTime()) << "1.5 h into the cycle: the cool-down";
  // The clock moves on without another Parse. IsEventTime must work out the cycle from the moment
  // it is given, since the stored window still ends at 05:00.
  SetNow(Utc(2020, 8, 1, 6, 15));
  EXPECT_TRUE(InTime()) << "0.25 h into the next cycle";
  EXPECT_EQ(party.StartTime, Utc(2020, 8, 1, 4)) << "the window itself moves only when options are read";
  EXPECT_FALSE(InTime(100)) << "start level 100 takes part from 101";
  party.PartyTimeOnOff = false;
  EXPECT_FALSE(InTime());
}

TEST_F(PartyCycleTest, BeforeTheStartThereIsNoCycleYet) {
  Load({}, Utc(2020, 7, 30, 10, 30));
  EXPECT_GE(party.StartTime, Utc(2020, 7, 30, 10, 30));
  EXPECT_FALSE(InTime());
}

TEST_F(PartyCycleTest, NoCoolDownIsUnlimited) {
  Load({{"PARTY_TIME_PROGRESS_COOL_TIME", "0"}}, Utc(2020, 8, 1, 5, 30));
  EXPECT_TRUE(party.IsUnLimit());
  EXPECT_TRUE(InTime());
  EXPECT_EQ(party.EndTime, party.StartTime.AddHours(1)) << "its window still ends after the running hours";
}

TEST_F(PartyCycleTest, NoRunningHoursNeverRuns) {
  Load({{"PARTY_TIME_PROGRESS_TIME", "0"}}, Utc(2020, 8, 1, 5, 30));
  // Without running hours a cycle is the one hour of cool-down. Steps of 7 minutes over nearly
  // five hours land on different minutes of several cycles, including the very start at 05:30.
  for (int minutes = 0; minutes < 300; minutes += 7) {
    SetNow(Utc(2020, 8, 1, 5, 30).AddMinutes(minutes));
    EXPECT_FALSE(InTime()) << minutes;
  }
}

TEST_F(PartyCycleTest, ACycleOfNoHoursDividesNothing) {
  // Both lengths add up to 0, so the number of past cycles cannot be found by division. The window
  // then collapses to the start moment.
  Load({{"PARTY_TIME_PROGRESS_TIME", "0"}, {"PARTY_TIME_PROGRESS_COOL_TIME", "0"}}, Utc(2020, 8, 1, 5, 30));
  EXPECT_EQ(party.StartTime, Utc(2020, 7, 31));
  EXPECT_EQ(party.EndTime, Utc(2020, 7, 31));
}

TEST_F(PartyCycleTest, HugeHourOptionsDoNotOverflowTheCycle) {
  // The two lengths add up to 4,294,967,294 hours, beyond 32 bits. The test time is only 29.5 h
  // after the start, so the first cycle is still in its running hours.
  Load({{"PARTY_TIME_PROGRESS_TIME", "2147483647"}, {"PARTY_TIME_PROGRESS_COOL_TIME", "2147483647"}},
       Utc(2020, 8, 1, 5, 30));
  EXPECT_EQ(party.StartTime, Utc(2020, 7, 31));
  EXPECT_TRUE(InTime());
}

TEST_F(PartyCycleTest, TheStartReadsTheDefaultsFormAndIso8601AsUtc) {
  struct Case {
    const char* text;
    std::optional<engine::DateTime> start;
  };
  // Dates that do not exist, hour 24 and text after the time are refused rather than adjusted.
  // Blanks and line ends around the text are ignored. A given offset is subtracted, so
  // 12:04:05+09:00 is 03:04:05 UTC.
  const std::vector<Case> cases = {
      {"2020.07.31,00:00:00", Utc(2020, 7, 31)},
      {"2021.1.2,3:04:05", Utc(2021, 1, 2, 3, 4, 5)},
      {"2021-01-02T03:04:05", Utc(2021, 1, 2, 3, 4, 5)},
      {"2021-01-02 03:04:05Z", Utc(2021, 1, 2, 3, 4, 5)},
      {"2021-01-02T12:04:05+09:00", Utc(2021, 1, 2, 3, 4, 5)},
      {" 2020.07.31,00:00:00\r", Utc(2020, 7, 31)},
      {"2021.02.30,00:00:00", std::nullopt},
      {"2021.13.01,00:00:00", std::nullopt},
      {"2021.01.01,24:00:00", std::nullopt},
      {"2021.01.01,00:00:00x", std::nullopt},
      {"1/2/2021 3:04:05 AM", std::nullopt},
      {"soon", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<engine::DateTime> read = ServerDataPartyTime::ParseStartDateTime(c.text);
    EXPECT_EQ(read.has_value(), c.start.has_value()) << '"' << c.text << '"';
    // The check above does not stop the test on failure, so both values are tested again before
    // they are read.
    if (read && c.start) {
      EXPECT_EQ(*read, *c.start) << '"' << c.text << '"';
    }
  }
}

TEST_F(PartyCycleTest, AnUnreadableStartKeepsPartyTimeOffWithOneWarning) {
  ::test::LogCapture log;
  // The cool-down of 0 would make party time unlimited, which shows that a missing start outweighs
  // it. Parsing the same unreadable text twice must give a single warning.
  const Options options{{"PARTY_TIME_PROGRESS_STARTDATETIME", "next monday"}, {"PARTY_TIME_PROGRESS_COOL_TIME", "0"}};
  Load(options, Utc(2020, 8, 1, 5, 30));
  Load(options, Utc(2020, 8, 1, 6, 30));
  EXPECT_FALSE(InTime(500)) << "not even unlimited party time runs without a start";
  EXPECT_EQ(log.Problems(), 1) << log.Text();
  EXPECT_TRUE(log.Mentions("PARTY_TIME_PROGRESS_STARTDATETIME"));

  Load({{"PARTY_TIME_PROGRESS_STARTDATETIME", "2020.07.31,00:00:00"}}, Utc(2020, 8, 1, 6, 30));
  EXPECT_TRUE(InTime(500)) << "a readable start brings it back";
}

// Halloween with the window 10/25 to 11/1, handed over in 2025.
class SlotWindowTest : public ServerDataTest {
 protected:
  // The base fixture is set up first, then the clock, then the row. A row carries only month and
  // day, so its year comes from the time at which it is parsed.
  void SetUp() override {
    ServerDataTest::SetUp();
    SetNow(Utc(2025, 6, 1));
    halloween.Parse(Row(1, 1, 10, 25, 11, 1));
  }
  bool InTimeAt(const engine::DateTime& t, int level = 5) const { return halloween.IsEventTime(level, t); }
  ServerDataHalloween halloween;
};

TEST_F(SlotWindowTest, TheWindowRunsFromJustAfterItsStartToItsEndInstant) {
  struct Case {
    engine::DateTime at;
    int level;
    bool inTime;
  };
  // The start instant itself is outside and the end instant inside, which is why one millisecond
  // after the start counts and one second after the end does not. The last row fails because the
  // window keeps the year 2025 until another row is parsed.
  const std::vector<Case> cases = {
      {Utc(2025, 10, 25), 5, false},
      {Utc(2025, 10, 25).AddSeconds(0.001), 5, true},
      {Utc(2025, 10, 31, 23, 59, 59), 5, true},
      {Utc(2025, 11, 1), 5, true},
      {Utc(2025, 11, 1, 0, 0, 1), 5, false},
      {Utc(2025, 10, 28), 4, false},
      {Utc(2025, 10, 28), 5, true},
      {Utc(2026, 10, 28), 5, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InTimeAt(c.at, c.level), c.inTime) << c.at.ToIsoString() << " level " << c.level;
  EXPECT_EQ(halloween.StartTime, Utc(2025, 10, 25)) << "midnight UTC, not the device's midnight";
}

TEST_F(SlotWindowTest, OnlyALowerCaseYOpensTheRow) {
  for (const char* open : {"Y", "n", "", "yes"}) {
    // The row from SetUp was open and the date lies inside the window, so the false answer comes
    // from the new row's flag alone.
    halloween.Parse(Row(1, 1, 10, 25, 11, 1, open));
    EXPECT_FALSE(InTimeAt(Utc(2025, 10, 28))) << '"' << open << '"';
  }
}

TEST_F(SlotWindowTest, WithoutARowTheEventNeverRuns) {
  const ServerDataSaint saint;
  for (int month = 1; month <= 12; ++month) EXPECT_FALSE(saint.IsEventTime(100, Utc(2025, month, 17))) << month;
}

TEST_F(SlotWindowTest, TheCheatsMoveTheWindowUntilTheNextRow) {
  halloween.CheatTimeStart(Utc(2025, 6, 1));
  halloween.CheatTimeEnd(Utc(2025, 6, 2));
  EXPECT_TRUE(InTimeAt(Utc(2025, 6, 1, 12)));
  // A row sets both ends of the window again, so nothing of the cheat times is left over.
  halloween.Parse(Row(1, 1, 10, 25, 11, 1));
  EXPECT_FALSE(InTimeAt(Utc(2025, 6, 1, 12)));
}

TEST_F(SlotWindowTest, TheWindowIsTakenInTheYearTheRowArrives) {
  SetNow(Utc(2026, 1, 5));
  // Both days are placed in 2026, so the end on 10 January comes before the start on 20 December.
  // No moment lies between them; the window is not carried over the turn of the year.
  halloween.Parse(Row(1, 1, 12, 20, 1, 10));
  EXPECT_FALSE(InTimeAt(Utc(2026, 1, 6))) << "an end before the start in the calendar year never runs";
  EXPECT_FALSE(InTimeAt(Utc(2026, 12, 25)));
  halloween.Parse(Row(1, 1, 10, 25, 11, 1));
  EXPECT_EQ(halloween.StartTime, Utc(2026, 10, 25));
}

TEST_F(SlotWindowTest, ARowDayThatIsNoDateOfTheYearLeavesNoWindowWithOneWarning) {
  struct Case {
    int startMonth, startDay, endMonth, endDay;
  };
  // The clock stands in 2025, which has no 29 February. The other rows have a month or day of 0, a
  // month 13, or a day past the end of its month, at either end of the window.
  const std::vector<Case> cases = {
      {2, 29, 3, 10}, {1, 1, 2, 29}, {0, 5, 12, 31}, {1, 1, 13, 1}, {1, 0, 12, 31}, {1, 1, 4, 31}, {1, 1, 12, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.startMonth) + "/" + std::to_string(c.startDay) + " to " + std::to_string(c.endMonth) +
                 "/" + std::to_string(c.endDay));
    ::test::LogCapture log;
    // Event and log capture are created anew for each case, so the warning count starts at zero.
    // The repeated Parse of the same row must not raise it to two.
    ServerDataSaint saint;
    saint.Parse(Row(2, 2, c.startMonth, c.startDay, c.endMonth, c.endDay));
    saint.Parse(Row(2, 2, c.startMonth, c.startDay, c.endMonth, c.endDay));
    int daysInTime = 0;
    // Noon of each day of 2025 is tried, so a date quietly shifted to a neighbouring day would
    // show up as days in time.
    for (int day = 0; day < 365; ++day) daysInTime += saint.IsEventTime(100, Utc(2025, 1, 1, 12).AddDays(day)) ? 1 : 0;
    EXPECT_EQ(daysInTime, 0) << "no day is moved into the next month";
    EXPECT_EQ(log.Problems(), 1) << log.Text();
  }
  SetNow(Utc(2024, 1, 1));
  ServerDataSaint leap;
  leap.Parse(Row(2, 2, 2, 29, 3, 10));
  EXPECT_TRUE(leap.IsEventTime(100, Utc(2024, 3, 1))) << "29 February is a date of a leap year";
}

TEST_F(SlotWindowTest, ThePlayerNowIsTheCurrentLevelOnTheWallClock) {
  engine::Runtime rt;
  PlayerDataManager& player = PlayerDataManager::Instance();
  // The player is a shared instance, so its level is kept here and put back at the end; otherwise
  // later tests would start with the level set here.
  const int level = player.CurrentLevelNo;
  // IsEventTime without arguments reads both the level and the clock. Level 4 fails inside the
  // window, level 5 passes, and the same level fails again in December.
  SetNow(Utc(2025, 10, 28));
  player.CurrentLevelNo = 4;
  EXPECT_FALSE(halloween.IsEventTime());
  player.CurrentLevelNo = 5;
  EXPECT_TRUE(halloween.IsEventTime());
  SetNow(Utc(2025, 12, 1));
  EXPECT_FALSE(halloween.IsEventTime());
  player.CurrentLevelNo = level;
}

}  // namespace
}  // namespace game
