/*
 * Checks the text that a MapBoardData writes and how much of a board survives being written and
 * read again. The first tests build boards in code and compare the output of the separate format
 * methods with exact strings. Later ones send a whole record through Read, ToMapRecord and Read
 * again, then compare boards with boards and text with text. Which cell parts are written also
 * depends on the goal passed in, so a round trip with bring-down cells needs a goal that writes
 * them. The last test lists the states that do not come back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "board/model/LevelTextGenerator.h"

namespace game {
namespace {

// A refused record is reported without stopping the test, and the default board returned then
// makes the later comparisons fail too.
MapBoardData ReadOk(const PacketGameMapData& record) {
  auto board = MapBoardData::Read(record);
  EXPECT_TRUE(board.Ok()) << board.ErrorText();
  return board.Ok() ? board.Value() : MapBoardData();
}

// A default board still writes all 81 cells, with no comma at the end, and unset gates as -1
// pairs. Lists with no content give an empty text, which the reader takes as nothing.
TEST(MapBoardDataWriter, EmptySubBoard) {
  const MapBoardData board;
  const std::string cells = board.GetBoardJsonFormat(GoalTarget::Score);
  std::string expected = "R";
  for (int k = 1; k < 81; ++k) expected += ",R";
  EXPECT_EQ(cells, expected);
  EXPECT_EQ(board.GetRoadJsonFormat(), "-1-1:-1-1");
  EXPECT_EQ(board.GetDropBlockProbJsonFormat(), "25,25,25,25,0,0");
  EXPECT_EQ(board.GetDropJsonFormat(), "");
  EXPECT_EQ(board.GetMovingJsonFormat(), "");
  EXPECT_EQ(board.GetRotaitonJsonFormat(), "");
  EXPECT_EQ(board.GetMapParamJsonFormat(), "");
}

// Each case changes only cell (0, 0) of a new board. A plain fall downward is not written, so the
// default cell is "R", but a locked one has to be spelled out as "DDL".
TEST(MapBoardDataWriter, CellTokens) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything.
    void (*build)(MapBoardData&);
    GoalTarget goal;
    const char* token;
  };
  const std::vector<Case> cases{
      {"line bomb with list, locked left fall and jelly",
       [](MapBoardData& b) {
         // Chip 3 with power 4 gives "N3H". In "DLL" the first L is the direction left and the
         // second is the lock.
         b.chips[0][0] = 3;
         b.powerUps[0][0] = 4;
         b.AddGeneratorDropList(BoardPosition(0, 0));
         b.dropDirection[0][0] = DropDirection::Left;
         b.dropLock[0][0] = true;
         b.jellyTile[0][0] = true;
       },
       GoalTarget::Score, "N3H:G:DLL:J"},
      {"no chip in a jail",
       [](MapBoardData& b) {
         // The jail leaves room for a chip, so the chip part comes first, "E" for -1, and the
         // block follows as a part of its own.
         b.chips[0][0] = -1;
         b.blocks[0][0] = IBlockType::ChocolateJail;
       },
       GoalTarget::Score, "E:O1"},
      {"cracker replaces the chip",
       [](MapBoardData& b) {
         // A cracker takes the place of the main part, so the colour 5 under it is lost.
         b.chips[0][0] = 5;
         b.blocks[0][0] = IBlockType::Crunky_HP2;
       },
       GoalTarget::Score, "O2.2"},
      {"rail with picture and safe cell",
       [](MapBoardData& b) {
         // The picture number is padded to two digits, 3 becoming "03", behind the target digits 4
         // and 5.
         b.SetRailNextPosition(0, 0, 4, 5);
         b.railImage[0][0] = 3;
         b.safeObsSlot[0][0] = true;
       },
       GoalTarget::Score, "R:RAIL4503:SAFE"},
      {"bring-down entry on a bring-down level",
       [](MapBoardData& b) { b.bringDownGenerator[0][0] = true; }, GoalTarget::BringDown, "R:BDS"},
      {"bring-down entry on a score level", [](MapBoardData& b) { b.bringDownGenerator[0][0] = true; },
       GoalTarget::Score, "R"},
      {"number chocolate with its order",
       [](MapBoardData& b) {
         // The order has to come directly after the chocolate, before the generator part.
         b.blocks[0][0] = IBlockType::NumberChocolate_2;
         b.inOrder[0][0] = 1;
         b.AddGeneratorDropList(BoardPosition(0, 0));
       },
       GoalTarget::Score, "O13.2:1:G"},
      {"pastry bag keeps its parameters",
       [](MapBoardData& b) {
         // GetBlockLayerNo puts the bag in layer 1 with the cracker, yet the bag does not take
         // over the main part here: "E" keeps the absence of a chip, and the block and its two
         // numbers follow.
         b.chips[0][0] = -1;
         b.blocks[0][0] = IBlockType::PastryBag;
         b.param1[0][0] = 2;
         b.param2[0][0] = 3;
       },
       GoalTarget::Score, "E:O6.2.3"},
      {"both generator kinds",
       [](MapBoardData& b) {
         b.AddGeneratorDropList(BoardPosition(0, 0));
         b.AddGeneratorSpecialDropList(BoardPosition(0, 0));
       },
       GoalTarget::Score, "R:G:GS"},
      {"every tail part in order",
       [](MapBoardData& b) {
         // The calls are not in the order of the output, which the writer alone decides. Ribbon 7
         // is padded to "07" with its knot after the dot, and the goal is one that lets "BDE"
         // through.
         b.SetRescueBear(0, 0, 2, 4);
         b.rockCandyTile[0][0] = 2;
         b.jellyTile[0][0] = true;
         b.milkTile[0][0] = true;
         b.bringDownGoal[0][0] = true;
         b.tunnel[0][0] = 3;
         b.ribbon[0][0] = 7;
         b.knot[0][0] = 2;
         b.yarn[0][0] = true;
         b.clothButton[0][0] = 4;
         b.wallsH[0][0] = true;
         b.wallsV[0][0] = true;
       },
       GoalTarget::CollectCracker, "R:RB24:B2:J:MK:BDE:TN3:RBN07.2:YARN.4:WH:WV"},
      {"no slot keeps its tail parts",
       [](MapBoardData& b) {
         // The chip 4 is not written once the slot is gone, though jelly and wall still are. The
         // reader ignores both behind a "0".
         b.slots[0][0] = false;
         b.jellyTile[0][0] = true;
         b.wallsV[0][0] = true;
         b.chips[0][0] = 4;
       },
       GoalTarget::Score, "0:J:WV"},
      {"chameleon of a fixed colour",
       [](MapBoardData& b) {
         // The colour is set after SetChip so that the token carries it, "N2R". The rainbow bomb
         // below gets colour 4 through SetChip itself and is still written with 0.
         b.SetChip(0, 0, ChipType::ChamelonChip, 0);
         b.chips[0][0] = 2;
       },
       GoalTarget::Score, "N2R"},
      {"rainbow bomb from the editor", [](MapBoardData& b) { b.SetChip(0, 0, ChipType::RainbowBomb, 4); },
       GoalTarget::Score, "N0W"},
      {"locked downward fall", [](MapBoardData& b) { b.dropLock[0][0] = true; }, GoalTarget::Score, "R:DDL"},
  };
  for (const auto& c : cases) {
    MapBoardData board;
    c.build(board);
    EXPECT_EQ(board.GetSlotInfoJsonFormat(0, 0, c.goal), c.token) << c.name;
  }
}

TEST(MapBoardDataWriter, ListsRegionsRoadAndTutorial) {
  MapBoardData board;
  // A fixed list is written with all seven entries once one of them is set, "0" standing for
  // random, so entry 3 keeps its place.
  board.AddGeneratorDropList(BoardPosition(5, 8));
  board.SetGeneratorDropBlock(BoardPosition(5, 8), 0, "N1");
  board.SetGeneratorDropBlock(BoardPosition(5, 8), 3, "N0D");
  board.AddGeneratorDropList(BoardPosition(6, 8));  // all random: not written
  // The table for (4, 8) comes into being with the first weight; no separate add call is needed.
  board.SetGeneratorSpecialDropBlock(BoardPosition(4, 8), 0, "N1", 10);
  board.SetGeneratorSpecialDropBlock(BoardPosition(4, 8), 24, "N0W", 5);
  board.AddGeneratorSpecialDropList(BoardPosition(3, 8));  // no weights: ""
  EXPECT_EQ(board.GetGeneratorDropJsonFormat(), "58=N1:0:0:N0D:0:0:0");
  // The table without weights adds an empty text after the comma, whereas the all-random fixed
  // list leaves not even a comma.
  EXPECT_EQ(board.GetGeneratorSpecialDropJsonFormat(), "GS|48=N1-10:N0W-5,");
  EXPECT_EQ(board.GetDropJsonFormat(), "58=N1:0:0:N0D:0:0:0,GS|48=N1-10:N0W-5,");

  // The call gives a distance and the text gives a target: 1 + 4 = 5 on x, with y kept at 7. The
  // size, 2 by 3, follows the colon.
  board.AddMovingSlot(1, 7, 0, 2, 3, 4);
  // The closing flag becomes C or R. The opening one, isGrid, is not written, since the reader
  // derives it from the size.
  board.AddRotationSlot(false, 4, 4, 3, true);
  board.AddRotationSlot(true, 2, 2, 2, false);
  EXPECT_EQ(board.GetMovingJsonFormat(), "1757:23");
  EXPECT_EQ(board.GetRotaitonJsonFormat(), "44:3C,22:2R");
  board.gateEnterX = 4;
  board.gateEnterY = 0;
  board.gateExitX = 4;
  board.gateExitY = 8;
  EXPECT_EQ(board.GetRoadJsonFormat(), "40:48");
  board.tutorial1X = 1;
  board.tutorial1Y = 2;
  board.tutorial2X = 3;
  // Three of the four coordinates are set at this point, and the writer holds the entry back until
  // the fourth is there.
  EXPECT_EQ(board.GetMapParamJsonFormat(), "");
  board.tutorial2Y = 4;
  EXPECT_EQ(board.GetMapParamJsonFormat(), "Tutorial:1,2,3,4");
}

TEST(MapBoardDataWriter, WeightedEntryOfACodeWithoutItsOwnChipCodeReadsBack) {
  // "N0L" reads as (None, 0), whose chip code "0" is not in the table's list.
  MapBoardData board;
  // Index 25 is where the reader files "N0L". The writer must give that code back, since the
  // stored kind None would come out of GetChipJsonFormat as "0".
  board.SetGeneratorSpecialDropBlock(BoardPosition(4, 8), 25, "N0L", 7);
  EXPECT_EQ(board.GetGeneratorSpecialDropJsonFormat(), "GS|48=N0L-7");
}

// Texts in the writer's own form read and are written back character for character.
TEST(MapBoardDataWriter, CanonicalTextsSurviveAReadAndAWrite) {
  // Every token has its parts in the writer's order and its numbers at the written width; any
  // other form could read correctly and still differ when written.
  std::vector<std::string> cells(81, "R");
  cells[0] = "N3H:G:DLL:J";
  cells[1] = "E:O1";
  cells[2] = "O2.2";
  cells[3] = "R:RAIL4503:SAFE";
  cells[4] = "R:BDS";
  cells[5] = "O13.2:1:G";
  cells[6] = "E:O6.2.3";
  cells[7] = "R:G:GS";
  cells[8] = "0";
  cells[9] = "N2R:RB12:B1:MK:BDE:TN3:RBN07.2:YARN.4:WH";
  cells[10] = "N0D:DU";
  cells[11] = "O8.G2.T1";
  cells[12] = "O11.3.H2:DR";
  cells[76] = "R:GS";
  cells[77] = "R:G";
  std::string boardData;
  for (const auto& c : cells) boardData += (boardData.empty() ? "" : ",") + c;
  PacketGameMapData record;
  record.gid = 3;
  record.mid = 1;
  record.board_data = boardData;
  record.road = "40:48";
  record.drop_block_prob = "10,20,30,40,0,0";
  // Cells 0, 5 and 7 also declare a fixed list but get none here. Theirs stay random and are left
  // out of the written text.
  record.drop = "58=N1:0:0:N0D:0:0:0,GS|48=N1-10:N3H-4:N0W-5:N0L-2";
  record.moving = "1757:23,0000:11";
  record.rotation = "44:3C,22:2R";
  record.map_param = "Tutorial:1,2,3,4";
  const MapBoardData board = ReadOk(record);
  // The bring-down goal is needed for the "BDS" of cell 4 and the "BDE" of cell 9, which a score
  // level would drop.
  const PacketGameMapData written = board.ToMapRecord(3, 1, GoalTarget::BringDown);
  EXPECT_EQ(written.board_data, record.board_data);
  EXPECT_EQ(written.road, record.road);
  EXPECT_EQ(written.drop_block_prob, record.drop_block_prob);
  EXPECT_EQ(written.moving, record.moving);
  EXPECT_EQ(written.rotation, record.rotation);
  EXPECT_EQ(written.map_param, record.map_param);
  // The weighted table of (7, 0) has no weights and is written empty, in cell order.
  EXPECT_EQ(written.drop, "58=N1:0:0:N0D:0:0:0,,GS|48=N1-10:N3H-4:N0W-5:N0L-2");
  // The written drop text has an extra comma, so this also shows that the reader passes over it
  // and arrives at an equal board.
  EXPECT_EQ(ReadOk(written), board) << ReadOk(written).FirstDifference(board);
}

TEST(MapBoardDataWriter, EveryBoardTheReaderMakesReadsBackFromItsText) {
  // Each seed gets its own generator and appears in every message, so a failure names the record
  // that caused it.
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    testing::LevelTextGenerator generator(seed);
    const PacketGameMapData record = generator.Next();
    auto first = MapBoardData::Read(record);
    ASSERT_TRUE(first.Ok()) << "seed " << seed << ": " << first.ErrorText() << "\n" << record.board_data;
    // The generated text need not be in the writer's form, so it is not compared with this one.
    // Equal boards are required first, then equal text from the second write.
    const PacketGameMapData written = first->ToMapRecord(1, 1, testing::LevelTextGenerator::GOAL);
    auto second = MapBoardData::Read(written);
    ASSERT_TRUE(second.Ok()) << "seed " << seed << ": " << second.ErrorText();
    ASSERT_EQ(second.Value(), first.Value()) << "seed " << seed << ": " << second->FirstDifference(first.Value())
                                             << "\n" << record.board_data << "\n" << written.board_data;
    // The writer's own text is a fixed point.
    EXPECT_EQ(second->ToMapRecord(1, 1, testing::LevelTextGenerator::GOAL), written) << "seed " << seed;
  }
}

// The differences between writer and reader that the format keeps; each shows what is lost.
TEST(MapBoardDataWriter, DifferencesThatStay) {
  // Returns the result of Read and not the board, because one of the cases expects the reading to
  // fail.
  const auto roundTrip = [](const MapBoardData& b, GoalTarget goal) {
    return MapBoardData::Read(b.ToMapRecord(1, 1, goal));
  };
  {
    MapBoardData b;  // a cell without a slot keeps only "0"; its tail parts are not read back
    b.slots[0][0] = false;
    b.jellyTile[0][0] = true;
    auto back = roundTrip(b, GoalTarget::Score);
    ASSERT_TRUE(back.Ok());
    EXPECT_FALSE(back->jellyTile[0][0]);
  }
  {
    MapBoardData b;  // a layer-1 block without a code gives an empty main part
    // The block has no code, so the token is empty, and the reader refuses an empty cell.
    b.blocks[0][0] = IBlockType::FruitsBox;
    EXPECT_FALSE(roundTrip(b, GoalTarget::Score).Ok());
  }
  {
    MapBoardData b;  // a chip under a layer-1 block is not written
    b.chips[0][0] = 4;
    b.powerUps[0][0] = 4;
    b.blocks[0][0] = IBlockType::Crow;
    auto back = roundTrip(b, GoalTarget::Score);
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(back->chips[0][0], 0);
    EXPECT_EQ(back->powerUps[0][0], 0);
  }
  {
    MapBoardData b;  // bring-down parts only on bring-down and cracker levels
    b.bringDownGoal[0][0] = true;
    auto back = roundTrip(b, GoalTarget::Jelly);
    ASSERT_TRUE(back.Ok());
    EXPECT_FALSE(back->bringDownGoal[0][0]);
  }
  {
    // Each number sits in a cell of its own, except that the knot needs a ribbon, whose part
    // carries it. "TN12" loses its second digit and reads as 1; rock candy 3 comes back as 0.
    MapBoardData b;  // numbers wider than the reader's fields
    b.knot[0][0] = 12;
    b.ribbon[0][0] = 3;
    b.tunnel[1][0] = 12;
    b.rockCandyTile[2][0] = 3;
    b.SetRailNextPosition(3, 0, 4, 5);
    b.railImage[3][0] = 123;
    b.ribbon[4][0] = 100;
    auto back = roundTrip(b, GoalTarget::Score);
    ASSERT_TRUE(back.Ok());
    EXPECT_NE(back->knot[0][0], 12);
    EXPECT_EQ(back->tunnel[1][0], 1);
    EXPECT_EQ(back->rockCandyTile[2][0], 0);
    EXPECT_NE(back->railImage[3][0], 123);
    EXPECT_NE(back->ribbon[4][0], 100);
  }
  {
    MapBoardData b;  // a square's isGrid is derived from its size
    // Size 3 reads as no grid, whatever flag was given when the square was added.
    b.AddRotationSlot(true, 4, 4, 3, true);
    auto back = roundTrip(b, GoalTarget::Score);
    ASSERT_TRUE(back.Ok());
    EXPECT_FALSE(back->listRotationSlot[0].isGrid);
  }
  {
    MapBoardData b;  // a half-set tutorial highlight is not written
    b.tutorial1X = 2;
    auto back = roundTrip(b, GoalTarget::Score);
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(back->tutorial1X, -1);
  }
}

}  // namespace
}  // namespace game
