/*
 * Keeps each timer as a date text in the plain store and works out the time left against the clock
 * on every call, so nothing counts down in memory and timers run on while the game is closed. The
 * slots and the prize shop store an end, while the sale window is read from the server options.
 * The block-collect cycle stores a start and an event count: CheckBlockCollect tests the window
 * and, outside it, calls SetStartTime, which moves an ended cycle on and resets the player's
 * collect progress.
 */
#include "data/player/QBTimer.h"

#include <cstdio>
#include <limits>

#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/player/StoredDate.h"
#include "data/server/ServerDataTable.h"

namespace game {
namespace {

constexpr std::string_view KEY_SLOT_HEADER = "Ad";
constexpr std::string_view KEY_LAB_SLOT_HEADER = "ShopTime_lab";
constexpr std::string_view KEY_PRIZE_SHOP = "PrizeShop";
constexpr std::string_view KEY_COLLECT_START = "CollectStartDate";
constexpr std::string_view KEY_COLLECT_EVENT_COUNT = "CollectEventCnt";
// The start date the game always fell back on; it is no date-time text, so it reads as none.
constexpr std::string_view DEFAULT_COLLECT_START = "2021.04.30";

constexpr std::int64_t SECONDS_PER_DAY = 86400;

// Fetched anew for each use, because the current stores can change through Install; don't keep the
// reference.
engine::KeyValueStore& Plain() { return PlayerStores::Current().Plain(); }

std::string TwoDigits(std::int64_t value) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(value));
  return buf;
}

}  // namespace

std::string QBTimer::SlotKey(std::int32_t slot, bool lab) {
  return std::string(lab ? KEY_LAB_SLOT_HEADER : KEY_SLOT_HEADER) + std::to_string(slot);
}

std::optional<engine::DateTime> QBTimer::StoredEnd(const std::string& key) {
  return StoredDate::ParseLocal(Plain().GetText(key, ""));
}

// A slot never set gives the present time, so its text differs from call to call.
std::string QBTimer::GetShopTime(std::int32_t slot) {
  auto end = StoredEnd(SlotKey(slot, false));
  return StoredDate::ToText(end ? *end : StoredDate::Now());
}

std::string QBTimer::GetShopLabTime(std::int32_t slot) {
  auto end = StoredEnd(SlotKey(slot, true));
  return StoredDate::ToText(end ? *end : StoredDate::Now());
}

std::int64_t QBTimer::GetSpendTime(std::int32_t slot, bool lab) {
  auto end = StoredEnd(SlotKey(slot, lab));
  if (!end) return 0;
  return StoredDate::WholeSecondsBetween(StoredDate::Now(), *end);
}

void QBTimer::SaveSecondTime(std::int32_t slot, std::int64_t seconds, bool lab) {
  const std::string key = SlotKey(slot, lab);
  const auto end = StoredEnd(key);
  const engine::DateTime now = StoredDate::Now();
  // With 100 s left, adding 60 gives 160; a slot that ended 100 s ago gets 60 from now. Under one
  // second left truncates to 0 and counts as run out.
  const bool running = end && StoredDate::WholeSecondsBetween(now, *end) > 0;
  const engine::DateTime from = running ? *end : now;
  Plain().SetText(key, StoredDate::ToText(from.AddSeconds(static_cast<double>(seconds))));
}

void QBTimer::SaveDayTime(std::int32_t slot, std::int32_t days, bool lab) {
  SaveSecondTime(slot, static_cast<std::int64_t>(days) * SECONDS_PER_DAY, lab);
}

void QBTimer::SavePrizeShopDayTime(std::int32_t days) {
  SavePrizeShopSecondTime(static_cast<std::int64_t>(days) * SECONDS_PER_DAY);
}

// Unlike the slots, this replaces the end, so time still left is dropped rather than added to.
void QBTimer::SavePrizeShopSecondTime(std::int64_t seconds) {
  Plain().SetText(KEY_PRIZE_SHOP, StoredDate::ToText(StoredDate::Now().AddSeconds(static_cast<double>(seconds))));
}

std::string QBTimer::GetPrizeShopTime() {
  auto end = StoredEnd(std::string(KEY_PRIZE_SHOP));
  return StoredDate::ToText(end ? *end : StoredDate::Now());
}

std::int64_t QBTimer::GetPrizeShopSpendTime() {
  auto end = StoredEnd(std::string(KEY_PRIZE_SHOP));
  if (!end) return 0;
  return StoredDate::WholeSecondsBetween(StoredDate::Now(), *end);
}

void QBTimer::minusTimer(std::int32_t minutes) {
  auto end = StoredEnd(std::string(KEY_PRIZE_SHOP));
  // With no stored end this writes a time already past, so the prize shop reads as run out.
  const engine::DateTime from = end ? *end : StoredDate::Now();
  Plain().SetText(KEY_PRIZE_SHOP, StoredDate::ToText(from.AddMinutes(-static_cast<double>(minutes))));
}

