/*
 * Converts between text, calendar fields and a count of milliseconds since 1970-01-01 UTC, which
 * each DateTime holds beside the offset it is shown in. Going in, Parse tries the ISO form and
 * then month/day/year, checks the fields and lets FromLocal subtract the offset. Going out, Fields
 * adds the offset back and splits the sum into whole days and a time of day. Changing the offset
 * therefore alters what is displayed and never the moment itself.
 */
#include "engine/time/DateTime.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "engine/time/WallClock.h"

namespace engine {

// Years are counted from March, so the leap day comes last and month lengths follow one formula.
// For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
// 719468 gives 0.
std::int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  // Subtracting 399 makes negative years round down, which keeps yoe within 0..399: year -1 gives
  // era -1 and yoe 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153u * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2u) / 5u + static_cast<unsigned>(d) - 1u;
  const unsigned doe = yoe * 365u + yoe / 4u - yoe / 100u + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before dividing by 365. On the last day of an era, doe 146096 becomes
  // 145999, giving year 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March, so 10 and 11 are January and February, which belong to the following
  // civil year.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

namespace {

// Rounds down for a positive b, where plain division would round toward zero: -1 ms over a day
// gives -1, so moments before 1970 land on the previous day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int DeviceOffsetMinutes() { return static_cast<int>(WallClock::Current().UtcOffset().count()); }

// A tiny cursor over the text for the two accepted forms.
struct Cursor {
  std::string_view s;
  size_t i = 0;
  bool Done() const { return i >= s.size(); }
  bool Eat(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  // Stops at maxDigits and leaves further digits for the next check to reject. On failure out is
  // unchanged, but the cursor has already moved past the digits it read.
  bool Int(int minDigits, int maxDigits, int& out) {
    size_t start = i;
    int v = 0;
    while (i < s.size() && i - start < static_cast<size_t>(maxDigits) && std::isdigit(static_cast<unsigned char>(s[i]))) {
      v = v * 10 + (s[i] - '0');
      ++i;
    }
    if (i - start < static_cast<size_t>(minDigits)) return false;
    out = v;
    return true;
  }
  void SkipSpaces() {
    while (i < s.size() && s[i] == ' ') ++i;
  }
};

// The month is range-checked before it indexes the table. February 29 passes in 2000 and 2024 but
// not in 1900, and a leap second (60) is refused.
bool ValidCivil(int y, int mo, int d, int h, int mi, int se) {
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 59) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  int dim = days[mo - 1] + (mo == 2 && leap ? 1 : 0);
  return d <= dim;
}

std::optional<DateTime> ParseIso(std::string_view text) {
  Cursor c{text};
  int y, mo, d, h, mi, se = 0, millis = 0;
  if (!c.Int(4, 4, y) || !c.Eat('-') || !c.Int(2, 2, mo) || !c.Eat('-') || !c.Int(2, 2, d)) return std::nullopt;
  if (!c.Eat('T') && !c.Eat(' ')) return std::nullopt;
  if (!c.Int(2, 2, h) || !c.Eat(':') || !c.Int(2, 2, mi)) return std::nullopt;
  if (c.Eat(':') && !c.Int(2, 2, se)) return std::nullopt;
  if (c.Eat('.')) {
    size_t start = c.i;
    int frac = 0, digits = 0;
    while (!c.Done() && std::isdigit(static_cast<unsigned char>(c.s[c.i]))) {
      // Only three digits count and the rest are skipped, so ".1239" is 123 ms; the padding loop
      // below turns ".5" into 500.
      if (digits < 3) {
        frac = frac * 10 + (c.s[c.i] - '0');
        ++digits;
      }
      ++c.i;
    }
    if (c.i == start) return std::nullopt;
    while (digits < 3) {
      frac *= 10;
      ++digits;
    }
    millis = frac;
  }
  int offset;
  if (c.Done()) {
    offset = DeviceOffsetMinutes();
  } else if (c.Eat('Z')) {
    offset = 0;
  } else {
    // The sign covers hours and minutes together, so "-03:30" is -210. The colon and the minutes
    // are optional: "+0900" and "+09" both give 540.
    int sign = c.Eat('+') ? 1 : (c.Eat('-') ? -1 : 0);
    int oh, om = 0;
    if (sign == 0 || !c.Int(2, 2, oh)) return std::nullopt;
    c.Eat(':');
    if (!c.Done() && !c.Int(2, 2, om)) return std::nullopt;
    if (oh > 18 || om > 59) return std::nullopt;
    offset = sign * (oh * 60 + om);
  }
  // Trailing text fails the whole parse, and the fields must be checked here because FromLocal
  // does no range checks.
  if (!c.Done() || !ValidCivil(y, mo, d, h, mi, se)) return std::nullopt;
  return DateTime::FromLocal(y, mo, d, h, mi, se, offset).AddSeconds(millis / 1000.0);
}

std::optional<DateTime> ParseGeneral(std::string_view text) {
  Cursor c{text};
  int mo, d, y, h, mi, se = 0;
  if (!c.Int(1, 2, mo) || !c.Eat('/') || !c.Int(1, 2, d) || !c.Eat('/') || !c.Int(4, 4, y)) return std::nullopt;
  c.SkipSpaces();
  if (c.Done()) {
    h = mi = 0;
  } else {
    if (!c.Int(1, 2, h) || !c.Eat(':') || !c.Int(2, 2, mi)) return std::nullopt;
    if (c.Eat(':') && !c.Int(2, 2, se)) return std::nullopt;
    c.SkipSpaces();
    if (!c.Done()) {
      std::string_view rest = text.substr(c.i);
      bool pm;
      if (rest == "AM" || rest == "am") pm = false;
      else if (rest == "PM" || rest == "pm") pm = true;
      else return std::nullopt;
      if (h < 1 || h > 12) return std::nullopt;
      // Maps the 12-hour clock: 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
      h = (h % 12) + (pm ? 12 : 0);
      c.i = text.size();
    }
  }
  if (!ValidCivil(y, mo, d, h, mi, se)) return std::nullopt;
  return DateTime::FromLocal(y, mo, d, h, mi, se, DeviceOffsetMinutes());
}

}  // namespace

DateTime DateTime::FromUnixSeconds(std::int64_t unixSeconds, int offsetMinutes) {
  return FromUnixMillis(unixSeconds * 1000, offsetMinutes);
}

DateTime DateTime::FromUnixMillis(std::int64_t unixMillis, int offsetMinutes) {
  DateTime t;
  t.unixMillis_ = unixMillis;
  t.offsetMinutes_ = offsetMinutes;
  return t;
}

// Local time minus the offset is UTC: 10:00 at +540 minutes is stored as 01:00 UTC.
DateTime DateTime::FromLocal(int year, int month, int day, int hour, int minute, int second, int offsetMinutes) {
  std::int64_t days = DaysFromCivil(year, month, day);
  std::int64_t localSeconds = days * 86400 + hour * 3600 + minute * 60 + second;
  return FromUnixSeconds(localSeconds - offsetMinutes * 60, offsetMinutes);
}

DateTime DateTime::Now() {
  auto& clock = WallClock::Current();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock.NowUtc().time_since_epoch()).count();
  return FromUnixMillis(ms, static_cast<int>(clock.UtcOffset().count()));
}

