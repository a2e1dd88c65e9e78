#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/util/MonoSingleton.h"
#include "engine/time/DateTime.h"

namespace game {

// The wall-clock timers: cooldown slots stored as end times ("Ad" + slot, or "ShopTime_lab" +
// slot), the prize shop's end, the live-ops sale window and the repeating block-collect cycle.
// All read the device's clock; a stored text that is not a date-time counts as never set.
class QBTimer : public MonoSingleton<QBTimer> {
 public:
  // The cooldown slots in use, all of the "Ad" family.
  static constexpr std::int32_t SLOT_DAILY_SPIN_AD = 1;
  static constexpr std::int32_t SLOT_COIN_SHOP_AD = 2;
  static constexpr std::int32_t SLOT_NO_ADS_PACK = 100;

  std::int32_t CollectEventCnt = 1;

  // Cooldown slots; `lab` selects the "ShopTime_lab" family.
  std::string GetShopTime(std::int32_t slot);
  std::string GetShopLabTime(std::int32_t slot);
  // Whole seconds from now to the slot's end, truncated toward zero: 0 for a slot never set,
  // negative once the end has passed. 0 or less means ready.
  std::int64_t GetSpendTime(std::int32_t slot, bool lab = false);
  // Extends the slot: from now when it has run out, else from its end, so bought time adds up.
  void SaveSecondTime(std::int32_t slot, std::int64_t seconds, bool lab = false);
  void SaveDayTime(std::int32_t slot, std::int32_t days, bool lab = false);

  // Prize shop.
  void SavePrizeShopDayTime(std::int32_t days);
  void SavePrizeShopSecondTime(std::int64_t seconds);
  std::string GetPrizeShopTime();
  std::int64_t GetPrizeShopSpendTime();
  void minusTimer(std::int32_t minutes);

  // Live-ops sale window of the server options; false when either end is not a date-time.
  bool CheckSaleTime();
  std::int64_t GetSpendSaleTime();

  // Block-collect cycle.
  bool CheckBlockCollect();
  std::string GetStartTime();
  void SetStartTime();
  std::int32_t GetEventTime();
  void SaveStartTime(const std::string& text);
  void SaveEventTime();
  std::int64_t GetSpendBlockTime();
  std::int64_t GetSpendNextBlockTime();

  // "00:00" for 0 or less; else "[dD:][hh:]mm:ss", the hours only when at least 1.
  static std::string GetReplaceTime3(std::int64_t seconds);

 private:
  static std::string SlotKey(std::int32_t slot, bool lab);
  // The stored end, or none when never set or unreadable.
  static std::optional<engine::DateTime> StoredEnd(const std::string& key);
  std::optional<engine::DateTime> CycleStart();
};

}  // namespace game
