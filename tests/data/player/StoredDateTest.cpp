/*
 * Checks how stored date texts are read and written, against a fake clock at midnight UTC on 1 May
 * 2025 on a device two hours ahead. Parse takes a text's own offset where it has one and the
 * device's otherwise, so 03:00 without an offset is 01:00 UTC, and it gives no value for text it
 * cannot read.
 */
#include "data/player/StoredDate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/time/DateTime.h"
#include "engine/time/WallClock.h"

namespace game {
namespace {

class StoredDateTexts : public ::testing::Test {
 protected:
  void SetUp() override { engine::WallClock::Install(&clock); }
  // Uninstalled here because the clock is a member and is destroyed with the fixture.
  void TearDown() override { engine::WallClock::Install(nullptr); }
  // 2025-05-01T00:00:00Z; the device is at UTC+2.
  engine::FakeWallClock clock{1'746'057'600, std::chrono::minutes(120)};
};

TEST_F(StoredDateTexts, ReadBothFormsAndCountAnythingElseAsAbsent) {
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"2025-05-01T10:00:00+09:00", 1'746'061'200},
      {"2025-05-01T01:00:00Z", 1'746'061'200},
      {"2025-05-01T03:00:00", 1'746'061'200},  // no offset: the device's
      {"  2025-05-01T03:00:00+02:00 ", 1'746'061'200},
      {"5/1/2025 3:00:00 AM", 1'746'061'200},  // the older general form, in the device's offset
      {"5/1/2025 3:00:00 PM", 1'746'104'400},
      {"5/1/2025", 1'746'050'400},
      {"2025-05-01", 1'746'050'400},
      {"", std::nullopt},
      {"garbage", std::nullopt},
      {"2025-13-01T00:00:00", std::nullopt},
      {"2025-02-29T00:00:00", std::nullopt},
      {"13/1/2025 3:00:00 AM", std::nullopt},
      {"01.05.2025 03:00:00", std::nullopt},
      {"2021.04.30", std::nullopt},
      {"5/1/2025 3:00:00 nachm.", std::nullopt},
  };
  for (const auto& [text, unix] : cases) {
    SCOPED_TRACE(text);
    const auto parsed = StoredDate::Parse(text);
    ASSERT_EQ(parsed.has_value(), unix.has_value());
    if (parsed) {
      EXPECT_EQ(parsed->UnixSeconds(), *unix);
    }
  }
}

TEST_F(StoredDateTexts, WriteWholeSecondsInTheDevicesOffsetAndReadBackTheSameMoment) {
  const engine::DateTime now = StoredDate::Now().AddSeconds(0.75);
  const std::string text = StoredDate::ToText(now);
  EXPECT_EQ(text, "2025-05-01T02:00:00+02:00");
  EXPECT_EQ(StoredDate::Parse(text)->UnixSeconds(), 1'746'057'600);
  // Rounds down, not towards zero: -1.5 seconds becomes -2, which is 23:59:58.
  EXPECT_EQ(StoredDate::ToText(engine::DateTime::FromUnixMillis(-1500, 0)), "1969-12-31T23:59:58+00:00");

  clock.SetUtcOffset(std::chrono::minutes(-300));
  // Midnight UTC is 19:00 on 30 April at -05:00: the text's +02:00 fixes the moment, and the
  // device's offset decides the calendar day.
  const auto local = StoredDate::ParseLocal(text);
  ASSERT_TRUE(local);
  EXPECT_EQ(local->OffsetMinutes(), -300);
  EXPECT_EQ(local->Day(), 30) << "the device's own calendar day";
  // Here the fraction is cut towards zero, so -1.9 gives -1.
  EXPECT_EQ(StoredDate::WholeSecondsBetween(*local, local->AddSeconds(-1.9)), -1);
}

}  // namespace
}  // namespace game
