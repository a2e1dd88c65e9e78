/*
 * Pins the text and time conversions of ConvertFormat to exact values. Durations are plain second
 * counts and need no clock. The time tests run on a FakeWallClock that the fixture installs, so
 * "now" stays at one moment and exact remaining times can be compared. Its offset differs from
 * UTC, so mixing up device time and UTC changes an expected value.
 */
#include "data/util/ConvertFormat.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/time/DateTime.h"
#include "engine/time/WallClock.h"

namespace game {
namespace {

using engine::DateTime;

// One duration with both of its expected texts; 3725 s is 62 min 5 s in the first form and 1 h 2
// min 5 s in the second. The leading field is not wrapped: 360000 s reads 6000 minutes or 100
// hours.
struct DurationCase {
  std::int64_t seconds;
  const char* ms;
  const char* hms;
};

class Durations : public ::testing::TestWithParam<DurationCase> {};

TEST_P(Durations, ShowMinutesSecondsAndHours) {
  EXPECT_EQ(ConvertFormat::ConvertTimToMS(GetParam().seconds), GetParam().ms);
  EXPECT_EQ(ConvertFormat::ConvertTimeToHMS(GetParam().seconds), GetParam().hms);
}

INSTANTIATE_TEST_SUITE_P(Cases, Durations,
                         ::testing::Values(DurationCase{0, "00:00", "00:00:00"}, DurationCase{59, "00:59", "00:00:59"},
                                           DurationCase{3725, "62:05", "01:02:05"},
                                           DurationCase{360000, "6000:00", "100:00:00"},
                                           // Negative durations (an end already passed) show as 0.
                                           DurationCase{-5, "00:00", "00:00:00"},
                                           DurationCase{-3725, "00:00", "00:00:00"}));

TEST(ConvertFormatCurrency, GroupsThousands) {
  EXPECT_EQ(ConvertFormat::ConvertNumberToCurrency(1234567), "1,234,567");
  EXPECT_EQ(ConvertFormat::ConvertNumberToCurrency(-1000), "-1,000");
  // Five billion does not fit in 32 bits, so the parameter has to stay a 64-bit integer.
  EXPECT_EQ(ConvertFormat::ConvertNumberToCurrency(5'000'000'000), "5,000,000,000");
}

class ConvertFormatTime : public ::testing::Test {
 protected:
  // The installed pointer refers to a member of the fixture, so TearDown must remove it before the
  // fixture is destroyed.
  void SetUp() override { engine::WallClock::Install(&clock_); }
  void TearDown() override { engine::WallClock::Install(nullptr); }
  // 2025-05-01 01:00:00 UTC on a device five hours west of UTC.
  engine::FakeWallClock clock_{1'746'061'200, std::chrono::minutes(-300)};
};

TEST_F(ConvertFormatTime, TimestampIsTheUtcMomentInSixtyFourBits) {
  EXPECT_EQ(ConvertFormat::ConvertToTimestamp(DateTime::Now()), 1'746'061'200);
  // Midnight at offset +60 is 23:00 UTC the day before, 3600 s less than 4102444800. The result
  // lies past 2147483647, the largest signed 32-bit value.
  EXPECT_EQ(ConvertFormat::ConvertToTimestamp(DateTime::FromLocal(2100, 1, 1, 0, 0, 0, 60)), 4'102'441'200);
}

TEST_F(ConvertFormatTime, UnixTimeIsShownInTheDeviceOffset) {
  const DateTime shown = ConvertFormat::UnixTimeStampToDateTime(1'746'061'200);
  EXPECT_EQ(shown.OffsetMinutes(), -300);
  // 01:00 UTC less five hours is 20:00 on 30 April, so the day changes as well as the hour.
  EXPECT_EQ(shown.Hour(), 20);
  EXPECT_EQ(shown.Day(), 30);
  EXPECT_EQ(ConvertFormat::ConvertToTimestamp(shown), 1'746'061'200);
}

TEST_F(ConvertFormatTime, RemainTimeRunsFromNowToTheEnd) {
  using std::chrono::milliseconds;
  // Now is 01:00 UTC, so an end at 02:00Z leaves one hour, and 20:30 at -05:00 is 01:30Z and
  // leaves half an hour. An end already passed gives a negative time, while an unreadable start or
  // end gives 0.
  const std::string start = DateTime::Now().AddDays(-1).ToIsoString();
  EXPECT_EQ(ConvertFormat::GetRemainTime(start, "2025-05-01T02:00:00Z"), milliseconds(3'600'000));
  EXPECT_EQ(ConvertFormat::GetRemainTime(start, "2025-04-30T20:30:00-05:00"), milliseconds(1'800'000));
  EXPECT_EQ(ConvertFormat::GetRemainTime(start, "2025-05-01T00:00:00Z"), milliseconds(-3'600'000));
  EXPECT_EQ(ConvertFormat::GetRemainTime("garbage", "2025-05-01T02:00:00Z"), milliseconds(0));
  EXPECT_EQ(ConvertFormat::GetRemainTime(start, ""), milliseconds(0));
}

TEST(ConvertFormatColor, DividesByTwoHundredFiftyFive) {
  const engine::Color c = ConvertFormat::ConvertColor(255, 0, 51);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 0.0f);
  EXPECT_FLOAT_EQ(c.b, 0.2f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  // The fourth argument is alpha, on the same 0 to 255 scale; left out, it gives an opaque color.
  EXPECT_EQ(ConvertFormat::ConvertColor(0, 255, 0, 0), engine::Color(0, 1, 0, 0));
}

}  // namespace
}  // namespace game
