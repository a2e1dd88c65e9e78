/*
 * Converts the server's player record to and from JSON and copies it into the player's data in
 * memory. FromJson and ToJson use the same key names and must be changed together, or a field is
 * lost in one direction. LoadData is the step that checks values: the record itself keeps what was
 * read, and negative counts, out-of-range indexes and bad extra values are dealt with as they are
 * copied. ReadEtc parses the extra values and accepts them as a whole or not at all.
 */
#include "data/player/FacebookUserData.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "data/player/PlayerDataManager.h"
#include "data/player/StoredDate.h"
#include "data/util/Debug.h"
#include "data/util/Utils.h"

namespace game {
namespace {

constexpr std::int32_t MAX_STEP_PACKAGE_INDEX = 4;

std::int32_t Count(std::int32_t value) { return std::max(0, value); }

// A negative time counts as 0, the Unix epoch. The offset applied is the one StoredDate::Now() has
// at the moment of the call, not one looked up for the stamp's own date.
engine::DateTime LocalFromUnix(std::int32_t unixSeconds) {
  return Utils::UnixTimeStampToDateTime(static_cast<double>(std::max(0, unixSeconds)))
      .InOffset(StoredDate::Now().OffsetMinutes());
}

}  // namespace

void FromJson(const engine::Json& j, FacebookUserData& r) {
  using engine::codec::ReadField;
  ReadField(j, "gid", r.gid);
  ReadField(j, "coin", r.coin);
  ReadField(j, "all_clear_level", r.all_clear_level);
  ReadField(j, "first_play", r.first_play);
  ReadField(j, "pay_count", r.pay_count);
  ReadField(j, "pay_total", r.pay_total);
  ReadField(j, "pay_double_shop", r.pay_double_shop);
  ReadField(j, "step_package_index", r.step_package_index);
  ReadField(j, "count_fail_streak", r.count_fail_streak);
  ReadField(j, "booster_1", r.booster_1);
  ReadField(j, "booster_2", r.booster_2);
  ReadField(j, "booster_3", r.booster_3);
  ReadField(j, "booster_4", r.booster_4);
  ReadField(j, "booster_5", r.booster_5);
  ReadField(j, "booster_6", r.booster_6);
  ReadField(j, "booster_7", r.booster_7);
  ReadField(j, "booster_8", r.booster_8);
  ReadField(j, "booster_9", r.booster_9);
  ReadField(j, "booster_10", r.booster_10);
  ReadField(j, "last_login_datetime", r.last_login_datetime);
  ReadField(j, "last_daily_bonus", r.last_daily_bonus);
  ReadField(j, "etc_1", r.etc_1);
}

void ToJson(engine::Json& j, const FacebookUserData& r) {
  using engine::codec::WriteField;
  // Anything but an object is replaced; an existing object keeps its other members.
  if (!j.is_object()) j = engine::Json::object();
  WriteField(j, "gid", r.gid);
  WriteField(j, "coin", r.coin);
  WriteField(j, "all_clear_level", r.all_clear_level);
  WriteField(j, "first_play", r.first_play);
  WriteField(j, "pay_count", r.pay_count);
  WriteField(j, "pay_total", r.pay_total);
  WriteField(j, "pay_double_shop", r.pay_double_shop);
  WriteField(j, "step_package_index", r.step_package_index);
  WriteField(j, "count_fail_streak", r.count_fail_streak);
  WriteField(j, "booster_1", r.booster_1);
  WriteField(j, "booster_2", r.booster_2);
  WriteField(j, "booster_3", r.booster_3);
  WriteField(j, "booster_4", r.booster_4);
  WriteField(j, "booster_5", r.booster_5);
  WriteField(j, "booster_6", r.booster_6);
  WriteField(j, "booster_7", r.booster_7);
  WriteField(j, "booster_8", r.booster_8);
  WriteField(j, "booster_9", r.booster_9);
  WriteField(j, "booster_10", r.booster_10);
  WriteField(j, "last_login_datetime", r.last_login_datetime);
  WriteField(j, "last_daily_bonus", r.last_daily_bonus);
  if (!r.etc_1.empty()) WriteField(j, "etc_1", r.etc_1);
}

// An empty object gives an empty map, which differs from nullopt: LoadData replaces the player's
// values with the former and keeps them on the latter.
std::optional<std::map<std::string, std::int32_t>> FacebookUserData::ReadEtc(std::string_view text) {
  auto parsed = engine::codec::ParseJson(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  std::map<std::string, std::int32_t> values;
  for (auto it = parsed->begin(); it != parsed->end(); ++it) {
    const engine::Json& value = it.value();
    // Fractions, strings and booleans end the read, and the members gathered so far are dropped.
    // The unsigned case is tested apart because a value above the int64 maximum would change when
    // read as signed: 3000000000 is refused, 2147483647 passes.
    if (!value.is_number_integer()) return std::nullopt;
    // Checked before the read: the lenient reader would keep 0 for a number out of range.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                          : std::in_range<std::int32_t>(value.get<std::int64_t>());
    if (!fits) return std::nullopt;
    std::int32_t number = 0;
    engine::codec::ReadValue(value, number);
    values[it.key()] = number;
  }
  return values;
}

void FacebookUserData::LoadData() const { LoadData(PlayerDataManager::Instance()); }

void FacebookUserData::LoadData(PlayerDataManager& player) const {
  // A record left at its defaults has gid 0, so this keeps it from wiping the player's progress.
  if (gid <= 0) return;
  // The same gid that gates the load is also stored as the current level number.
  player.CurrentLevelNo = gid;
  player.Coin(Count(coin));
  // Flags are true for exactly 1; other numbers count as false.
  player.AllLevelCleared = all_clear_level == 1;
  player.IsFirstPlayer = first_play == 1;
  player.PayCount = Count(pay_count);
  // The record holds hundredths, so 499 becomes 4.99.
  player.PayTotalDollar = static_cast<float>(Count(pay_total)) / 100.0f;
  player.EnabledDoubleShopCoin = pay_double_shop == 1;
  player.StepPackageIndex = std::clamp(step_package_index, 0, MAX_STEP_PACKAGE_INDEX);
  player.lastLevelStreakFailCount = Count(count_fail_streak);
  // The record numbers boosters from 1 and the player from 0: booster_1 goes to index 0, the
  // hammer, and booster_8 to index 7. booster_9 and booster_10 are not copied. BoosterCount must
  // have room for eight entries.
  const std::array<std::int32_t, 8> boosters{booster_1, booster_2, booster_3, booster_4,
                                             booster_5, booster_6, booster_7, booster_8};
  for (std::size_t i = 0; i < boosters.size(); ++i) player.BoosterCount[i] = Count(boosters[i]);

  // A login time of 0 gives the epoch, unlike the bonus time below, where 0 means that none is on
  // record.
  player.lastLoginDateTime = LocalFromUnix(last_login_datetime);
  // No bonus on record: the day's bonus is available at once.
  player.lastRecvDailyBonusDateTime =
      last_daily_bonus > 0 ? LocalFromUnix(last_daily_bonus) : StoredDate::Now().AddDays(-1);

  if (!etc_1.empty()) {
    if (auto values = ReadEtc(etc_1)) {
      // The whole map is replaced, so a key missing from the record disappears from the player's
      // values.
      player.dicSyncToServerEtc = std::move(*values);
    } else {
      Debug::LogWarning("the server record's etc_1 is not a JSON object of integers; it was ignored");
    }
  }
}

}  // namespace game
