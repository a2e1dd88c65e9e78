/*
 * Keeps each event's progress as one underscore-separated text record and works out from the UTC
 * clock when a daily reward or alert is due again. Load parses the record, falls back to defaults
 * when it is absent or malformed, and writes the result back. Tick compares the window copied from
 * the server with the current time, refreshes the time left and can switch the event off, but
 * never on.
 */
#include "economy/events/AbstractUserEventLocalData.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "data/player/PlayerStores.h"
#include "data/util/Debug.h"
#include "economy/events/AbstractServerData.h"

namespace game {

namespace {

// Gives at least one part: text without the separator comes back whole, and "a_" gives "a" and an
// empty part, so callers can test the exact part count.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// The whole text as a decimal integer.
std::optional<int> ToInt(const std::string& text) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end check makes "12x" fail instead of giving 12; a number too large for int fails through
  // ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Pads to two digits but never cuts: 7 gives "07" and 123 gives "123".
std::string Two(long long v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", v);
  return buf;
}

// Every save reaches the storage at once: a record is the only copy of the event's progress.
void Write(const char* key, const std::string& value) {
  PlayerStores& stores = PlayerStores::Current();
  stores.Plain().SetText(key, value);
  stores.Flush();
}

std::string Read(const char* key) { return PlayerStores::Current().Plain().GetText(key); }

void WarnUnreadable(const char* key, const std::string& saved) {
  Debug::LogWarning(std::string("the saved \"") + key + "\" record \"" + saved +
                    "\" is unreadable; it starts again from the defaults");
}

struct PartyRecord {
  engine::DateTime viewAlertTime;
  int step = 0;
};

// "<date-time>_<step>"; nullopt when the parts are not there, do not parse, or the step is no
// party step.
std::optional<PartyRecord> ReadPartyRecord(const std::string& saved) {
  const std::vector<std::string> parts = Split(saved, '_');
  if (parts.size() != 2) return std::nullopt;
  const std::optional<engine::DateTime> time = engine::DateTime::Parse(parts[0]);
  const std::optional<int> step = ToInt(parts[1]);
  // Step 0 is accepted because Clear saves it.
  if (!time || !step || *step < 0 || *step > ServerDataPartyTime::MAXACHIEVEMENTGOALCOUNT) return std::nullopt;
  return PartyRecord{*time, *step};
}

struct SlotRecord {
  engine::DateTime savedAt;
  bool freeSpin = false;
  bool specialShop = false;
};

// "<date-time>_<free spin>_<special shop>".
std::optional<SlotRecord> ReadSlotRecord(const std::string& saved) {
  const std::vector<std::string> parts = Split(saved, '_');
  if (parts.size() != 3) return std::nullopt;
  const std::optional<engine::DateTime> time = engine::DateTime::Parse(parts[0]);
  const std::optional<int> freeSpin = ToInt(parts[1]);
  const std::optional<int> specialShop = ToInt(parts[2]);
  if (!time || !freeSpin || !specialShop) return std::nullopt;
  // The time is converted to UTC so that Load can compare its Day() with that of UtcNow(); a
  // non-zero flag counts as true.
  return SlotRecord{time->ToUtc(), *freeSpin != 0, *specialShop != 0};
}

}  // namespace

std::string AbstractUserEventLocalData::RemainTimeText(double seconds) {
  // Fractions are dropped and a negative time becomes 0. For 90000 seconds, days is 1 and hours is
  // 25 % 24 = 1, giving "01d 01h"; 3600 gives "00d 01h".
  const auto total = static_cast<long long>(seconds < 0 ? 0 : seconds);
  const long long days = total / 86400;
  const long long hours = total / 3600 % 24;
  if (days != 0 || hours != 0) return Two(days) + "d " + Two(hours) + "h";
  return Two(total / 60 % 60) + "m " + Two(total % 60) + "s";
}

UserLocalPartyTime::UserLocalPartyTime() { Load(); }

void UserLocalPartyTime::Load() {
  const std::string saved = Read(LOCALDATA_PARTYTIME);
  const std::optional<PartyRecord> record = saved.empty() ? std::nullopt : ReadPartyRecord(saved);
  if (!record) {
    if (!saved.empty()) WarnUnreadable(LOCALDATA_PARTYTIME, saved);
    // A new player starts on step 1 with the alert allowed.
    IsViewAlert = true;
    AchievementGoalCount = 1;
    ViewAlertTime = engine::DateTime();
    Save();
    return;
  }
  ViewAlertTime = record->viewAlertTime;
  IsViewAlert = false;
  Save();
  // Needs ViewAlertTime from the record, set above: the alert is allowed again only when at least
  // 24 hours have passed since then. Tick does not repeat this check.
  SetIsViewAlertTime(engine::DateTime::UtcNow());
  AchievementGoalCount = record->step;
  Save();
}

void UserLocalPartyTime::Save() {
  Write(LOCALDATA_PARTYTIME, ViewAlertTime.ToIsoString() + "_" + std::to_string(AchievementGoalCount));
}

void UserLocalPartyTime::Clear() {
  // The alert time is kept. A later Load accepts the saved 0 and does not go back to step 1.
  AchievementGoalCount = 0;
  Save();
}

// The count must lie between 0 and MAXACHIEVEMENTGOALCOUNT; otherwise the next Load rejects the
// whole record, alert time included.
void UserLocalPartyTime::SetAchievementGoalCount(int count) {
  AchievementGoalCount = count;
  Save();
}

void UserLocalPartyTime::SetViewAlertTime(engine::DateTime time) {
  IsViewAlert = false;
  ViewAlertTime = time;
  Save();
}

void UserLocalPartyTime::SetIsViewAlertTime(engine::DateTime time) {
  // Changes the flag in memory only; 86399 seconds is still too early, 86400 is enough.
  IsViewAlert = time.SecondsSince(ViewAlertTime) >= 86400.0;
}

void UserLocalPartyTime::Tick() {
  const engine::DateTime now = engine::DateTime::UtcNow();
  // The end moment itself still counts as running, with 0 seconds left.
  if (now <= endTime_) {
    remainTime_ = endTime_.SecondsSince(now);
  } else {
    IsEventOn = false;
    remainTime_ = 0;
  }
}

void UserLocalSlotEventTime::Load() {
  const std::string saved = Read(key_);
  if (!saved.empty()) {
    const std::optional<SlotRecord> record = ReadSlotRecord(saved);
    if (record) {
      IsFreeSpin = record->freeSpin;
      IsSpecialShop = record->specialShop;
      const engine::DateTime now = engine::DateTime::UtcNow();
      // Both tests are needed. From 23:00 on the 5th to 01:00 on the 6th only two hours pass, but
      // the day differs; from the 5th of one month to the 5th of the next the day matches, but far
      // more than 86400 seconds have passed.
      if (now.SecondsSince(record->savedAt) < 86400.0 && now.Day() == record->savedAt.Day()) {
        // Save also sets LocalSaveTime, which the record has not filled and which Tick and the
        // countdown read.
        Save();
        return;
      }
    } else {
      WarnUnreadable(key_, saved);
    }
  }
  // No record, or one from an earlier UTC day: the daily spin and offer are back.
  IsFreeSpin = true;
  IsSpecialShop = true;
  Save();
}

void UserLocalSlotEventTime::Save() {
  // Each save moves the reference point for the daily reset to the current time.
  LocalSaveTime = engine::DateTime::UtcNow();
  Write(key_, LocalSaveTime.ToIsoString() + "_" + (IsFreeSpin ? "1" : "0") + "_" + (IsSpecialShop ? "1" : "0"));
}

void UserLocalSlotEventTime::UpdateFreeSpin(bool freeSpin) {
  IsFreeSpin = freeSpin;
  Save();
}

void UserLocalSlotEventTime::Tick() {
  const engine::DateTime now = engine::DateTime::UtcNow();
  if (now <= endTime_ && now >= startTime_) {
    remainTime_ = endTime_.SecondsSince(now);
    const engine::DateTime saved = LocalSaveTime.ToUtc();
    // The same day rule as in Load, for a game left running over midnight. LocalSaveTime stays old
    // after the re-arming, but spending the spin through UpdateFreeSpin stamps the new day, so the
    // spin is not granted twice.
    const bool newDay = now.SecondsSince(saved) >= 86400.0 || now.Day() != saved.Day();
    // Re-armed in memory only; the next save stores it.
    if (newDay && !IsFreeSpin) {
      IsFreeSpin = true;
      IsSpecialShop = true;
    }
  } else {
    IsEventOn = false;
    remainTime_ = 0;
  }
}

std::string UserLocalSlotEventTime::GetRemainFreeTimeToString() const {
  if (IsFreeSpin) return "";
  const engine::DateTime next = LocalSaveTime.ToUtc().AddDays(1);
  if (endTime_.SecondsSince(next) <= 0) return "";
  // Date() cuts the time of day, leaving the midnight after the save. Saved at 20:00 and read at
  // 22:30, 5400 seconds remain and the text is "01:30:00"; past midnight, before Tick re-arms the
  // spin, it stays at "00:00:00".
  const double seconds = next.Date().SecondsSince(engine::DateTime::UtcNow());
  const auto total = static_cast<long long>(seconds < 0 ? 0 : seconds);
  return Two(total / 3600 % 24) + ":" + Two(total / 60 % 60) + ":" + Two(total % 60);
}

}  // namespace game