bool QBTimer::CheckSaleTime() {
  const ServerDataTable& table = ServerDataTable::Instance();
  if (table.LIVE_OPS_ONOFF == 0) return false;
  auto start = StoredDate::Parse(table.LIVE_OPS_PROGRESS_STARTDATETIME);
  auto end = StoredDate::Parse(table.LIVE_OPS_PROGRESS_ENDDATETIME);
  if (!start || !end) return false;
  const engine::DateTime now = StoredDate::Now();
  // The start is inside the window and the end is outside it.
  return *start <= now && now < *end;
}

// Looks at neither the on/off option nor the start, so it can be positive while CheckSaleTime
// answers false.
std::int64_t QBTimer::GetSpendSaleTime() {
  auto end = StoredDate::Parse(ServerDataTable::Instance().LIVE_OPS_PROGRESS_ENDDATETIME);
  if (!end) return 0;
  return StoredDate::WholeSecondsBetween(StoredDate::Now(), *end);
}

std::string QBTimer::GetStartTime() {
  const std::string stored = Plain().GetText(KEY_COLLECT_START, "");
  // Once a start is saved it wins over the server's, which then serves as the origin of the grid
  // in SetStartTime.
  if (StoredDate::Parse(stored)) return stored;
  const std::string& option = ServerDataTable::Instance().BLOCK_COLLECT_STARTTIME;
  return option.empty() ? std::string(DEFAULT_COLLECT_START) : option;
}

std::optional<engine::DateTime> QBTimer::CycleStart() { return StoredDate::ParseLocal(GetStartTime()); }

bool QBTimer::CheckBlockCollect() {
  const ServerDataTable& table = ServerDataTable::Instance();
  if (table.BLOCK_COLLECT_ONOFF == 0 || PlayerDataManager::Instance().adtest_type == "a" ||
      table.BLOCK_COLLECT_STARTTIME.empty()) {
    return false;
  }
  auto start = CycleStart();
  if (!start) return false;
  const engine::DateTime end = start->AddDays(table.BLOCK_COLLECT_DATE);
  const engine::DateTime now = StoredDate::Now();
  if (*start <= now && now < end) return true;
  // Also reached before the start, where SetStartTime changes nothing. After a roll this call
  // still answers false; the next one tests the new window.
  SetStartTime();
  return false;
}

void QBTimer::SetStartTime() {
  ServerDataTable& table = ServerDataTable::Instance();
  auto start = CycleStart();
  if (!start) return;
  const engine::DateTime end = start->AddDays(table.BLOCK_COLLECT_DATE);
  if (!(StoredDate::Now() > end)) return;
  auto first = StoredDate::ParseLocal(table.BLOCK_COLLECT_STARTTIME);
  if (!first) return;
  // Cycles sit on a fixed grid counted from the server's first start.
  const std::int32_t count = GetEventTime();
  const double period = static_cast<double>(table.BLOCK_COLLECT_DATE) + table.BLOCK_COLLECT_NEXT_DATE;
  // With 3 days on, 4 days off and a first start of 1 June, count 1 gives 8 June and count 2 gives
  // 15 June. One call moves one cycle at most.
  SaveStartTime(StoredDate::ToText(first->AddDays(static_cast<double>(count) * period)));
  // Must follow the use of count above; raising it earlier would skip a cycle.
  SaveEventTime();
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.InitCollect();
  table.LoadTableCollectIdx(player.GetCollectOrder());
}

// Starts at 1 because the server's own start is cycle 0 of the grid.
std::int32_t QBTimer::GetEventTime() {
  CollectEventCnt = Plain().GetInt(KEY_COLLECT_EVENT_COUNT, 1);
  return CollectEventCnt;
}

void QBTimer::SaveStartTime(const std::string& text) { Plain().SetText(KEY_COLLECT_START, text); }

void QBTimer::SaveEventTime() {
  const std::int32_t stored = Plain().GetInt(KEY_COLLECT_EVENT_COUNT, 1);
  // Stops at the largest value, as adding 1 there would overflow.
  CollectEventCnt = stored < std::numeric_limits<std::int32_t>::max() ? stored + 1 : stored;
  Plain().SetInt(KEY_COLLECT_EVENT_COUNT, CollectEventCnt);
}

std::int64_t QBTimer::GetSpendBlockTime() {
  auto start = CycleStart();
  if (!start) return 0;
  return StoredDate::WholeSecondsBetween(StoredDate::Now(),
                                         start->AddDays(ServerDataTable::Instance().BLOCK_COLLECT_DATE));
}

// Positive while the stored start lies ahead, negative once the cycle has begun.
std::int64_t QBTimer::GetSpendNextBlockTime() {
  auto start = CycleStart();
  if (!start) return 0;
  return StoredDate::WholeSecondsBetween(StoredDate::Now(), *start);
}

// 93784 gives "1D:02:03:04"; 86460 gives "1D:01:00", as zero hours are left out even after a day
// part.
std::string QBTimer::GetReplaceTime3(std::int64_t s) {
  if (s <= 0) return "00:00";
  std::string out;
  if (s >= SECONDS_PER_DAY) out += std::to_string(s / SECONDS_PER_DAY) + "D:";
  const std::int64_t hours = (s / 3600) % 24;
  if (hours >= 1) out += TwoDigits(hours) + ":";
  out += TwoDigits((s % 3600) / 60) + ":";
  out += TwoDigits(s % 60);
  return out;
}

}  // namespace game
