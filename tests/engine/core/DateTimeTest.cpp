/*
 * Checks date parsing and arithmetic, seeded random numbers and a map that remembers insertion
 * order. Code under test reads the time through WallClock, so these tests install a fake clock
 * with a fixed time and offset, which makes results independent of the machine. Any test that
 * installs a clock must uninstall it before the clock object is destroyed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/OrderedMap.h"
#include "engine/time/DateTime.h"
#include "engine/time/Random.h"
#include "engine/time/WallClock.h"

namespace engine {
namespace {

class DeviceClock : public ::testing::Test {
 protected:
  void SetUp() override { WallClock::Install(&clock); }
  // Runs before the fixture and its clock member are destroyed, so no pointer to a dead clock
  // stays installed.
  void TearDown() override { WallClock::Install(nullptr); }
  FakeWallClock clock{1'746'093'600, std::chrono::minutes(9 * 60)};  // 2025-05-01T10:00:00Z, device at +09:00
};

struct ParseCase {
  std::string text;
  std::optional<std::int64_t> unixSeconds;
};

// DeviceClock already derives from Test, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class DateTimeParse : public DeviceClock, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(DateTimeParse, ReadsTheStoredFormThenTheGeneralFormElseAbsent) {
  auto t = DateTime::Parse(GetParam().text);
  // The cases have no names, so the input text is printed to show which one failed.
  ASSERT_EQ(t.has_value(), GetParam().unixSeconds.has_value()) << GetParam().text;
  // After the assertion above, an absent value here was expected and there is nothing more to
  // compare.
  if (t) {
    EXPECT_EQ(t->UnixSeconds(), *GetParam().unixSeconds) << GetParam().text;
  }
}

// Text without an offset is read at +09:00, so 10:00 there is the same instant as 01:00Z. In the
// general form 12:00 AM is midnight and 12:30 PM is half past noon. A date alone means midnight.
// Impossible dates, an hour of 13 with PM and text after a complete date are all rejected.
INSTANTIATE_TEST_SUITE_P(
    Forms, DateTimeParse,
    ::testing::Values(ParseCase{"2025-05-01T10:00:00+09:00", 1'746'061'200}, ParseCase{"2025-05-01T01:00:00Z", 1'746'061'200},
                      ParseCase{"2025-05-01T01:00:00.250Z", 1'746'061'200},
                      // no offset: the device's
                      ParseCase{"2025-05-01T10:00:00", 1'746'061'200},
                      // the general form, in the device's offset
                      ParseCase{"5/1/2025 10:00:00 AM", 1'746'061'200}, ParseCase{"5/1/2025 12:30:00 PM", 1'746'070'200},
                      ParseCase{"5/1/2025 12:00:00 AM", 1'746'025'200}, ParseCase{"2/29/2024", 1'709'132'400},
                      ParseCase{"", std::nullopt}, ParseCase{"yesterday", std::nullopt},
                      ParseCase{"2025-02-30T00:00:00Z", std::nullopt}, ParseCase{"13/1/2025 1:00:00 AM", std::nullopt},
                      ParseCase{"5/1/2025 13:00:00 PM", std::nullopt}, ParseCase{"2025-05-01T10:00:00+09:00junk", std::nullopt}));

TEST_F(DeviceClock, IsoTextRoundTripsWithItsOffset) {
  DateTime now = DateTime::Now();
  EXPECT_EQ(now.ToIsoString(), "2025-05-01T19:00:00+09:00");
  auto back = DateTime::Parse(now.ToIsoString());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, now);
  // Offsets are in minutes: -330 is -05:30, so 10:00Z shows as 04:30 while the instant stays the
  // same.
  EXPECT_EQ(now.InOffset(-330).ToIsoString(), "2025-05-01T04:30:00-05:30");
}

TEST_F(DeviceClock, CivilFieldsAndMidnightFollowTheOffset) {
  // One second before the new year at +09:00. In UTC it is only 14:59:59, so the year and day
  // checks below fail if the offset is ignored.
  DateTime t = DateTime::FromLocal(2024, 12, 31, 23, 59, 59, 9 * 60);
  EXPECT_EQ(t.AddSeconds(1).Year(), 2025);
  EXPECT_EQ(t.AddSeconds(1).DayOfYear(), 1);
  EXPECT_EQ(t.Date().Hour(), 0);
  EXPECT_EQ(t.Date().Day(), 31);
  EXPECT_EQ(DateTime::FromLocal(2025, 5, 4, 12, 0, 0, 0).DayOfWeek(), 0);  // a Sunday
  EXPECT_DOUBLE_EQ(t.AddDays(2).SecondsSince(t), 172800.0);
}

TEST(EngineRandom, SameSeedSameDrawsAndRangesHold) {
  Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    // The integer range excludes its upper end, while the float range below may return it.
    int x = a.Range(3, 9);
    EXPECT_EQ(x, b.Range(3, 9));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 9);
    float f = a.Range(-1.0f, 1.0f);
    // The result is dropped, but the draw is needed to keep b in step with a for the next round.
    b.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(a.Range(5, 5), 5) << "an empty range returns its start";
}

TEST(EngineRandom, ClockSeedComesFromTheInstalledClock) {
  FakeWallClock clock(1000);
  WallClock::Install(&clock);
  auto s1 = Random::ClockSeed();
  auto s2 = Random::ClockSeed();
  // Uninstalled before the checks, since the clock is local to this test.
  WallClock::Install(nullptr);
  EXPECT_EQ(s1, s2);
}

TEST(OrderedMapOrder, IterationKeepsInsertionOrderThroughReplaceAndErase) {
  OrderedMap<std::string, int> m;
  m["zeta"] = 1;
  m["alpha"] = 2;
  m["mid"] = 3;
  // Replacing a value leaves the key where it was first inserted, so zeta stays in front; beta,
  // added after the erase, goes to the end.
  m.Set("zeta", 10);
  EXPECT_TRUE(m.Erase("alpha"));
  m["beta"] = 4;
  std::string order;
  for (auto& [k, v] : m) order += k + "=" + std::to_string(v) + ";";
  EXPECT_EQ(order, "zeta=10;mid=3;beta=4;");
  ASSERT_NE(m.Find("beta"), nullptr);
  EXPECT_EQ(*m.Find("beta"), 4);
  EXPECT_FALSE(m.Erase("alpha"));
}

// A look-up by view must answer as one by a string of the same characters: near misses (a prefix,
// a longer key, a differing case, an embedded zero) find nothing, exact ones find the same entry.
TEST(OrderedMapOrder, AViewFindsWhatTheStringFinds) {
  OrderedMap<std::string, int> m;
  m["EffSimpleR"] = 1;
  m["EffSimpleRemoveR"] = 2;
  m[""] = 3;
  // The explicit length is needed because a plain literal would end at the embedded zero.
  m[std::string("a\0b", 3)] = 4;
  const std::string probes[] = {"EffSimpleR", "EffSimpleRemoveR", "EffSimple", "EffSimpleRemoveRR", "effsimpler", "",
                                std::string("a\0b", 3), "a", std::string("a\0c", 3)};
  for (const std::string& key : probes) {
    const std::string_view view(key);
    EXPECT_EQ(m.Contains(view), m.Contains(key)) << key;
    // Find returns a pointer, so equality means the same entry, or null from both.
    EXPECT_EQ(m.Find(view), m.Find(key)) << key;
    EXPECT_EQ(std::as_const(m).Find(view), std::as_const(m).Find(key)) << key;
  }
  // The loop only compares the two kinds of look-up with each other; these lines pin the actual
  // answers, one found and one absent.
  EXPECT_EQ(*m.Find(std::string_view("EffSimpleRemoveR")), 2);
  EXPECT_EQ(m.Find(std::string_view("EffSimple")), nullptr);
}

}  // namespace
}  // namespace engine
