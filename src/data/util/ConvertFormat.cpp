/*
 * Converts counts, durations, date-times and colour channels from one form to another, with no
 * state kept between calls.
 */
#include "data/util/ConvertFormat.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "data/util/Utils.h"
#include "engine/time/WallClock.h"

namespace game {

const engine::DateTime ConvertFormat::Epoch = engine::DateTime::FromUnixSeconds(0, 0);

std::string ConvertFormat::ConvertNumberToCurrency(std::int64_t number) {
  return Utils::GetCurrencyNumberString(number);
}

std::string ConvertFormat::ConvertTimToMS(std::int64_t seconds) {
  const std::int64_t s = std::max<std::int64_t>(0, seconds);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02" PRId64 ":%02" PRId64, s / 60, s % 60);
  return buf;
}

std::string ConvertFormat::ConvertTimeToHMS(std::int64_t seconds) {
  const std::int64_t s = std::max<std::int64_t>(0, seconds);
  char buf[64];
  // The whole hours come off before the minutes are counted: 3725 % 3600 leaves 125, which gives 2
  // minutes, and 3725 % 60 gives 5 seconds.
  std::snprintf(buf, sizeof buf, "%02" PRId64 ":%02" PRId64 ":%02" PRId64, s / 3600, (s % 3600) / 60, s % 60);
  return buf;
}

std::int64_t ConvertFormat::ConvertToTimestamp(const engine::DateTime& time) {
  // The division drops the fraction towards zero: 1999 ms gives 1, and -1500 ms, a time before
  // 1970, gives -1.
  return (time.UnixMillis() - Epoch.UnixMillis()) / 1000;
}

engine::DateTime ConvertFormat::UnixTimeStampToDateTime(double unixTimeStamp) {
  const int offset = static_cast<int>(engine::WallClock::Current().UtcOffset().count());
  return Utils::UnixTimeStampToDateTime(unixTimeStamp).InOffset(offset);
}

std::chrono::milliseconds ConvertFormat::GetRemainTime(std::string_view start, std::string_view end) {
  const auto startTime = engine::DateTime::Parse(start);
  const auto endTime = engine::DateTime::Parse(end);
  if (!startTime || !endTime) return std::chrono::milliseconds{0};
  // An end already past gives a negative span (5 seconds ago is -5000 ms), so a caller testing for
  // expiry has to accept values below zero.
  return std::chrono::milliseconds{endTime->UnixMillis() - engine::DateTime::UtcNow().UnixMillis()};
}

engine::Color ConvertFormat::ConvertColor(float r, float g, float b) { return ConvertColor(r, g, b, 255.0f); }

engine::Color ConvertFormat::ConvertColor(float r, float g, float b, float a) {
  // Channels count from 0 to 255 and are not clamped: 51 gives 0.2, 510 gives 2.
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace game
