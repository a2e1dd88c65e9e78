#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/codec/Json.h"

namespace game {

class PlayerDataManager;

// The player's progress as the game server keeps it for a player who logged in with the social
// network. Member names are the names of its JSON form.
struct FacebookUserData {
  std::int32_t gid = 0;
  std::int32_t coin = 0;
  std::int32_t all_clear_level = 0;
  std::int32_t first_play = 0;
  std::int32_t pay_count = 0;
  std::int32_t pay_total = 0;
  std::int32_t pay_double_shop = 0;
  std::int32_t step_package_index = 0;
  std::int32_t count_fail_streak = 0;
  std::int32_t booster_1 = 0;
  std::int32_t booster_2 = 0;
  std::int32_t booster_3 = 0;
  std::int32_t booster_4 = 0;
  std::int32_t booster_5 = 0;
  std::int32_t booster_6 = 0;
  std::int32_t booster_7 = 0;
  std::int32_t booster_8 = 0;
  std::int32_t booster_9 = 0;
  std::int32_t booster_10 = 0;
  std::int32_t last_login_datetime = 0;
  std::int32_t last_daily_bonus = 0;
  // A JSON object from text keys to integers; "" stands for absent.
  std::string etc_1;

  // Overwrites the player's progress in memory with this record, once it has been checked: a
  // record whose `gid` is 0 or less is ignored as a whole, a negative count reads as 0 and an
  // `etc_1` that is not a JSON object of 32-bit integers leaves the player's extra values as they
  // were. Nothing is written to the stores; each value goes there with the player's next save.
  void LoadData(PlayerDataManager& player) const;
  void LoadData() const;

  // The extra values of `etc_1`; none unless it is a JSON object whose every member is a 32-bit
  // integer.
  static std::optional<std::map<std::string, std::int32_t>> ReadEtc(std::string_view text);
};

// `etc_1` is written only when it holds something, as the save sends it.
void FromJson(const engine::Json& j, FacebookUserData& r);
void ToJson(engine::Json& j, const FacebookUserData& r);

}  // namespace game
