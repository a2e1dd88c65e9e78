#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/time/DateTime.h"

namespace game {

class ConvertFormat {
 public:
  static const engine::DateTime Epoch;

  // Thousands grouped with ",".
  static std::string ConvertNumberToCurrency(std::int64_t number);
  // "mm:ss" with the minutes unbounded (3725 gives 62:05); a negative duration shows as 0.
  static std::string ConvertTimToMS(std::int64_t seconds);
  // "hh:mm:ss" (3725 gives 01:02:05); a negative duration shows as 0.
  static std::string ConvertTimeToHMS(std::int64_t seconds);
  // Whole seconds since 1970 UTC, whatever offset the date-time is shown in.
  static std::int64_t ConvertToTimestamp(const engine::DateTime& time);
  // 1970 UTC plus the seconds, shown in the device's offset (for display).
  static engine::DateTime UnixTimeStampToDateTime(double unixTimeStamp);
  // From now to the end; zero when either text is not a date-time. `start` only has to be
  // readable: the span always runs from now.
  static std::chrono::milliseconds GetRemainTime(std::string_view start, std::string_view end);
  static engine::Color ConvertColor(float r, float g, float b);
  static engine::Color ConvertColor(float r, float g, float b, float a);
};

}  // namespace game
