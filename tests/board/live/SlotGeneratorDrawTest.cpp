/*
 * Checks how a generator decides on its next chip, using hand-built tables and no board.
 * DrawGeneratorChip takes a fixed list, a weighted table, both or neither, and an index by
 * reference that moves on only when the fixed list supplies an entry. It returns whether to make a
 * chip, its colour and its powerup. Colours count from 1 in the tables and from 0 in the result,
 * so 6 comes back as 5, and a colour left to chance comes back as the RANDOM marker. The last test
 * covers where new chips appear.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "board/live/SlotGenerator.h"
#include "board/model/ChipType.h"
#include "board/model/MapDataDropBlock.h"
#include "engine/time/Random.h"

namespace game {
namespace {

constexpr std::int32_t RANDOM = GeneratorDraw::RANDOM_COLOUR;

// Sets the given indices and leaves the rest at their defaults. The total is summed after the loop
// because it depends on the entries; weights 1 and 3 give a totalProb of 4.
MapDataGeneratorSpecialDrop Table(std::initializer_list<std::pair<std::size_t, MapDataDropProbBlock>> entries) {
  MapDataGeneratorSpecialDrop table;
  for (const auto& [index, entry] : entries) table.dropBlocks[index] = entry;
  table.totalProb = static_cast<std::int32_t>(table.SumOfWeights());
  return table;
}

TEST(GeneratorDraw, AFixedListIsMadeInOrderThenRandomPlainChips) {
  MapDataGeneratorDrop list;
  list.dropBlocks = {MapDataDropBlock(ChipType::SimpleChip, 1),   MapDataDropBlock(ChipType::HBomb, 2),
                     MapDataDropBlock(ChipType::SimpleChip, 0),   MapDataDropBlock(ChipType::SimpleBomb, 6),
                     MapDataDropBlock(ChipType::ChamelonChip, 3), MapDataDropBlock(ChipType::VBomb, 0),
                     MapDataDropBlock(ChipType::RainbowBomb, 0)};
  // Colour 0 in the list means no fixed colour and gives RANDOM, for plain chips and specials
  // alike.
  const std::array<GeneratorDraw, 7> expected{{
      {true, 0, Powerup::None},
      {true, 1, Powerup::ColorHBomb},
      {true, RANDOM, Powerup::None},
      {true, 5, Powerup::SimpleBomb},
      {true, 2, Powerup::Chameleon},
      {true, RANDOM, Powerup::ColorVBomb},
      {true, RANDOM, Powerup::RainbowBomb},
  }};
  engine::Random random(7);
  int index = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(DrawGeneratorChip(&list, nullptr, index, false, random), expected[i]) << "entry " << i;
    EXPECT_EQ(index, static_cast<int>(i) + 1);
  }
  // Past its end the list no longer moves the index, which stays at 7 however often a chip is
  // drawn.
  for (int extra = 0; extra < 3; ++extra) {
    EXPECT_EQ(DrawGeneratorChip(&list, nullptr, index, false, random), (GeneratorDraw{true, RANDOM, Powerup::None}));
    EXPECT_EQ(index, 7);
  }
}

TEST(GeneratorDraw, AListColourThatIsNoColourIsDrawnAtRandom) {
  MapDataGeneratorDrop list;
  // Counted from 0 this would be colour 8; the draw must fall back to RANDOM instead of passing it
  // on.
  list.dropBlocks[0] = MapDataDropBlock(ChipType::SimpleChip, 9);
  engine::Random random(1);
  int index = 0;
  EXPECT_EQ(DrawGeneratorChip(&list, nullptr, index, false, random), (GeneratorDraw{true, RANDOM, Powerup::None}));
}

TEST(GeneratorDraw, AGeneratorWithoutTablesMakesNothing) {
  engine::Random random(1);
  int index = 0;
  EXPECT_FALSE(DrawGeneratorChip(nullptr, nullptr, index, false, random).make);
  EXPECT_EQ(index, 0);
}

TEST(GeneratorDraw, WeightedTablesGivePlainRandomChipsWhenTheyCannotDraw) {
  struct Row {
    const char* what;
    MapDataGeneratorSpecialDrop table;
    bool isGameResult;
  };
  // In the second row the bomb holds all the weight, so ignoring isGameResult would yield a bomb
  // on every draw.
  const Row rows[] = {
      {"weights summing to 0", Table({{3, MapDataDropProbBlock(ChipType::HBomb, 1, 0)}}), false},
      {"the level's result is decided", Table({{7, MapDataDropProbBlock(ChipType::HBomb, 2, 5)}}), true},
  };
  for (const Row& r : rows) {
    engine::Random random(3);
    int index = 0;
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(DrawGeneratorChip(nullptr, &r.table, index, r.isGameResult, random),
                (GeneratorDraw{true, RANDOM, Powerup::None}))
          << r.what;
    }
    EXPECT_EQ(index, 0) << r.what;
  }
}

TEST(GeneratorDraw, TheWeightedWalkTakesTheFirstWeightedEntryPastTheDraw) {
  MapDataGeneratorSpecialDrop table = Table({{1, MapDataDropProbBlock(ChipType::SimpleChip, 2, 3)},
                                             {2, MapDataDropProbBlock(ChipType::SimpleChip, 3, 0)},
                                             {3, MapDataDropProbBlock(ChipType::SimpleChip, 4, -4)},
                                             {5, MapDataDropProbBlock(ChipType::SimpleChip, 6, 2)}});
  // Only positive weights add up: 3 and 2 make 5, while the entries weighing 0 and -4 contribute
  // nothing.
  ASSERT_EQ(table.totalProb, 5);
  // Draws 0 to 2 fall within entry 1's weight of 3, and draws 3 and 4 within entry 5's weight of
  // 2. A draw equal to the total lies past every entry and gives -1.
  const int expected[] = {1, 1, 1, 5, 5};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(WeightedDropIndex(table, r), expected[r]) << "r " << r;
  EXPECT_EQ(WeightedDropIndex(table, 5), -1);
}

TEST(GeneratorDraw, WeightedEntriesGiveTheirKindAndColour) {
  struct Row {
    const char* what;
    MapDataDropProbBlock entry;
    GeneratorDraw expected;
  };
  // Two kinds differ from the fixed list here: a special with colour 0 gets colour 0 instead of
  // RANDOM, and a chameleon loses both its powerup and its colour.
  const Row rows[] = {
      {"plain chip of a colour", MapDataDropProbBlock(ChipType::SimpleChip, 4, 1), {true, 3, Powerup::None}},
      {"line bomb", MapDataDropProbBlock(ChipType::VBomb, 6, 1), {true, 5, Powerup::ColorVBomb}},
      {"colourless special takes the first colour",
       MapDataDropProbBlock(ChipType::RainbowBomb, 0, 1),
       {true, 0, Powerup::RainbowBomb}},
      {"chameleon is a plain chip of random colour",
       MapDataDropProbBlock(ChipType::ChamelonChip, 2, 1),
       {true, RANDOM, Powerup::None}},
  };
  for (const Row& r : rows) {
    // A single entry holds the whole weight, so it is picked whatever the seed.
    const MapDataGeneratorSpecialDrop table = Table({{11, r.entry}});
    engine::Random random(5);
    int index = 0;
    EXPECT_EQ(DrawGeneratorChip(nullptr, &table, index, false, random), r.expected) << r.what;
  }
}

TEST(GeneratorDraw, DrawsFollowTheWeights) {
  const MapDataGeneratorSpecialDrop table = Table(
      {{0, MapDataDropProbBlock(ChipType::SimpleChip, 1, 1)}, {4, MapDataDropProbBlock(ChipType::SimpleChip, 5, 3)}});
  engine::Random random(11);
  std::map<std::int32_t, int> byColour;
  int index = 0;
  constexpr int DRAWS = 4000;
  for (int i = 0; i < DRAWS; ++i) ++byColour[DrawGeneratorChip(nullptr, &table, index, false, random).colour];
  ASSERT_EQ(byColour.size(), 2u);
  // Colour 5 weighs 3 of 4, so about 3000 of the 4000 draws should be colour 4 in the result.
  EXPECT_NEAR(byColour[4] / static_cast<double>(DRAWS), 0.75, 0.04);
}

// A weighted table wins over a fixed list of the same cell, as the generator consults it first.
TEST(GeneratorDraw, AWeightedTableIsConsultedBeforeTheFixedList) {
  MapDataGeneratorDrop list;
  list.dropBlocks[0] = MapDataDropBlock(ChipType::HBomb, 1);
  const MapDataGeneratorSpecialDrop table = Table({{0, MapDataDropProbBlock(ChipType::SimpleChip, 3, 1)}});
  engine::Random random(2);
  int index = 0;
  EXPECT_EQ(DrawGeneratorChip(&list, &table, index, false, random), (GeneratorDraw{true, 2, Powerup::None}));
  // The list's first entry is not used up when the weighted table supplies the chip.
  EXPECT_EQ(index, 0);
}

TEST(GeneratorDraw, NewChipsAppearOneCellUpstream) {
  struct Row {
    DropDirection direction;
    engine::Vec3 offset;
  };
  // Each offset points against the drop direction, 68 units long; y grows upwards, so a downward
  // drop starts at +68.
  const Row rows[] = {{DropDirection::Down, {0, 68, 0}},
                      {DropDirection::Right, {-68, 0, 0}},
                      {DropDirection::Left, {68, 0, 0}},
                      {DropDirection::Up, {0, -68, 0}}};
  for (const Row& r : rows) EXPECT_EQ(SlotGenerator::CreateOffsetFor(r.direction), r.offset);
}

}  // namespace
}  // namespace game
