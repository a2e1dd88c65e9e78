#include "economy/events/AbstractUserEventLocalData.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/app/App.h"

namespace game {

namespace {

engine::KeyValueStore* Settings() {
  engine::App* app = engine::App::Current();
  return app != nullptr ? &app->Settings() : nullptr;
}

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

int ToInt(const std::string& text) {
  int v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

std::string Two(long long v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", v);
  return buf;
}

void Write(const char* key, const std::string& value) {
  if (engine::KeyValueStore* settings = Settings()) {
    settings->SetText(key, value);
    settings->Flush();
  }
}

std::string Read(const char* key) {
  engine::KeyValueStore* settings = Settings();
  return settings != nullptr ? settings->GetText(key) : std::string();
}

}  // namespace

std::string AbstractUserEventLocalData::RemainTimeText(double seconds) {
  const auto total = static_cast<long long>(seconds < 0 ? 0 : seconds);
  const long long days = total / 86400;
  const long long hours = total / 3600 % 24;
  if (days != 0 || hours != 0) return Two(days) + "d " + Two(hours) + "h";
  return Two(total / 60 % 60) + "m " + Two(total % 60) + "s";
}

UserLocalPartyTime::UserLocalPartyTime() { Load(); }

void UserLocalPartyTime::Load() {
  const std::string saved = Read(LOCALDATA_PARTYTIME);
  if (saved.empty()) {
    // A new player starts on step 1 with the alert allowed.
    IsViewAlert = true;
    AchievementGoalCount = 1;
    Save();
    return;
  }
  const std::vector<std::string> parts = Split(saved, '_');
  ViewAlertTime = engine::DateTime::Parse(parts[0]).value_or(engine::DateTime());
  IsViewAlert = false;
  Save();
  SetIsViewAlertTime(engine::DateTime::UtcNow());
  AchievementGoalCount = parts.size() > 1 ? ToInt(parts[1]) : 0;
  Save();
}

void UserLocalPartyTime::Save() {
  Write(LOCALDATA_PARTYTIME, ViewAlertTime.ToIsoString() + "_" + std::to_string(AchievementGoalCount));
}

void UserLocalPartyTime::Clear() {
  AchievementGoalCount = 0;
  Save();
}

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
  IsViewAlert = time.SecondsSince(ViewAlertTime) >= 86400.0;
}

void UserLocalPartyTime::Tick() {
  const engine::DateTime now = engine::DateTime::UtcNow();
  if (now <= endTime_) {
    remainTime_ = endTime_.SecondsSince(now);
  } else {
    IsEventOn = false;
    remainTime_ = 0;
  }
}

void UserLocalSlotEventTime::Load() {
  const std::string saved = Read(key_);
  const engine::DateTime now = engine::DateTime::UtcNow();
  if (!saved.empty()) {
    const std::vector<std::string> parts = Split(saved, '_');
    const engine::DateTime savedAt = engine::DateTime::Parse(parts[0]).value_or(engine::DateTime()).ToUtc();
    IsFreeSpin = parts.size() > 1 && ToInt(parts[1]) != 0;
    IsSpecialShop = parts.size() > 2 && ToInt(parts[2]) != 0;
    if (now.SecondsSince(savedAt) < 86400.0 && now.Day() == savedAt.Day()) {
      Save();
      return;
    }
  }
  // No record, or one from an earlier UTC day: the daily spin and offer are back.
  IsFreeSpin = true;
  IsSpecialShop = true;
  Save();
}

void UserLocalSlotEventTime::Save() {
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
  const double seconds = next.Date().SecondsSince(engine::DateTime::UtcNow());
  const auto total = static_cast<long long>(seconds < 0 ? 0 : seconds);
  return Two(total / 3600 % 24) + ":" + Two(total / 60 % 60) + ":" + Two(total % 60);
}

}  // namespace game
