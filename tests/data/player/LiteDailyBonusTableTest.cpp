/*
 * Checks the weighted draw of a daily reward and the loading of its settings from the server's
 * option table. A draw picks a kind by weight and then an amount from that kind's range, using a
 * random source passed in by the caller. Seeds are fixed, so the statistical checks give the same
 * result on each run.
 */
#include "data/player/LiteDailyBonusTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "data/server/ServerDataTable.h"
#include "engine/core/Runtime.h"
#include "engine/time/Random.h"

namespace game {
namespace {

// Ranges are fixed and only the weights vary. The candy pack's range is the single value 3, so its
// amount is known in advance.
LiteDailyBonusTable Table(std::int32_t coinWeight, std::int32_t hammerWeight, std::int32_t candyWeight) {
  LiteDailyBonusTable t;
  t.coinValueMin = 100;
  t.coinValueMax = 300;
  t.boosterHammerValueMin = 1;
  t.boosterHammerValueMax = 2;
  t.boosterCandyPackValueMin = 3;
  t.boosterCandyPackValueMax = 3;
  t.priorityCoin = coinWeight;
  t.prioriyBoosterHammer = hammerWeight;
  t.priorityBoosterCandyPack = candyWeight;
  return t;
}

// Each call builds its own generator from the seed, so calls do not disturb each other and equal
// seeds can be compared.
std::vector<std::pair<std::int32_t, std::int32_t>> Draws(const LiteDailyBonusTable& table, std::uint64_t seed, int n) {
  engine::Random random(seed);
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  for (int i = 0; i < n; ++i) {
    RewardItemData r = table.GetRandRewardItemData(random);
    out.emplace_back(r.item_index, r.value);
  }
  return out;
}

TEST(LiteDailyBonusTable, ASeedReproducesTheDrawsAndAmountsStayInTheirRanges) {
  const LiteDailyBonusTable table = Table(50, 30, 20);
  const auto first = Draws(table, 42, 2000);
  EXPECT_EQ(first, Draws(table, 42, 2000));
  EXPECT_NE(first, Draws(table, 43, 2000));

  std::map<std::int32_t, std::set<std::int32_t>> amounts;
  std::map<std::int32_t, int> kinds;
  for (const auto& [item, value] : first) {
    amounts[item].insert(value);
    ++kinds[item];
  }
  // Item indexes are 1 for coins, 7 for the hammer and 8 for the candy pack. With these weights
  // about 1000, 600 and 400 of the 2000 draws are expected.
  ASSERT_EQ(kinds.size(), 3u);
  EXPECT_EQ(*amounts[1].begin(), 100);
  EXPECT_EQ(*amounts[1].rbegin(), 300) << "both ends of a range can be drawn";
  EXPECT_EQ(amounts[7], (std::set<std::int32_t>{1, 2}));
  EXPECT_EQ(amounts[8], (std::set<std::int32_t>{3}));
  // Weights 50:30:20 over 2000 draws; far wider bounds than chance ever needs.
  EXPECT_GT(kinds[1], kinds[7]);
  EXPECT_GT(kinds[7], kinds[8]);
}

TEST(LiteDailyBonusTable, OnlyWeightedKindsAreDrawnAndNoWeightsGiveACandyPack) {
  // With all weights zero the draw falls back to the candy pack, and a negative weight never
  // yields its kind. The last case adds two maximum weights, 4294967294 together, which a signed
  // 32-bit sum cannot hold; both kinds must still turn up.
  const std::tuple<LiteDailyBonusTable, std::set<std::int32_t>> cases[] = {
      {Table(1, 0, 0), {1}},
      {Table(0, 5, 0), {7}},
      {Table(0, 0, 0), {8}},
      {Table(-10, 0, 1), {8}},
      {Table(std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(), 0), {1, 7}},
  };
  for (const auto& [table, expected] : cases) {
    std::set<std::int32_t> seen;
    for (const auto& draw : Draws(table, 7, 300)) seen.insert(draw.first);
    EXPECT_EQ(seen, expected);
  }
  LiteDailyBonusTable reversed = Table(1, 0, 0);
  // When the minimum lies above the maximum, the amount is the minimum, here 500.
  reversed.coinValueMin = 500;
  reversed.coinValueMax = 10;
  EXPECT_EQ(Draws(reversed, 1, 1)[0].second, 500);
}

TEST(LiteDailyBonusTable, ReadsOnlyTheOptionsThatArePresent) {
  engine::Runtime rt;
  ServerDataTable& server = ServerDataTable::Instance();
  server.m_dicTableOption = {{"DailyBonusCoinMin", "20"},
                             {"DailyBonusCoinMax", "80"},
                             {"DailyBonusPriorityHammer", "many"},
                             {"DailyBonusCandyPackMax", "4"}};
  // The starting values differ from the options, so a kept value can be told from a read one.
  // Options missing from the map, such as the coin weight, must leave their fields as they were.
  LiteDailyBonusTable table = Table(1, 9, 1);
  table.SetTableFromOptionTable(server);
  EXPECT_EQ(table.coinValueMin, 20);
  EXPECT_EQ(table.coinValueMax, 80);
  EXPECT_EQ(table.prioriyBoosterHammer, 9) << "a value that is no number keeps the earlier value";
  EXPECT_EQ(table.boosterCandyPackValueMax, 4);
  EXPECT_EQ(table.boosterHammerValueMax, 2);
  EXPECT_EQ(table.priorityCoin, 1);
}

}  // namespace
}  // namespace game
