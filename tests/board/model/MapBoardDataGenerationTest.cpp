/*
 * Tests how a board is made ready for play: weights become random bags, the first fill turns chip
 * codes into colours, and later draws follow the weights. Tests set fields on a MapBoardData, and
 * those that fill or draw from its colour bag call InitForGamePlay first, because it builds that
 * bag. Chip codes in the text count colours from 1, while after the fill they count from 0, so
 * code 2 becomes colour 1. Seeded random sources keep the draws repeatable.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "engine/time/Random.h"

namespace game {
namespace {

// A line of three in a row or column, or a 2 x 2 square, of one colour among the board's chips.
std::string FirstReadyMatch(const MapBoardData& b) {
  // Holes and cells off the grid give -100 or less, which can't equal a real colour, so the scan
  // may look past the edge without bounds checks.
  const auto colour = [&](int x, int y) { return b.InGrid(x, y) && b.slots[x][y] ? b.chips[x][y] : -100 - x - 9 * y; };
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      const int c = colour(x, y);
      if (c < 0) continue;
      // Looking only towards higher x and y is enough, because the scan also visits the first cell
      // of each line and the lowest corner of each square.
      if (c == colour(x + 1, y) && c == colour(x + 2, y)) return "row at " + std::to_string(x) + "," + std::to_string(y);
      if (c == colour(x, y + 1) && c == colour(x, y + 2)) return "column at " + std::to_string(x) + "," + std::to_string(y);
      if (c == colour(x + 1, y) && c == colour(x, y + 1) && c == colour(x + 1, y + 1)) {
        return "square at " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  return "";
}

TEST(MapBoardDataGeneration, BagHoldsEachValueByItsWeight) {
  const std::array<std::int32_t, 6> weights{0, 10, 0, 0, 0, 5};
  const RandomBag bag = MapBoardData::GenerateRandomList(weights);
  EXPECT_EQ(bag.Size(), 15);
  // Values lie in the bag as runs: places 0 to 9 hold value 1 (weight 10), and places 10 to 14
  // hold value 5 (weight 5).
  EXPECT_EQ(bag.At(0), 1);
  EXPECT_EQ(bag.At(9), 1);
  EXPECT_EQ(bag.At(10), 5);
  EXPECT_EQ(bag.At(14), 5);
  MapBoardData board;
  board.dropBlockProb = weights;
  board.InitForGamePlay(nullptr);
  EXPECT_EQ(board.chipCount, 2);
  EXPECT_EQ(board.dropRandomChipColor, bag);
  // A negative weight adds nothing, and a huge one costs no memory.
  const std::array<std::int32_t, 3> odd{-5, 2000000000, 2000000000};
  // The sum is above the signed 32-bit limit of 2147483647, so the size needs a wider type.
  EXPECT_EQ(RandomBag::FromWeights(odd).Size(), 4000000000LL);
}

TEST(MapBoardDataGeneration, AllZeroColourWeightsFallBackToTheDefaults) {
  for (const std::array<std::int32_t, 6>& weights :
       {std::array<std::int32_t, 6>{0, 0, 0, 0, 0, 0}, std::array<std::int32_t, 6>{-1, 0, -7, 0, 0, 0}}) {
    MapBoardData board;
    board.dropBlockProb = weights;
    board.InitForGamePlay(nullptr);
    EXPECT_EQ(board.chipCount, 4);
    // Weights without a positive entry would leave the bag empty, with nothing to draw, so the
    // default weights fill it instead.
    EXPECT_EQ(board.dropRandomChipColor, MapBoardData::GenerateRandomList(MapBoardData::DEFAULT_DROP_BLOCK_PROB));
    // The text's weights are kept, so the editor shows and saves what was written.
    EXPECT_EQ(board.dropBlockProb, weights);
    engine::Random random(3);
    board.FirstChipGeneration(random);
    EXPECT_EQ(FirstReadyMatch(board), "");
  }
}

TEST(MapBoardDataGeneration, AllZeroBringDownWeightsFallBackToTheDefaults) {
  MapData level;
  level.dropBringDownProb = {0, 0, 0};
  level.CurrentMapBoardData().InitForGamePlay(&level);
  EXPECT_EQ(level.dropRandomBringDown.Size(), 100);
  level.dropBringDownProb = {10, 0, 30};
  // A second init has to rebuild the bag: 10 + 30 is 40, where adding to the old 100 would give
  // 140.
  level.CurrentMapBoardData().InitForGamePlay(&level);
  EXPECT_EQ(level.dropRandomBringDown.Size(), 40);
  EXPECT_FALSE(level.dropRandomBringDown.Contains(1));
}

TEST(MapBoardDataGeneration, FirstFillLeavesNoReadyMatchAndASeedReproducesIt) {
  // Four even colours, then only three, which leaves the fill the fewest ways round a match, then
  // all six.
  for (const std::array<std::int32_t, 6>& weights :
       {std::array<std::int32_t, 6>{25, 25, 25, 25, 0, 0}, std::array<std::int32_t, 6>{1, 1, 1, 0, 0, 0},
        std::array<std::int32_t, 6>{10, 10, 10, 10, 10, 10}}) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
      MapBoardData board;
      board.dropBlockProb = weights;
      board.InitForGamePlay(nullptr);
      engine::Random random(seed);
      board.FirstChipGeneration(random);
      ASSERT_EQ(FirstReadyMatch(board), "") << "seed " << seed;
      for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
          ASSERT_GE(board.chips[x][y], 0);
          ASSERT_LT(board.chips[x][y], 6);
          // A colour of weight 0 must not appear, even when the fill has to avoid a match.
          ASSERT_GT(weights[static_cast<std::size_t>(board.chips[x][y])], 0);
        }
      }
      MapBoardData again;
      again.dropBlockProb = weights;
      again.InitForGamePlay(nullptr);
      // A fresh source with the same seed is needed, since the first one has moved on through its
      // draws.
      engine::Random same(seed);
      again.FirstChipGeneration(same);
      ASSERT_EQ(again.chips, board.chips) << "seed " << seed;
    }
  }
}

TEST(MapBoardDataGeneration, FirstFillAvoidsCompletingFixedChips) {
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    MapBoardData board;
    // Two fixed chips side by side, so the random cell at x 2 would complete a row if it drew the
    // same colour.
    board.chips[0][0] = 2;
    board.chips[1][0] = 2;
    board.InitForGamePlay(nullptr);
    engine::Random random(seed);
    board.FirstChipGeneration(random);
    ASSERT_NE(board.chips[2][0], 1) << "seed " << seed;  // colour id 1 is the fixed colour 2
    EXPECT_EQ(board.chips[0][0], 1);
  }
  // Unless the bag holds only that colour.
  MapBoardData single;
  // With one colour in the bag no draw can avoid the match, so the fill has to accept it and not
  // search on.
  single.dropBlockProb = {0, 5, 0, 0, 0, 0};
  single.chips[0][0] = 2;
  single.chips[1][0] = 2;
  single.InitForGamePlay(nullptr);
  engine::Random random(1);
  single.FirstChipGeneration(random);
  EXPECT_EQ(single.chips[2][0], 1);
}

// One cell per case, so each expectation below stands for one rule of the fill. Holes and the
// cracker at x 1 end at -1, and a jail gets a random chip even though its text says empty.
TEST(MapBoardDataGeneration, FirstFillChipValuesByCellKind) {
  MapBoardData board;
  board.slots[0][0] = false;
  board.blocks[1][0] = IBlockType::Crunky_HP1;
  board.blocks[2][0] = IBlockType::ChocolateJail;
  board.chips[2][0] = -1;
  board.blocks[3][0] = IBlockType::NumberChocolate_3;
  board.inOrder[3][0] = 1;
  // Same block as the cell before, but order 2: only order 1 shows its colour at the start, and
  // this cell stays at -1.
  board.blocks[4][0] = IBlockType::NumberChocolate_3;
  board.inOrder[4][0] = 2;
  board.blocks[5][0] = IBlockType::NumberChocolate;
  board.inOrder[5][0] = 1;
  // Codes 9 and 10 pass through unchanged, whereas the plain colour 6 at the end becomes 5.
  board.chips[6][0] = 9;
  board.chips[7][0] = 10;
  board.chips[8][0] = -1;
  board.chips[0][1] = 6;
  board.InitForGamePlay(nullptr);
  engine::Random random(11);
  board.FirstChipGeneration(random);
  EXPECT_EQ(board.chips[0][0], -1);
  EXPECT_EQ(board.chips[1][0], -1);
  EXPECT_GE(board.chips[2][0], 0);  // a jail holds a chip: random
  EXPECT_EQ(board.chips[3][0], 2);  // 3 - 1
  EXPECT_EQ(board.chips[4][0], -1);
  EXPECT_GE(board.chips[5][0], 0);
  EXPECT_LT(board.chips[5][0], 4);
  EXPECT_EQ(board.chips[6][0], 9);
  EXPECT_EQ(board.chips[7][0], 10);
  EXPECT_EQ(board.chips[8][0], -1);
  EXPECT_EQ(board.chips[0][1], 5);
}

TEST(MapBoardDataGeneration, DrawsFollowTheWeights) {
  MapBoardData board;
  board.dropBlockProb = {0, 30, 0, 10, 0, 0};
  board.InitForGamePlay(nullptr);
  engine::Random random(5);
  std::map<int, int> seen;
  for (int i = 0; i < 4000; ++i) ++seen[board.GetRandomChip(random)];
  EXPECT_EQ(seen.size(), 2u);
  // Weight 30 of 40 is 0.75. Over 4000 draws the standard deviation is about 0.007, so the margin
  // of 0.04 is wide.
  EXPECT_NEAR(seen[1] / 4000.0, 0.75, 0.04);

  for (int i = 0; i < 200; ++i) EXPECT_EQ(board.GetRandomChipExceptOneColor(1, random), 3);
  MapBoardData one;
  one.dropBlockProb = {0, 0, 4, 0, 0, 0};
  one.InitForGamePlay(nullptr);
  // The excluded colour is still returned when it is the only one in the bag.
  EXPECT_EQ(one.GetRandomChipExceptOneColor(2, random), 2);
  EXPECT_EQ(one.GetRandomChipExceptOneColor(0, random), 2);
}

TEST(MapBoardDataGeneration, WeightedTableDrawsBySeededWeight) {
  MapBoardData board;
  // The first call creates the table for this cell and the second adds to it, giving a total of
  // 40. Index 24 then has 10 of 40, a share of 0.25.
  board.SetGeneratorSpecialDropBlock(BoardPosition(4, 8), 2, "N3", 30);
  board.SetGeneratorSpecialDropBlock(BoardPosition(4, 8), 24, "N0W", 10);
  const MapDataGeneratorSpecialDrop& table = *board.dicGeneratorSpecialDropBlock.Find(BoardPosition(4, 8));
  std::vector<int> first;
  engine::Random random(9);
  std::map<int, int> seen;
  for (int i = 0; i < 4000; ++i) {
    const int index = table.DrawIndex(random);
    ++seen[index];
    if (i < 50) first.push_back(index);
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[24] / 4000.0, 0.25, 0.04);
  engine::Random same(9);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(table.DrawIndex(same), first[static_cast<std::size_t>(i)]);
  // An empty table answers -1, so a caller has to check before using the result as an index.
  EXPECT_EQ(MapDataGeneratorSpecialDrop().DrawIndex(random), -1);
}

TEST(MapBoardDataGeneration, AddingAColourToTheRunningBoard) {
  MapBoardData board;  // colours 0 to 3
  board.InitForGamePlay(nullptr);
  MapDataGeneratorSpecialDrop table(4, 8);
  table.dropBlocks[0] = MapDataDropProbBlock(ChipType::SimpleChip, 1, 10);
  table.dropBlocks[6] = MapDataDropProbBlock(ChipType::HBomb, 1, 5);  // "N1H"
  table.dropBlocks[8] = MapDataDropProbBlock(ChipType::HBomb, 3, 5);
  table.totalProb = 20;
  engine::Random random(4);
  // The call changes both the board's bag and the tables passed in by pointer, so the tables must
  // outlive it.
  board.AddChipTypeInRandomList({&table}, random);
  EXPECT_EQ(board.dropRandomChipColor.Size(), 120);
  EXPECT_TRUE(board.dropRandomChipColor.Contains(4) || board.dropRandomChipColor.Contains(5));
  // The new plain chip goes to its own code's entry; the line bombs keep their weights.
  std::int32_t added = 0;
  // The new code is random, so the test looks for it. Codes 1 and 3 are left out because the table
  // already holds chips of those colours.
  for (std::int32_t c : {2, 4, 5, 6}) {
    if (table.dropBlocks[static_cast<std::size_t>(c - 1)].prob == 30) {
      added = c;
      EXPECT_EQ(table.dropBlocks[static_cast<std::size_t>(c - 1)], MapDataDropProbBlock(ChipType::SimpleChip, c, 30));
    }
  }
  EXPECT_NE(added, 0);
  EXPECT_EQ(table.dropBlocks[6].prob, 5);
  EXPECT_EQ(table.dropBlocks[8].prob, 5);
  // The old total of 20 plus 30 for the one new entry. A second added entry would make it 80.
  EXPECT_EQ(table.totalProb, 50);

  // A bag that holds every colour changes only the tables.
  MapBoardData full;
  // No colour is left to add, so the bag keeps its size of 6, yet the empty table still gains an
  // entry of weight 30.
  full.dropBlockProb = {1, 1, 1, 1, 1, 1};
  full.InitForGamePlay(nullptr);
  MapDataGeneratorSpecialDrop other(3, 8);
  full.AddChipTypeInRandomList({&other}, random);
  EXPECT_EQ(full.dropRandomChipColor.Size(), 6);
  EXPECT_EQ(other.totalProb, 30);
}

// The end-of-level bonus's further colour on a board of four colours at weight 25 (as level 1):
// drawn like a colour of weight 20, about 20 in 120 of the refills, never the bulk of them.
TEST(MapBoardDataGeneration, TheBonusColourComesInAboutOneRefillInSix) {
  MapBoardData board;
  board.dropBlockProb = {25, 25, 25, 25, 0, 0};
  board.InitForGamePlay(nullptr);
  engine::Random random(11);
  board.AddChipTypeInRandomList({}, random);
  // Colours 0 to 3 are in the bag already, so the new one is 4 or 5, and the seed decides which.
  const std::int32_t added = board.dropRandomChipColor.Contains(4) ? 4 : 5;
  ASSERT_TRUE(board.dropRandomChipColor.Contains(added));
  constexpr int DRAWS = 12000;
  std::array<int, 6> counts{};
  for (int i = 0; i < DRAWS; ++i) ++counts[static_cast<std::size_t>(board.GetRandomChip(random))];
  const double share = static_cast<double>(counts[static_cast<std::size_t>(added)]) / DRAWS;
  // The bag grows from 100 to 120, so the new colour takes 20 of 120, about 0.167, and each old
  // one drops from 0.25 to about 0.208.
  EXPECT_NEAR(share, 20.0 / 120.0, 0.02);
  EXPECT_EQ(counts[static_cast<std::size_t>(added == 4 ? 5 : 4)], 0) << "one further colour only";
  for (std::size_t c = 0; c < 4; ++c) EXPECT_NEAR(static_cast<double>(counts[c]) / DRAWS, 25.0 / 120.0, 0.02);
}

TEST(MapBoardDataGeneration, BringDownLooksComeFromTheCurrentLevel) {
  auto level = std::make_shared<MapData>();
  level->dropBringDownProb = {0, 0, 7};
  level->CurrentMapBoardData().InitForGamePlay(level.get());
  // The draw takes only a random source, so the level whose weights it uses has to be made current
  // first. With weights 0, 0, 7 only look 2 can come out.
  MapData::main = level;
  engine::Random random(2);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(level->CurrentMapBoardData().GetRandomBringDown(random), 2);
  // main is static and would otherwise keep this level alive and current for the tests that
  // follow.
  MapData::main.reset();
}

}  // namespace
}  // namespace game
