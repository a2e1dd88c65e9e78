#pragma once

#include <cstdint>

namespace game {

// The items that the server, the shop and the events grant, by their wire numbers.
enum class ServerItemIndex : std::int32_t {
  None = 0,
  Coin = 1,
  BoosterHammer = 7,
  BoosterCandyPack = 8,
  BoosterShuffle = 16,
  BoosterHBomb = 17,
  BoosterVBomb = 18,
  PreBoosterPlusMove = 19,
  PreBoosterHBomb = 20,
  PreBoosterSimpleBomb = 21,
  CouponPoint = 30,
  Max = 31,
};

// A granted reward: `item_index` is a ServerItemIndex number, `value` the amount.
struct RewardItemData {
  std::int32_t item_index = 0;
  std::int32_t value = 0;

  RewardItemData() = default;
  RewardItemData(std::int32_t itemIndex, std::int32_t amount) : item_index(itemIndex), value(amount) {}
};

// One weighted entry of a reward box; `prob` is a relative weight.
struct RewardBoxProbData {
  std::int32_t item_index = 0;
  std::int32_t value = 0;
  std::int32_t prob = 0;

  RewardBoxProbData(std::int32_t itemIndex, std::int32_t amount, std::int32_t weight)
      : item_index(itemIndex), value(amount), prob(weight) {}
};

}  // namespace game
