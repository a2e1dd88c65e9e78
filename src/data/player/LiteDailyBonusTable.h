#pragma once

#include <cstdint>

#include "data/player/ServerItemIndex.h"
#include "engine/time/Random.h"

namespace game {

class ServerDataTable;

// The daily bonus rewards: an amount range for coins, hammers and candy packs, and a weight for
// each. 0 everywhere until the server options arrive.
class LiteDailyBonusTable {
 public:
  std::int32_t coinValueMin = 0;
  std::int32_t coinValueMax = 0;
  std::int32_t boosterHammerValueMin = 0;
  std::int32_t boosterHammerValueMax = 0;
  std::int32_t boosterCandyPackValueMin = 0;
  std::int32_t boosterCandyPackValueMax = 0;
  std::int32_t priorityCoin = 0;
  std::int32_t prioriyBoosterHammer = 0;
  std::int32_t priorityBoosterCandyPack = 0;

  // Each field changes only when its option is present.
  void SetTableFromOptionTable(const ServerDataTable& table);

  // One reward drawn by weight, its amount uniform over the kind's range (both ends included).
  // With every weight 0 it is a candy pack. A negative weight counts as 0 and a range given the
  // wrong way round gives its lower end.
  RewardItemData GetRandRewardItemData(engine::Random& random) const;
  RewardItemData GetRandRewardItemData() const { return GetRandRewardItemData(engine::Random::Engine()); }
};

}  // namespace game
