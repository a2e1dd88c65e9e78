/*
 * Checks the tables that translate level codes to enum values and back: chips, blocks and powers
 * through MapData, collect goals through MapDataCollectBlock. Separate lists cover reading and
 * writing, and loops write each kind and read it again so that the two directions cannot drift
 * apart. Unknown texts mostly read as None or Null. For blocks there is a stricter reader as well,
 * which returns an error when a known family has a bad variant. Several tests compare plain
 * numbers, so they also fix the order of the enums.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/model/MapData.h"
#include "board/model/MapDataCollectBlock.h"

namespace game {
namespace {

// Used in both directions: code is the input when reading and the expected output when writing.
struct ChipCase {
  const char* code;
  ChipType kind;
  std::int32_t colour;
};

// Kind and colour are read independently. The kind needs the whole text to match, while the colour
// takes just the digit: "N1HH" has no kind but colour 1. A colour therefore does not show that the
// text names a chip.
TEST(MapDataCodes, ChipCodesReadToKindAndColour) {
  const std::vector<ChipCase> cases{
      {"N1", ChipType::SimpleChip, 1},  {"N6", ChipType::SimpleChip, 6},  {"N3B", ChipType::SimpleBomb, 3},
      {"N2H", ChipType::HBomb, 2},      {"N5V", ChipType::VBomb, 5},      {"N4C", ChipType::Chip2x2, 4},
      {"N0W", ChipType::RainbowBomb, 0}, {"N0D", ChipType::BringDown, 0}, {"N0R", ChipType::ChamelonChip, 0},
      {"N0O", ChipType::OreoCracker, 0}, {"E", ChipType::Empty, 0},
      // Texts that are no chip code: the kind is None, the colour digit still reads.
      {"N0", ChipType::None, 0},        {"N0B", ChipType::None, 0},       {"N0L", ChipType::None, 0},
      {"N7", ChipType::None, 7},        {"N1X", ChipType::None, 1},       {"N1HH", ChipType::None, 1},
      {"R", ChipType::None, 0},         {"0", ChipType::None, 0},         {"", ChipType::None, 0},
      {"NX", ChipType::None, 0},        {"E1", ChipType::None, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapData::GetChipTypeFromString(c.code), c.kind) << c.code;
    EXPECT_EQ(MapData::GetChipColorFromString(c.code), c.colour) << c.code;
  }
}

// Kinds without a colour ignore the one passed in, so BringDown with 4 gives "N0D". CrossBomb,
// MouseChip and NumberChocolate have no code of their own and come out like simple chips, so they
// cannot be read back.
TEST(MapDataCodes, ChipCodesWritten) {
  const std::vector<ChipCase> cases{
      {"N3", ChipType::SimpleChip, 3},   {"N0", ChipType::SimpleChip, 0},   {"N3B", ChipType::SimpleBomb, 3},
      {"N2H", ChipType::HBomb, 2},       {"N5V", ChipType::VBomb, 5},       {"N4C", ChipType::Chip2x2, 4},
      {"N0D", ChipType::BringDown, 4},   {"N0W", ChipType::RainbowBomb, 2}, {"N0R", ChipType::ChamelonChip, 1},
      {"N0O", ChipType::OreoCracker, 6}, {"E", ChipType::Empty, 3},         {"0", ChipType::None, 3},
      {"N2", ChipType::CrossBomb, 2},    {"N5", ChipType::MouseChip, 5},    {"N1", ChipType::NumberChocolate, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(MapData::GetChipJsonFormat(c.kind, c.colour), c.code) << c.code;
}

// Colours start at 1 because a simple chip of colour 0 is written "N0", which reads as None.
TEST(MapDataCodes, EveryWrittenChipCodeReadsBack) {
  for (const ChipType kind : {ChipType::SimpleChip, ChipType::SimpleBomb, ChipType::HBomb, ChipType::VBomb,
                              ChipType::Chip2x2}) {
    for (std::int32_t colour = 1; colour <= 6; ++colour) {
      const std::string code = MapData::GetChipJsonFormat(kind, colour);
      EXPECT_EQ(MapData::GetChipTypeFromString(code), kind) << code;
      EXPECT_EQ(MapData::GetChipColorFromString(code), colour) << code;
    }
  }
  // For these kinds the colour carries nothing, so only the kind is compared.
  for (const ChipType kind : {ChipType::BringDown, ChipType::RainbowBomb, ChipType::ChamelonChip,
                              ChipType::OreoCracker, ChipType::Empty}) {
    EXPECT_EQ(MapData::GetChipTypeFromString(MapData::GetChipJsonFormat(kind, 0)), kind);
  }
}

// The first list holds the pairs that convert both ways. The checks after it cover the one-way
// cases, where going there and back gives another value.
TEST(MapDataCodes, PowerupAndChipTypeTables) {
  struct Case {
    Powerup power;
    ChipType kind;
  };
  const std::vector<Case> both{
      {Powerup::SimpleBomb, ChipType::SimpleBomb},       {Powerup::RainbowBomb, ChipType::RainbowBomb},
      {Powerup::ColorHBomb, ChipType::HBomb},            {Powerup::ColorVBomb, ChipType::VBomb},
      {Powerup::Chip2x2, ChipType::Chip2x2},             {Powerup::BringDownObject, ChipType::BringDown},
      {Powerup::Chameleon, ChipType::ChamelonChip},      {Powerup::OreoCracker, ChipType::OreoCracker},
  };
  for (const auto& c : both) {
    EXPECT_EQ(MapData::GetChipTypeFromPower(c.power), c.kind);
    EXPECT_EQ(MapData::ChipTypeToPowerup(c.kind), c.power);
  }
  // Powerup::None stands for an ordinary chip, so it gives SimpleChip and not ChipType::None,
  // although ChipType::None also turns into Powerup::None.
  EXPECT_EQ(MapData::GetChipTypeFromPower(Powerup::None), ChipType::SimpleChip);
  // Powers with no chip kind give None, and so does a number cast to the enum.
  for (const Powerup p : {Powerup::CrossBomb, Powerup::ColorDiagonalRBomb, Powerup::ColorDiagonalLBomb,
                          Powerup::ColorRandomLineBomb, Powerup::Plus5Move, static_cast<Powerup>(99)}) {
    EXPECT_EQ(MapData::GetChipTypeFromPower(p), ChipType::None);
  }
  for (const ChipType k : {ChipType::None, ChipType::SimpleChip, ChipType::CrossBomb, ChipType::MouseChip,
                           ChipType::NumberChocolate, ChipType::Empty}) {
    EXPECT_EQ(MapData::ChipTypeToPowerup(k), Powerup::None);
  }
}

// The kind is kept as a number, so moving an enum value breaks the test even when its name stays
// the same.
struct BlockCase {
  const char* code;
  std::int32_t kind;
};

// The variant numbers are offsets into the enum. "O2.3" is 8 + 3 = 11, and "O11.2.H3" is 51 + 3 *
// (2 - 1) + (3 - 1) = 56. An unknown third part of O8 is ignored, so "O8.H1.X9" stays 21, and H
// before T1 counts as B, giving 50 for "O8.H3.T1". An unknown family is no error but reads as 0.
TEST(MapDataCodes, BlockCodesRead) {
  const std::vector<BlockCase> cases{
      {"O1", 1},          {"O1.7", 1},        {"O2.1", 9},       {"O2.3", 11},      {"O3.1", 3},
      {"O3.6", 8},        {"O4", 16},         {"O5", 15},        {"O6", 18},        {"O6.2.3", 18},
      {"O7", 17},         {"O8.H1", 21},      {"O8.H2", 22},     {"O8.H3.C1", 26},  {"O8.H1.B1", 27},
      {"O8.H2.B2", 31},   {"O8.H3.B3", 35},   {"O8.G1.T1", 42},  {"O8.S2.T1", 46},  {"O8.B3.T1", 50},
      {"O8.H3.T1", 50},   {"O8.H1.X9", 21},   {"O8.H1.T1x", 48}, {"O8.H2.a.b", 22}, {"O9", 36},
      {"O10", 39},        {"O11.1.H1", 51},   {"O11.2.H3", 56},  {"O11.6.H3", 68},  {"O12", 40},
      {"O13.0", 69},      {"O13.6", 75},      {"O14", 0},        {"O", 0},          {"X1", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    const auto read = MapData::ReadBlockTypeFromString(c.code);
    // The result is dereferenced below, so a refused code has to end the test here.
    ASSERT_TRUE(read.Ok()) << c.code << ": " << read.ErrorText();
    EXPECT_EQ(static_cast<std::int32_t>(*read), c.kind) << c.code;
  }
}

// The offsets show why the ranges matter: "O8.H4" would be 20 + 4 = 24, the kind of "O8.H1.C1",
// and "O3.7" would be 2 + 7 = 9, the kind of "O2.1".
TEST(MapDataCodes, BlockCodesWithBadVariantsAreRefused) {
  // Missing or unreadable numbers, and numbers outside their family (which would name another
  // kind or none: "O2.0" would be a candy factory).
  for (const char* code : {"O2", "O2.", "O2.x", "O2.0", "O2.4", "O3", "O3.7", "O8", "O8.H", "O8.HX", "O8.H0", "O8.H4",
                           "O8.H1.C", "O8.H1.", "O11", "O11.1", "O11.1.H", "O11.0.H1", "O11.7.H1", "O11.1.H4",
                           "O13", "O13.7", "O13.-1"}) {
    // The same bad code gives an error from one reader and None from the other, so a caller that
    // must notice the fault needs ReadBlockTypeFromString.
    EXPECT_FALSE(MapData::ReadBlockTypeFromString(code).Ok()) << code;
    EXPECT_EQ(MapData::GetBlockTypeFromString(code), IBlockType::None) << code;
  }
}

TEST(MapDataCodes, EveryBlockWithACodeReadsBackFromIt) {
  std::int32_t withCode = 0;
  for (std::int32_t kind = 0; kind < BLOCK_TYPE_COUNT; ++kind) {
    const std::string code = MapData::GetBlockJsonFormat(static_cast<IBlockType>(kind));
    // Kinds without a code are skipped, so a code that got lost would go unnoticed here; the count
    // after the loop catches it.
    if (code.empty()) continue;
    ++withCode;
    EXPECT_EQ(static_cast<std::int32_t>(MapData::GetBlockTypeFromString(code)), kind) << code;
  }
  // Every kind but None, FruitsBox, Mouse, MouseBlockEnd, Weed, Ribbon, DiggingBlock,
  // GreenSlimeChild, DiggingBlank and Yarn.
  EXPECT_EQ(withCode, BLOCK_TYPE_COUNT - 10);
}

// The first and last member of a family are enough to reveal a shifted start or a wrong length.
// Where two codes read to the same kind one is chosen: 48 is written "O8.B1.T1", though "O8.H1.T1"
// reads to it too.
TEST(MapDataCodes, BlockCodesWrittenAtTheEdgesOfEachFamily) {
  const std::vector<BlockCase> cases{
      {"O1", 1},          {"O3.1", 3},        {"O3.6", 8},        {"O2.1", 9},        {"O2.3", 11},
      {"O5", 15},         {"O4", 16},         {"O7", 17},         {"O6", 18},         {"O8.H1", 21},
      {"O8.H3", 23},      {"O8.H1.C1", 24},   {"O8.H3.C1", 26},   {"O8.H1.B1", 27},   {"O8.H3.B1", 29},
      {"O8.H1.B2", 30},   {"O8.H3.B3", 35},   {"O9", 36},         {"O10", 39},        {"O12", 40},
      {"O8.G1.T1", 42},   {"O8.G3.T1", 44},   {"O8.S1.T1", 45},   {"O8.B1.T1", 48},   {"O8.B3.T1", 50},
      {"O11.1.H1", 51},   {"O11.1.H3", 53},   {"O11.6.H3", 68},   {"O13.0", 69},      {"O13.6", 75},
      {"", 0},            {"", 2},            {"", 12},           {"", 13},           {"", 14},
      {"", 19},           {"", 20},           {"", 37},           {"", 38},           {"", 41},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapData::GetBlockJsonFormat(static_cast<IBlockType>(c.kind)), c.code) << c.kind;
  }
}

// Layer 2 goes exactly to the two kinds that leave a chip in the cell. The writer lets a layer-1
// block such as a cracker replace the chip part, so a wrong layer would lose chips from the text.
// The range 69 to 75 is "O13.0" to "O13.6".
TEST(MapDataCodes, BlockLayersAndFamilies) {
  for (std::int32_t kind = 0; kind < BLOCK_TYPE_COUNT; ++kind) {
    const auto block = static_cast<IBlockType>(kind);
    const bool holdsChip = block == IBlockType::ChocolateJail || block == IBlockType::GreenSlimeChild;
    EXPECT_EQ(MapData::IsBlockTypeIncludingChip(block), holdsChip) << kind;
    EXPECT_EQ(MapData::GetBlockLayerNo(block), holdsChip ? 2 : 1) << kind;
    EXPECT_EQ(MapData::IsNumberChocolate(block), kind >= 69 && kind <= 75) << kind;
  }
}

// Goal codes must match exactly, with no other case and no trailing space. Some variants fold into
// their family, "O2.3" giving Crunky, while "O8.1" to "O8.3" are goals of their own. A variant out
// of range, such as "O2.4", gives Null and no error.
TEST(MapDataCodes, CollectCodesRead) {
  using C = CollectBlockType;
  struct Case {
    const char* code;
    C kind;
  };
  const std::vector<Case> cases{
      {"N1", C::NormalRed},         {"N6", C::NormalPurple},     {"RB", C::RescueGingerMan},
      {"N0D", C::BringDown},        {"B", C::RockCandy},         {"B2", C::RockCandy},
      {"O4", C::Crow},              {"O5", C::RescueFriend},     {"O2", C::Crunky},
      {"O2.3", C::Crunky},          {"O1", C::ChocolateJail},    {"J", C::Jelly},
      {"N0R", C::Chameleon},        {"O6", C::PastryBag},        {"O7", C::MagicalCrow},
      {"N0B", C::MakeSimpleBomb},   {"N0H", C::MakeHBomb},       {"N0V", C::MakeVBomb},
      {"N0L", C::MakeCandyChip},    {"N0W", C::MakeRainbowChip}, {"O8", C::DiggingCandy},
      {"O8.3", C::DiggingTreasure_G3}, {"O8.2", C::DiggingTreasure_G2}, {"O8.1", C::DiggingTreasure_G1},
      {"N0O", C::OreoCracker},      {"O11", C::CarbonatedDrink}, {"O11.6", C::CarbonatedDrink},
      {"N0P", C::PocketCandy},      {"O13", C::NumberChocolate}, {"O13.6", C::NumberChocolate},
      {"", C::Null},                {"N7", C::Null},             {"B3", C::Null},
      {"O2.4", C::Null},            {"O11.7", C::Null},          {"O13.7", C::Null},
      {"n1", C::Null},              {"N1 ", C::Null},
  };
  for (const auto& c : cases) EXPECT_EQ(MapDataCollectBlock::GetCollectBlockTypeFromString(c.code), c.kind) << c.code;
}

TEST(MapDataCodes, CollectCodesWrittenForEveryKind) {
  // The position in this list is the enum value, so a kind inserted in the middle shifts all codes
  // after it. The second "N1", at 23, belongs to LurivanConnect.
  const std::vector<const char*> codes{"N1", "N2",  "N3",  "N4",  "N5",  "N6",   "RB",   "N0D",  "B",   "O4",  "O5",
                                       "O2", "O1",  "J",   "N0R", "O6",  "O7",   "N0B",  "N0H",  "N0V", "N0L", "N0W",
                                       "O8", "N1",  "O8.3", "O8.2", "O8.1", "N0O", "O11", "N0P", "O13"};
  for (std::int32_t kind = 0; kind < static_cast<std::int32_t>(codes.size()); ++kind) {
    const std::string code = MapDataCollectBlock::CollectBlockTypePrimitive(static_cast<CollectBlockType>(kind));
    EXPECT_EQ(code, codes[static_cast<std::size_t>(kind)]) << kind;
    // Every code but that of LurivanConnect, which has none of its own, reads back to its kind.
    if (kind != static_cast<std::int32_t>(CollectBlockType::LurivanConnect)) {
      EXPECT_EQ(static_cast<std::int32_t>(MapDataCollectBlock::GetCollectBlockTypeFromString(code)), kind) << code;
    }
  }
  // Null and Max fall back to "N1", which reads as NormalRed. The written text cannot tell an
  // unset goal from a red one, so callers have to check before writing.
  EXPECT_EQ(MapDataCollectBlock::CollectBlockTypePrimitive(CollectBlockType::Null), "N1");
  EXPECT_EQ(MapDataCollectBlock::CollectBlockTypePrimitive(CollectBlockType::Max), "N1");
}

// Chip and goal codes share their spelling but not their tables, so a text must go to the reader
// that fits its field.
TEST(MapDataCodes, TheSameTextIsNoChipButAGoal) {
  EXPECT_EQ(MapData::GetChipTypeFromString("N0B"), ChipType::None);
  EXPECT_EQ(MapDataCollectBlock::GetCollectBlockTypeFromString("N0B"), CollectBlockType::MakeSimpleBomb);
}

}  // namespace
}  // namespace game
