/*
 * Holds the settings of the daily bonus and draws a reward from them. SetTableFromOptionTable
 * copies ranges and weights from the server's options without checking them; the draw copes with
 * negative weights and reversed ranges. GetRandRewardItemData makes up to two draws, first the
 * kind and then its amount, both through DrawInclusive.
 */
#include "data/player/LiteDailyBonusTable.h"

#include <algorithm>
#include <limits>

#include "data/server/ServerDataTable.h"

namespace game {
namespace {

// Uniform in [lo, hi]. Reckoned in 64 bits: hi + 1 would overflow for a range ending at the
// 32-bit maximum, and the weights of three kinds can add up past it.
std::int64_t DrawInclusive(engine::Random& random, std::int64_t lo, std::int64_t hi) {
  // A range of one value returns without using the generator; a reversed one such as 5 to 2 gives
  // 5.
  if (hi <= lo) return lo;
  // For 2 to 5 the span is 4, and an offset of 0 to 3 is added to 2.
  const auto span = static_cast<std::uint64_t>(hi - lo) + 1u;
  if (span <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
    return lo + random.Range(0, static_cast<int>(span));
  }
  // Range takes an int, so wider spans use the remainder of a 64-bit number. Spans here stay below
  // 2^33, which makes the remainder's bias negligible.
  return lo + static_cast<std::int64_t>(random.NextU64() % span);
}

// An amount is drawn within a 32-bit range, so it fits.
std::int32_t DrawAmount(engine::Random& random, std::int32_t lo, std::int32_t hi) {
  return static_cast<std::int32_t>(DrawInclusive(random, lo, hi));
}

}  // namespace

void LiteDailyBonusTable::SetTableFromOptionTable(const ServerDataTable& table) {
  table.SetOptionValue("DailyBonusCoinMin", coinValueMin);
  table.SetOptionValue("DailyBonusCoinMax", coinValueMax);
  table.SetOptionValue("DailyBonusHammerMin", boosterHammerValueMin);
  table.SetOptionValue("DailyBonusHammerMax", boosterHammerValueMax);
  table.SetOptionValue("DailyBonusCandyPackMin", boosterCandyPackValueMin);
  table.SetOptionValue("DailyBonusCandyPackMax", boosterCandyPackValueMax);
  table.SetOptionValue("DailyBonusPriorityCoin", priorityCoin);
  table.SetOptionValue("DailyBonusPriorityHammer", prioriyBoosterHammer);
  table.SetOptionValue("DailyBonusPriorityCandyPack", priorityBoosterCandyPack);
}

RewardItemData LiteDailyBonusTable::GetRandRewardItemData(engine::Random& random) const {
  const std::int64_t coinWeight = std::max(0, priorityCoin);
  const std::int64_t hammerWeight = std::max(0, prioriyBoosterHammer);
  const std::int64_t candyWeight = std::max(0, priorityBoosterCandyPack);
  const std::int64_t total = coinWeight + hammerWeight + candyWeight;
  // Weights 50, 30 and 20 give r from 0 to 99: below 50 is coins, 50 to 79 hammers, 80 to 99 candy
  // packs.
  const std::int64_t r = total > 0 ? DrawInclusive(random, 0, total - 1) : 0;
  // The strict comparison gives a kind of weight 0 no share. With a total of 0, r is 0 and fails
  // both tests, falling through to the candy pack.
  if (r < coinWeight) {
    return {static_cast<std::int32_t>(ServerItemIndex::Coin), DrawAmount(random, coinValueMin, coinValueMax)};
  }
  if (r < coinWeight + hammerWeight) {
    return {static_cast<std::int32_t>(ServerItemIndex::BoosterHammer),
            DrawAmount(random, boosterHammerValueMin, boosterHammerValueMax)};
  }
  return {static_cast<std::int32_t>(ServerItemIndex::BoosterCandyPack),
          DrawAmount(random, boosterCandyPackValueMin, boosterCandyPackValueMax)};
}

}  // namespace game
