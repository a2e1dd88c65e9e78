#include "economy/events/AbstractServerData.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "services/analytics/AppEventCommonParameters.h"

namespace game {

namespace {

bool ParseInt(std::string_view text, int& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool AbstractServerData::IsEventTime() const {
  return IsEventTime(AppEventCommonParameters::Gather().currentLevelNo, engine::DateTime::UtcNow());
}

void AbstractServerData::Parse(const AbstractPacketSeasonEvent& row) {
  SpecEvent = row;
  SetStartTime();
  SetEndTime();
}

void AbstractServerData::SetOptionValue(const Options& options, std::string_view key, int& field) {
  auto it = options.find(key);
  if (it == options.end()) return;
  int value = 0;
  field = ParseInt(it->second, value) ? value : 0;
}

void AbstractServerData::SetOptionValue(const Options& options, std::string_view key, bool& field) {
  auto it = options.find(key);
  if (it != options.end()) field = it->second == "1";
}

void AbstractServerData::SetOptionValue(const Options& options, std::string_view key, std::string& field) {
  auto it = options.find(key);
  if (it != options.end()) field = it->second;
}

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
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  const std::string copy(text);
  if (std::sscanf(copy.c_str(), "%d.%d.%d,%d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
    return engine::DateTime::Parse(text);
  }
  return engine::DateTime::FromLocal(y, mo, d, h, mi, s, 0);
}

void ServerDataPartyTime::SetWindow(const engine::DateTime& nowUtc) {
  const engine::DateTime start = ParseStartDateTime(PartyTimeStartDateTime).value_or(engine::DateTime());
  const double hours = nowUtc.SecondsSince(start) / 3600.0;
  const int cycle = PartyTimeProgressTime + PartyTimeProgressCoolTime;
  // Truncated toward zero, so before the start the window is the first cycle, never earlier.
  const auto wholeHours = static_cast<std::int64_t>(hours);
  const std::int64_t n = cycle == 0 ? 0 : wholeHours / cycle;
  StartTime = start.AddHours(static_cast<double>(cycle * n));
  EndTime = StartTime.AddHours(PartyTimeProgressTime);
}

bool ServerDataPartyTime::IsEventTime(int currentLevel, const engine::DateTime& nowUtc) const {
  if (currentLevel <= PartyTimeStartLevel) return false;
  if (!PartyTimeOnOff) return false;
  if (PartyTimeProgressCoolTime == 0) return true;
  const double seconds = nowUtc.SecondsSince(StartTime);
  if (seconds <= 0) return false;
  const double cycle = PartyTimeProgressTime + PartyTimeProgressCoolTime;
  return std::fmod(seconds / 3600.0, cycle) < PartyTimeProgressTime;
}

void ServerDataSlotEvent::SetStartTime() {
  if (!SpecEvent) return;
  const int year = engine::DateTime::UtcNow().Year();
  StartTime = engine::DateTime::FromLocal(year, SpecEvent->start_month, SpecEvent->start_day, 0, 0, 0, 0);
}

void ServerDataSlotEvent::SetEndTime() {
  if (!SpecEvent) return;
  const int year = engine::DateTime::UtcNow().Year();
  EndTime = engine::DateTime::FromLocal(year, SpecEvent->end_month, SpecEvent->end_day, 0, 0, 0, 0);
}

bool ServerDataSlotEvent::IsEventTime(int currentLevel, const engine::DateTime& nowUtc) const {
  if (currentLevel < startLevel) return false;
  if (SpecEvent && SpecEvent->open_yn != "y") return false;
  if (nowUtc.SecondsSince(StartTime) <= 0) return false;
  return EndTime.SecondsSince(nowUtc) >= 0;
}

ServerDataHalloween::ServerDataHalloween() {
  nameSpecialPopup_ = PopupType::PopupSlotSale;
  appEventCoinCategory_ = AppEventManager::CoinCategory::Halloween_Event;
}

ServerDataSaint::ServerDataSaint() {
  nameSpecialPopup_ = PopupType::PopupSaintSale;
  appEventCoinCategory_ = AppEventManager::CoinCategory::SaintPatrick_Event;
}

}  // namespace game
