#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/DateTime.h"

namespace game {

// Date-time texts as the player data and the timers store them. Written in one culture-free
// form (ISO 8601 with the device's offset, whole seconds); read in that form first, then in the
// general form older saves were written in ("5/1/2025 10:00:00 AM"); anything else is absent.
// So neither the device's language nor a change of its time zone moves a stored moment.
class StoredDate {
 public:
  // The device's local now, from the installed wall clock.
  static engine::DateTime Now() { return engine::DateTime::Now(); }

  static std::string ToText(const engine::DateTime& time);
  // Also the ISO date alone ("2025-05-01", midnight in the device's offset): server options give
  // start dates that way.
  static std::optional<engine::DateTime> Parse(std::string_view text);
  // The same moment shown in the device's offset now, so calendar days are the device's days.
  static std::optional<engine::DateTime> ParseLocal(std::string_view text);

  // Whole seconds from `from` to `to`, truncated toward zero (negative once `to` has passed).
  static std::int64_t WholeSecondsBetween(const engine::DateTime& from, const engine::DateTime& to);
};

}  // namespace game
