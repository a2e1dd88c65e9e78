#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A moment with the UTC offset it is shown in. Stored texts use one culture-independent form
// (ISO 8601 with the offset), so a device's locale never changes what is written.
class DateTime {
 public:
  DateTime() = default;
  static DateTime FromUnixSeconds(std::int64_t unixSeconds, int offsetMinutes = 0);
  static DateTime FromUnixMillis(std::int64_t unixMillis, int offsetMinutes = 0);
  // Civil fields in the given offset.
  static DateTime FromLocal(int year, int month, int day, int hour, int minute, int second, int offsetMinutes);

  // Now in the device's offset / in UTC, from the installed WallClock.
  static DateTime Now();
  static DateTime UtcNow();

  // Reads "2025-05-01T10:00:00+09:00" (also "Z", fractions, or no offset = the device's), then the
  // general form "5/1/2025 10:00:00 AM" (month/day/year, in the device's offset). Else nullopt.
  static std::optional<DateTime> Parse(std::string_view text);
  std::string ToIsoString() const;

  std::int64_t UnixSeconds() const { return unixMillis_ / 1000; }
  std::int64_t UnixMillis() const { return unixMillis_; }
  int OffsetMinutes() const { return offsetMinutes_; }
  DateTime InOffset(int offsetMinutes) const;
  DateTime ToUtc() const { return InOffset(0); }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int DayOfWeek() const;  // 0 = Sunday
  int DayOfYear() const;  // 1-based
  // Midnight of the same civil day, in the same offset.
  DateTime Date() const;

  DateTime AddSeconds(double s) const;
  DateTime AddMinutes(double m) const { return AddSeconds(m * 60); }
  DateTime AddHours(double h) const { return AddSeconds(h * 3600); }
  DateTime AddDays(double d) const { return AddSeconds(d * 86400); }
  // (this - other) in seconds, fractional.
  double SecondsSince(const DateTime& other) const { return static_cast<double>(unixMillis_ - other.unixMillis_) / 1000.0; }

  bool operator==(const DateTime& o) const { return unixMillis_ == o.unixMillis_; }
  auto operator<=>(const DateTime& o) const { return unixMillis_ <=> o.unixMillis_; }

 private:
  struct Civil {
    int year, month, day, hour, minute, second, millis;
  };
  Civil Fields() const;
  std::int64_t unixMillis_ = 0;
  int offsetMinutes_ = 0;
};

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d);
void CivilFromDays(std::int64_t days, int& y, int& m, int& d);

}  // namespace engine
