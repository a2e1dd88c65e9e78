#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Statistics of the level being played, in static fields only: move packs bought with coins or
// earned by ads, store and coin purchases, boosters used by slot. The level-end log reads the
// coin move count and the used-booster counts; the rest feeds the game-complete event.
class CurrentLevelCache {
 public:
  // Used-booster slots by booster kind.
  static constexpr std::size_t SLOT_SHUFFLE = 3;
  static constexpr std::size_t SLOT_VBOMB = 4;
  static constexpr std::size_t SLOT_HBOMB = 5;
  static constexpr std::size_t SLOT_CANDYPACK = 6;
  static constexpr std::size_t SLOT_HAMMER = 7;
  static constexpr std::size_t SLOT_COUNT = 8;

  static inline int GameKey = 0;
  static inline bool HadShopOpened = false;
  static inline bool HadPaidBefore = false;
  static inline bool IsLevelEndedWithSuccess = false;
  static inline int InitialCoin = 0;
  static inline int InitialMoveCount = 0;
  static inline int CoinMoveCount = 0;
  static inline int ADMoveCount = 0;
  // Stacks: the last pushed is at the back.
  static inline std::vector<int> IAPProductStack;
  static inline std::vector<int> CoinItemStack;
  static inline std::array<int, SLOT_COUNT> UsedBoosterCounts{};
  static inline bool PaidBeforeLevel = false;

  // Called when a level starts, so one level's boosters, continues and purchases are never
  // reported with the next.
  static void Reset();
  // Counts a finished booster use in its slot; kinds without a slot count nothing. boosterType
  // is a Booster::BoosterType value.
  static void AddUsedBooster(int boosterType);
  // The dollar sum of the store purchases of the level (reference prices in cents / 100).
  static float IAPAmount();
  // The in-game booster list of the level-end log: "1" or "0" for slots 3 to 7.
  static std::string UsedBoosterListText();
  // Gathers the level's statistics and hands them to the game-complete event.
  static void LogAppEvent(bool IsLevelCleared);
};

}  // namespace game