DateTime DateTime::UtcNow() { return Now().InOffset(0); }

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  // Text such as "5/1/2025" fails at once here for want of a four-digit year, then gets a fresh
  // cursor in ParseGeneral.
  if (auto iso = ParseIso(text)) return iso;
  return ParseGeneral(text);
}

// One millisecond before 1970 in UTC gives day -1 and msOfDay 86399999, hence 1969-12-31
// 23:59:59.999.
DateTime::Civil DateTime::Fields() const {
  std::int64_t localMs = unixMillis_ + static_cast<std::int64_t>(offsetMinutes_) * 60'000;
  std::int64_t days = FloorDiv(localMs, 86'400'000);
  std::int64_t msOfDay = localMs - days * 86'400'000;
  Civil c{};
  CivilFromDays(days, c.year, c.month, c.day);
  c.hour = static_cast<int>(msOfDay / 3'600'000);
  c.minute = static_cast<int>((msOfDay / 60'000) % 60);
  c.second = static_cast<int>((msOfDay / 1000) % 60);
  c.millis = static_cast<int>(msOfDay % 1000);
  return c;
}

std::string DateTime::ToIsoString() const {
  Civil c = Fields();
  char buf[40];
  int off = offsetMinutes_;
  char sign = off < 0 ? '-' : '+';
  // The sign is printed separately, so the value must be positive for / and % to give clean parts:
  // -210 prints as "-03:30".
  if (off < 0) off = -off;
  if (c.millis != 0) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second, c.millis, sign, off / 60, off % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                  c.second, sign, off / 60, off % 60);
  }
  return buf;
}

DateTime DateTime::InOffset(int offsetMinutes) const { return FromUnixMillis(unixMillis_, offsetMinutes); }

int DateTime::Year() const { return Fields().year; }
int DateTime::Month() const { return Fields().month; }
int DateTime::Day() const { return Fields().day; }
int DateTime::Hour() const { return Fields().hour; }
int DateTime::Minute() const { return Fields().minute; }
int DateTime::Second() const { return Fields().second; }

// Adding 7 lifts the negative remainder of days before 1970: day -1 gives (-1 + 7 + 4) % 7 = 3, a
// Wednesday.
int DateTime::DayOfWeek() const {
  std::int64_t localMs = unixMillis_ + static_cast<std::int64_t>(offsetMinutes_) * 60'000;
  std::int64_t days = FloorDiv(localMs, 86'400'000);
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int DateTime::DayOfYear() const {
  Civil c = Fields();
  return static_cast<int>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1)) + 1;
}

DateTime DateTime::Date() const {
  Civil c = Fields();
  return FromLocal(c.year, c.month, c.day, 0, 0, 0, offsetMinutes_);
}

// The cast truncates, so half a millisecond is added away from zero first: 0.0004 s adds nothing,
// 0.0006 s adds 1 ms.
DateTime DateTime::AddSeconds(double s) const {
  return FromUnixMillis(unixMillis_ + static_cast<std::int64_t>(s * 1000.0 + (s >= 0 ? 0.5 : -0.5)), offsetMinutes_);
}

}  // namespace engine
