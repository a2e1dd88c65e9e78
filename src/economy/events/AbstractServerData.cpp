/*
 * Decides when limited-time events run, and keeps the rows and options the server sends for them.
 * Loading stores the values first, then computes the start and then the end of the window, because
 * both steps read what was stored. Party time repeats a cycle of running and cool-down hours,
 * while the slot events have one window in the current UTC year. IsEventTime then weighs the
 * player's level, the event's switch and the window. A date that cannot be read logs a warning and
 * keeps the event off.
 */
#include "economy/events/AbstractServerData.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

#include "data/player/PlayerDataManager.h"
#include "data/util/Debug.h"

namespace game {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The whole text must be a number: "", " 5", "+5", "12a" and values too big for an int all fail.
// `out` may still change on failure ("12a" leaves 12), so go by the result.
bool ParseInt(std::string_view text, int& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// The month is checked before it indexes DAYS. 29 February passes in 2024 and 2000 but not in 2023
// or 1900.
bool IsDate(std::int64_t year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= DAYS[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Midnight UTC of month/day in `year`; nullopt when that is no date of the year.
std::optional<engine::DateTime> MidnightUtc(int year, int month, int day) {
  if (!IsDate(year, month, day)) return std::nullopt;
  return engine::DateTime::FromLocal(year, month, day, 0, 0, 0, 0);
}

// Takes a number of minDigits to maxDigits digits from the front of text.
bool TakeNumber(std::string_view& text, std::size_t minDigits, std::size_t maxDigits, int& out) {
  // Greedy up to maxDigits: with a limit of 2, "123" gives 12 and leaves "3" for the next step to
  // refuse. On failure neither `text` nor `out` changes.
  std::size_t n = 0;
  int v = 0;
  while (n < text.size() && n < maxDigits && text[n] >= '0' && text[n] <= '9') v = v * 10 + (text[n++] - '0');
  if (n < minDigits) return false;
  text.remove_prefix(n);
  out = v;
  return true;
}

bool Take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// "2020.07.31,00:00:00": year.month.day, a comma, then hours:minutes:seconds.
std::optional<engine::DateTime> ParseDottedUtc(std::string_view text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // The chain runs left to right, each step eating its piece from the front of `text`, so the
  // order of the terms is the format. The last test refuses trailing characters.
  if (!TakeNumber(text, 4, 4, y) || !Take(text, '.') || !TakeNumber(text, 1, 2, mo) || !Take(text, '.') ||
      !TakeNumber(text, 1, 2, d) || !Take(text, ',') || !TakeNumber(text, 1, 2, h) || !Take(text, ':') ||
      !TakeNumber(text, 2, 2, mi) || !Take(text, ':') || !TakeNumber(text, 2, 2, s) || !text.empty()) {
    return std::nullopt;
  }
  if (!IsDate(y, mo, d) || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return engine::DateTime::FromLocal(y, mo, d, h, mi, s, 0);
}

}  // namespace

bool AbstractServerData::IsEventTime() const {
  return IsEventTime(PlayerDataManager::Instance().CurrentLevelNo, engine::DateTime::UtcNow());
}

void AbstractServerData::Parse(const AbstractPacketSeasonEvent& row) {
  SpecEvent = row;
  SetStartTime();
  SetEndTime();
}

// Rows add up from call to call, so a reload must call ClearEventItemReward first or the list
// holds both loads.
void AbstractServerData::Parse(const PacketDataSpecEventReward& row) {
  if (!SpecEventReward) SpecEventReward.emplace();
  SpecEventReward->push_back(row);
}

void AbstractServerData::Parse(const PacketDataSpecCollect& row) {
  if (!SpecColletData) SpecColletData.emplace();
  SpecColletData->push_back(row);
}

void AbstractServerData::ClearEventItemReward() {
  if (SpecEventReward) {
    SpecEventReward->clear();
  } else {
    SpecEventReward.emplace();
  }
}

void AbstractServerData::ClearCollectData() {
  if (SpecColletData) {
    SpecColletData->clear();
  } else {
    SpecColletData.emplace();
  }
}

const std::vector<PacketDataSpecEventReward>& AbstractServerData::EventRewardRows() const {
  // Static, so the reference handed out stays valid after the call.
  static const std::vector<PacketDataSpecEventReward> none;
  return SpecEventReward ? *SpecEventReward : none;
}

const std::vector<PacketDataSpecCollect>& AbstractServerData::CollectRows() const {
  static const std::vector<PacketDataSpecCollect> none;
  return SpecColletData ? *SpecColletData : none;
}

void AbstractServerData::SetOptionValue(const Options& options, std::string_view key, int& field) {
  auto it = options.find(key);
  if (it == options.end()) return;
  int value = 0;
  // The parsed value is used only on success, so "12a" stores 0 and not 12.
  field = ParseInt(it->second, value) ? value : 0;
}

void AbstractServerData::SetOptionValue(const Options& options, std::string_view key, bool& field) {
  auto it = options.find(key);
  // Text other than "1", "true" included, turns the flag off.
  if (it != options.end()) field = it->second == "1";
}

void AbstractServerData::SetOptionValue(const Options& options, std::string_view key, std::string& field) {
  auto it = options.find(key);
  if (it != options.end()) field = it->second;
}

void AbstractServerData::WarnOnce(std::string message) {
  // Only the latest message is remembered, so two faults that alternate are each logged again.
  if (lastWarning_ == message) return;
  Debug::LogWarning(message);
  lastWarning_ = std::move(message);
}

// An option missing from the map keeps its present value. The window is computed last, since it
// needs the start text and both hour counts.
void ServerDataPartyTime::Parse(const Options& options) {
  SetOptionValue(options, "PARTY_TIME_ONOFF", PartyTimeOnOff);
  SetOptionValue(options, "PARTY_TIME_START_LEVEL", PartyTimeStartLevel);
  SetOptionValue(options, "PARTY_TIME_PROGRESS_TIME", PartyTimeProgressTime);
  SetOptionValue(options, "PARTY_TIME_PROGRESS_COOL_TIME", PartyTimeProgressCoolTime);
  SetOptionValue(options, "PARTY_TIME_MOVE_DECREASE_COUNT", PartyTimeMoveDecreaseCount);
  SetOptionValue(options, "PARTY_TIME_PROGRESS_STARTDATETIME", PartyTimeStartDateTime);
  SetStartTime();
  SetEndTime();
}

std::optional<engine::DateTime> ServerDataPartyTime::ParseStartDateTime(std::string_view text) {
  text = Trimmed(text);
  if (auto dotted = ParseDottedUtc(text)) return dotted;
  // ISO 8601 only ("2020-07-31T00:00:00"), not the engine's other general form; without an
  // offset it is UTC like the dotted form, never the device's own time.
  if (text.size() < 16 || text[4] != '-' || (text[10] != 'T' && text[10] != ' ')) return std::nullopt;
  // The search begins after the date, whose own dashes would otherwise look like an offset.
  // "2020-07-31T00:00:00" gets a "Z", while "2020-07-31T09:00:00+09:00" is parsed as it stands.
  const bool namesOffset = text.substr(11).find_first_of("Z+-") != std::string_view::npos;
  return engine::DateTime::Parse(namesOffset ? std::string(text) : std::string(text) + "Z");
}

void ServerDataPartyTime::SetStartTime() {
  const std::optional<engine::DateTime> start = ParseStartDateTime(PartyTimeStartDateTime);
  // SetEndTime and IsEventTime both read this flag, so the start must be set before either is
  // used.
  startReadable_ = start.has_value();
  if (!start) {
    StartTime = engine::DateTime();
    WarnOnce("PARTY_TIME_PROGRESS_STARTDATETIME \"" + PartyTimeStartDateTime +
             "\" is no date-time; party time stays off");
    return;
  }
  const double hours = engine::DateTime::UtcNow().SecondsSince(*start) / 3600.0;
  // In 64 bits: two large hour options must not overflow their sum.
  const std::int64_t cycle = std::int64_t{PartyTimeProgressTime} + PartyTimeProgressCoolTime;
  // Truncated toward zero, so before the start the window is the first cycle, never earlier.
  const auto wholeHours = static_cast<std::int64_t>(hours);
  // With 1 running and 1 cool-down hour the cycle is 2; 5.5 hours after the start, wholeHours is 5
  // and n is 2, so StartTime is the start plus 4 hours. A cycle of 0 skips the division.
  const std::int64_t n = cycle == 0 ? 0 : wholeHours / cycle;
  StartTime = start->AddHours(static_cast<double>(cycle * n));
}

void ServerDataPartyTime::SetEndTime() {
  // In that example the window ends 5 hours after the start.
  EndTime = startReadable_ ? StartTime.AddHours(PartyTimeProgressTime) : engine::DateTime();
}

bool ServerDataPartyTime::IsEventTime(int currentLevel, const engine::DateTime& nowUtc) const {
  // The start level itself is excluded: with the default of 100, party time needs level 101.
  if (currentLevel <= PartyTimeStartLevel) return false;
  if (!PartyTimeOnOff) return false;
  if (!startReadable_) return false;
  // Without a cool-down the window is not looked at, so the event runs even before the start date.
  if (PartyTimeProgressCoolTime == 0) return true;
  const double seconds = nowUtc.SecondsSince(StartTime);
  if (seconds <= 0) return false;
  const double cycle = static_cast<double>(std::int64_t{PartyTimeProgressTime} + PartyTimeProgressCoolTime);
  // The remainder carries the cycle on past EndTime, so no reload is needed for later cycles. With
  // 1 running and 1 cool-down hour, 2.5 hours after StartTime leaves 0.5 and is on; 3.5 leaves 1.5
  // and is off.
  return std::fmod(seconds / 3600.0, cycle) < PartyTimeProgressTime;
}

void ServerDataSlotEvent::SetStartTime() {
  // Without a row the window stays as it is.
  if (!SpecEvent) return;
  const int year = engine::DateTime::UtcNow().Year();
  StartTime = MidnightUtc(year, SpecEvent->start_month, SpecEvent->start_day).value_or(engine::DateTime());
}

void ServerDataSlotEvent::SetEndTime() {
  if (!SpecEvent) return;
  const AbstractPacketSeasonEvent& row = *SpecEvent;
  const int year = engine::DateTime::UtcNow().Year();
  // The start is worked out again here because either bad date must close the window, and one
  // warning then covers both.
  const std::optional<engine::DateTime> start = MidnightUtc(year, row.start_month, row.start_day);
  const std::optional<engine::DateTime> end = MidnightUtc(year, row.end_month, row.end_day);
  if (start && end) {
    // The end is the first moment of the end day, not its last.
    EndTime = *end;
    return;
  }
  // The default end lies in the past, so the event has no window and never runs.
  EndTime = engine::DateTime();
  // Names the start date when that is the bad one, otherwise the end date.
  WarnOnce("season event row " + std::to_string(row.id) + " (\"" + row.event_name +
           "\"): " + std::to_string(start ? row.end_month : row.start_month) + "/" +
           std::to_string(start ? row.end_day : row.start_day) + " is no date of " + std::to_string(year) +
           "; the event does not run");
}

bool ServerDataSlotEvent::IsEventTime(int currentLevel, const engine::DateTime& nowUtc) const {
  // Unlike party time, the start level itself counts: level 5 is enough.
  if (currentLevel < startLevel) return false;
  // With no row stored the switch is not tested, and the window alone decides.
  if (SpecEvent && SpecEvent->open_yn != "y") return false;
  // The exact start moment is still outside the window, while the exact end moment is inside.
  if (nowUtc.SecondsSince(StartTime) <= 0) return false;
  return EndTime.SecondsSince(nowUtc) >= 0;
}

// Fills the base class fields that NameSpecialPopup and AppEventCoinCategory return; left alone,
// they would stay PopupNone and Null.
ServerDataHalloween::ServerDataHalloween() {
  nameSpecialPopup_ = PopupType::PopupSlotSale;
  appEventCoinCategory_ = AppEventManager::CoinCategory::Halloween_Event;
}

ServerDataSaint::ServerDataSaint() {
  nameSpecialPopup_ = PopupType::PopupSaintSale;
  appEventCoinCategory_ = AppEventManager::CoinCategory::SaintPatrick_Event;
}

}  // namespace game
