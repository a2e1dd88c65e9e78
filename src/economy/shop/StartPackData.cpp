/*
 * Keeps the starter pack's offer window as one stored opening time and works out its state from
 * the clock on each question. Init loads the saved time and the bought flag, FirstOpen stamps and
 * saves a new window, and Tick refreshes the remaining seconds from it. The server table gives
 * both lengths in minutes, while the arithmetic here is in seconds.
 */
#include "economy/shop/StartPackData.h"

#include "data/player/PlayerStores.h"
#include "data/player/StoredDate.h"
#include "data/server/ServerDataTable.h"

namespace game {

namespace {

double DurationSeconds() { return ServerDataTable::Instance().StarterPackDurationTime * 60.0; }
int NextMinutes() { return ServerDataTable::Instance().StarterPackNextTime; }

}  // namespace

std::optional<double> StartPackData::Elapsed() const {
  if (OpenTime.empty()) return std::nullopt;
  const auto opened = StoredDate::Parse(OpenTime);
  if (!opened) return std::nullopt;
  return engine::DateTime::UtcNow().SecondsSince(*opened);
}

// With a duration of 60 and a pause of 30 minutes the window is open below 3600 s, closed up to
// and including 5400 s, and open again after that. A pause of -1 means it never reopens.
bool StartPackData::IsOpenStartPackTime() const {
  const auto t = Elapsed();
  if (!t) return true;
  if (*t < DurationSeconds()) return true;
  if (NextMinutes() == -1) return false;
  return *t > DurationSeconds() + NextMinutes() * 60.0;
}

// Differs from IsOpenStartPackTime while the window is running: that one is true then, this one
// false, so a running window is not taken for a new one.
bool StartPackData::IsFirstOpen() const {
  const auto t = Elapsed();
  if (!t) return true;
  if (*t < DurationSeconds() || NextMinutes() == -1) return false;
  return *t > DurationSeconds() + NextMinutes() * 60.0;
}

void StartPackData::RecomputeRemainTime() {
  const auto t = Elapsed();
  RemainTime = t ? DurationSeconds() - *t : 0;
}

void StartPackData::FirstOpen() {
  // Written in the culture-independent form; the general form of older saves is read too.
  OpenTime = StoredDate::ToText(engine::DateTime::UtcNow());
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  plain.SetText(OPEN_STARTPACK_UTCTIME, OpenTime);
  RecomputeRemainTime();
}

void StartPackData::Tick() {
  if (!IsOpenStartPackTime() || OpenTime.empty()) {
    RemainTime = 0;
    return;
  }
  RecomputeRemainTime();
}

void StartPackData::Init() {
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  OpenTime = plain.GetText(OPEN_STARTPACK_UTCTIME, "");
  IsBuy = plain.GetInt(OPEN_STARTPACK_BUYABLED, 0);
  if (IsOpenStartPackTime() && !OpenTime.empty()) RecomputeRemainTime();
}

void StartPackData::Clear() {
  IsBuy = 1;
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  plain.SetInt(OPEN_STARTPACK_BUYABLED, 1);
}

}  // namespace game
