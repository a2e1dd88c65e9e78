/*
 * Checks how the text fields of a level record turn into a MapBoardData. Each test fills a
 * PacketGameMapData, hands it to MapBoardData::Read and inspects either the board or the error
 * text. Tests of a single cell go through Cell, which places one token at (0, 0) and leaves the
 * rest of the board at its initial values. Tests of drop lists need all 81 tokens, because a list
 * reaches a cell only when that cell's own token declares a generator. The closing tests separate
 * the faults that abandon the whole board from those that are ignored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"

namespace game {
namespace {

// The ids 7 and 2 are what the failure test looks for as "level 7 board 2", so they cannot change
// alone. The other fields keep their defaults until a test sets them.
PacketGameMapData Record(std::string boardData) {
  PacketGameMapData record;
  record.gid = 7;
  record.mid = 2;
  record.board_data = std::move(boardData);
  return record;
}

// Reads one cell token as cell (0, 0) of an otherwise default board.
MapBoardData Cell(const std::string& token) {
  // EXPECT is used because gtest's ASSERT macros need a function that returns void. A refused
  // token is reported here and the caller goes on with a default board, so its own checks may fail
  // as well.
  auto board = MapBoardData::Read(Record(token));
  EXPECT_TRUE(board.Ok()) << token << ": " << board.ErrorText();
  return board.Ok() ? board.Value() : MapBoardData();
}

// The part before the first colon settles slot, chip and power and, for an "O" code, the block.
// "N2H" gives chip 2 and power 4, the letter picking the power; an unknown letter, as in "N5X",
// leaves the power at 0.
TEST(MapBoardDataReader, CellMainParts) {
  struct Case {
    const char* token;
    bool slot;
    std::int32_t chip;
    std::int32_t power;
    IBlockType block;
  };
  // The chip number is not held to the colours 1 to 6 here: "N9" stores 9. "N-1" ends as 0, the
  // value "R" gives, and not as the -1 that "E" stores for a cell without a chip.
  const std::vector<Case> cases{
      {"0", false, 0, 0, IBlockType::None},
      {"0:J:WH", false, 0, 0, IBlockType::None},
      {"R", true, 0, 0, IBlockType::None},
      {"X", true, 0, 0, IBlockType::None},
      {"E", true, -1, 0, IBlockType::None},
      {"N3", true, 3, 0, IBlockType::None},
      {"N9", true, 9, 0, IBlockType::None},
      {"N-1", true, 0, 0, IBlockType::None},
      {"N0D", true, 0, 11, IBlockType::None},
      {"N2H", true, 2, 4, IBlockType::None},
      {"N2V", true, 2, 5, IBlockType::None},
      {"N4B", true, 4, 1, IBlockType::None},
      {"N0W", true, 0, 3, IBlockType::None},
      {"N0R", true, 0, 12, IBlockType::None},
      {"N0O", true, 0, 13, IBlockType::None},
      {"N5C", true, 5, 10, IBlockType::None},
      {"N5X", true, 5, 0, IBlockType::None},
      {"E:O1", true, -1, 0, IBlockType::ChocolateJail},
      {"O2.3", true, 0, 0, IBlockType::Crunky_HP3},
      {"O6", true, 0, 0, IBlockType::PastryBag},
  };
  for (const auto& c : cases) {
    const MapBoardData b = Cell(c.token);
    EXPECT_EQ(b.slots[0][0], c.slot) << c.token;
    EXPECT_EQ(b.chips[0][0], c.chip) << c.token;
    EXPECT_EQ(b.powerUps[0][0], c.power) << c.token;
    EXPECT_EQ(b.blocks[0][0], c.block) << c.token;
  }
}

// Once the main part is "0" the remaining parts are dropped, so the jelly, wall, generator and
// jail named here leave no trace.
TEST(MapBoardDataReader, NoSlotCellIgnoresItsFeatures) {
  const MapBoardData b = Cell("0:J:WH:G:O1");
  EXPECT_FALSE(b.jellyTile[0][0]);
  EXPECT_FALSE(b.wallsH[0][0]);
  EXPECT_TRUE(b.dicGeneratorDropBlock.Empty());
  EXPECT_EQ(b.blocks[0][0], IBlockType::None);
}

TEST(MapBoardDataReader, CellFeatureParts) {
  {
    // "DL" is the letter D and a direction, here left. With no further letter the lock stays off.
    const MapBoardData b = Cell("N3H:G:DL");
    EXPECT_EQ(b.chips[0][0], 3);
    EXPECT_EQ(b.powerUps[0][0], 4);
    EXPECT_TRUE(b.dicGeneratorDropBlock.Contains(BoardPosition(0, 0)));
    EXPECT_EQ(b.dropDirection[0][0], DropDirection::Left);
    EXPECT_FALSE(b.dropLock[0][0]);
  }
  {
    // In "DDL" the second D is the direction down and the final L is the lock, not a turn to the
    // left.
    const MapBoardData b = Cell("R:DDL");
    EXPECT_EQ(b.dropDirection[0][0], DropDirection::Down);
    EXPECT_TRUE(b.dropLock[0][0]);
  }
  for (const char* token : {"R:DR", "R:DU", "R:DRL", "R:DUL"}) {
    const MapBoardData b = Cell(token);
    // token[3] is the direction letter after "R:D". A token of five characters has the extra L, so
    // its length tells whether a lock is expected.
    EXPECT_EQ(b.dropDirection[0][0], token[3] == 'R' ? DropDirection::Right : DropDirection::Up) << token;
    EXPECT_EQ(b.dropLock[0][0], std::string(token).size() == 5) << token;
  }
  {
    // The bag comes after "R", so the chip stays 0, and its two dotted numbers go to param1 and
    // param2 in that order.
    const MapBoardData b = Cell("R:O6.2.3");
    EXPECT_EQ(b.chips[0][0], 0);
    EXPECT_EQ(b.blocks[0][0], IBlockType::PastryBag);
    EXPECT_EQ(b.param1[0][0], 2);
    EXPECT_EQ(b.param2[0][0], 3);
  }
  {
    // A bare number after a number chocolate is its order: variant 2 of O13 with order 1.
    const MapBoardData b = Cell("O13.2:1");
    EXPECT_EQ(b.blocks[0][0], IBlockType::NumberChocolate_2);
    EXPECT_EQ(b.inOrder[0][0], 1);
  }
  {
    const MapBoardData b = Cell("O1:O2.1");  // a block part replaces the main part's block
    EXPECT_EQ(b.blocks[0][0], IBlockType::Crunky_HP1);
  }
  // The two digits select a named size, and "RX12" is read just as "RB12" would be. Pairs without
  // a named size, 33 and 20, give Null and do not fail the board.
  EXPECT_EQ(Cell("R:RB24").rescueGinerManSize[0][0], RescueGingerManSize::Size2x4);
  EXPECT_EQ(Cell("R:RX12").rescueGinerManSize[0][0], RescueGingerManSize::Size1x2);
  EXPECT_EQ(Cell("R:RB33").rescueGinerManSize[0][0], RescueGingerManSize::Null);
  EXPECT_EQ(Cell("R:RB20").rescueGinerManSize[0][0], RescueGingerManSize::Null);
  {
    // The first two digits are the next rail cell, x 4 and y 5; what follows them, 12, is the
    // picture number.
    const MapBoardData b = Cell("R:RAIL4512");
    EXPECT_TRUE(b.rail[0][0]);
    EXPECT_EQ(*b.dicRailNextPosition.Find(BoardPosition(0, 0)), BoardPosition(4, 5));
    EXPECT_EQ(b.railImage[0][0], 12);
  }
  {
    // Text glued to the rail digits is taken as the picture number. "SAFE" is no number, so the
    // picture is 0, and the cell is not marked safe because that needs a part of its own.
    const MapBoardData b = Cell("R:RAIL45SAFE");
    EXPECT_EQ(*b.dicRailNextPosition.Find(BoardPosition(0, 0)), BoardPosition(4, 5));
    EXPECT_FALSE(b.safeObsSlot[0][0]);
    EXPECT_EQ(b.railImage[0][0], 0);
  }
  {
    // These parts stand in another order than the writer uses, so the reader must not depend on
    // their order. Each one sets its own grid, which lets a single token check them together.
    const MapBoardData b = Cell("R:RBN07.2:YARN.3:TN4:SAFE:MK:J:WH:WV:B2:BDS:BDE:GS");
    EXPECT_EQ(b.ribbon[0][0], 7);
    EXPECT_EQ(b.knot[0][0], 2);
    EXPECT_TRUE(b.yarn[0][0]);
    EXPECT_EQ(b.clothButton[0][0], 3);
    EXPECT_EQ(b.tunnel[0][0], 4);
    EXPECT_TRUE(b.safeObsSlot[0][0]);
    EXPECT_TRUE(b.milkTile[0][0]);
    EXPECT_TRUE(b.jellyTile[0][0]);
    EXPECT_TRUE(b.wallsH[0][0]);
    EXPECT_TRUE(b.wallsV[0][0]);
    EXPECT_EQ(b.rockCandyTile[0][0], 2);
    EXPECT_TRUE(b.bringDownGenerator[0][0]);
    EXPECT_TRUE(b.bringDownGoal[0][0]);
    EXPECT_TRUE(b.dicGeneratorSpecialDropBlock.Contains(BoardPosition(0, 0)));
  }
}

// Unreadable characters count as 0, but a part that is too short is a fault: "R:TNx" passes here,
// while "R:TN" is refused in the failure test below.
TEST(MapBoardDataReader, TolerantNumbers) {
  EXPECT_EQ(Cell("R:RBNx1").ribbon[0][0], 0);  // unreadable: 0
  EXPECT_EQ(Cell("R:TNx").tunnel[0][0], 0);
  EXPECT_EQ(Cell("R:TN12").tunnel[0][0], 1);  // one digit is read
  // The rail entry is still created when its digits cannot be read, with x 0, so Find has
  // something to return.
  EXPECT_EQ(Cell("R:RAILxy").dicRailNextPosition.Find(BoardPosition(0, 0))->x, 0);
  EXPECT_EQ(Cell("R:O6.a.5").param1[0][0], 0);
  EXPECT_EQ(Cell("O13.1:z").inOrder[0][0], 0);
  // A number written negative leaves the grid as it was.
  EXPECT_EQ(Cell("R:RBN05:RBN-1").ribbon[0][0], 5);
  // With no earlier value to keep, the negative number leaves the initial 0.
  EXPECT_EQ(Cell("R:RBN-5").ribbon[0][0], 0);
  EXPECT_EQ(Cell("R:RAIL45-3").railImage[0][0], 0);
  EXPECT_EQ(Cell("R:RBN07.-").knot[0][0], 0);
}

// The last block part wins, and the numbers given to the block it replaces are cleared. Otherwise
// the jail would carry the bag's 2 and 3, and the crow the chocolate's order 4.
TEST(MapBoardDataReader, NumbersKeptOnlyWithTheirBlock) {
  const MapBoardData bag = Cell("R:O6.2.3:O1");
  EXPECT_EQ(bag.blocks[0][0], IBlockType::ChocolateJail);
  EXPECT_EQ(bag.param1[0][0], 0);
  const MapBoardData chocolate = Cell("O13.2:4:O4");
  EXPECT_EQ(chocolate.blocks[0][0], IBlockType::Crow);
  EXPECT_EQ(chocolate.inOrder[0][0], 0);
}

// Piece k goes to x = k % 9, y = k / 9, so piece 79, the last one here, lands on (7, 8). Too few
// pieces are accepted; too many are a fault.
TEST(MapBoardDataReader, CellsRunAlongTheBottomRowFirst) {
  std::string text;
  for (int k = 0; k < 80; ++k) text += (k == 0 ? "" : ",") + std::string(k == 10 ? "N5" : "E");
  auto board = MapBoardData::Read(Record(text));
  ASSERT_TRUE(board.Ok()) << board.ErrorText();
  EXPECT_EQ(board->chips[1][1], 5);  // piece 10 is x 1, y 1
  EXPECT_EQ(board->chips[7][8], -1);
  // 80 pieces leave the top-right cell at its initial values.
  EXPECT_TRUE(board->slots[8][8]);
  EXPECT_EQ(board->chips[8][8], 0);
}

// "NULL" and the empty text both mean that a field has nothing to say. Comparing the whole board
// with a default one catches a field that either text would change.
TEST(MapBoardDataReader, NothingTextsAreSkipped) {
  PacketGameMapData record = Record("NULL");
  record.road = "NULL";
  record.drop_block_prob = "";
  record.drop = "NULL";
  record.moving = "NULL";
  record.rotation = "";
  record.map_param = "NULL";
  auto board = MapBoardData::Read(record);
  ASSERT_TRUE(board.Ok()) << board.ErrorText();
  EXPECT_EQ(*board, MapBoardData());
}

// Each gate is two characters, x then y, or "-1-1" for none. A three-character gate such as "404"
// leaves its -1 values, a one-character gate is a fault, and a third gate is ignored.
TEST(MapBoardDataReader, RoadGates) {
  struct Case {
    const char* road;
    std::int32_t ex, ey, xx, xy;
  };
  const std::vector<Case> cases{
      {"40:48", 4, 0, 4, 8},
      {"404:48", -1, -1, 4, 8},
      {"-1-1:-1-1", -1, -1, -1, -1},
      {"ab:12", 0, 0, 1, 2},
      {"40:48:99", 4, 0, 4, 8},
  };
  for (const auto& c : cases) {
    PacketGameMapData record = Record("");
    record.road = c.road;
    auto board = MapBoardData::Read(record);
    ASSERT_TRUE(board.Ok()) << c.road << ": " << board.ErrorText();
    EXPECT_EQ(board->gateEnterX, c.ex) << c.road;
    EXPECT_EQ(board->gateEnterY, c.ey) << c.road;
    EXPECT_EQ(board->gateExitX, c.xx) << c.road;
    EXPECT_EQ(board->gateExitY, c.xy) << c.road;
  }
}

// Weights are filled from the left and the rest keep their defaults, so "10,20" changes two of the
// six. The tutorial entry is found behind the "/" and needs four numbers.
TEST(MapBoardDataReader, ColourWeightsAndTutorial) {
  PacketGameMapData record = Record("");
  record.drop_block_prob = "10,20";
  record.map_param = "Intro/Tutorial:1,2,3,4";
  auto board = MapBoardData::Read(record);
  ASSERT_TRUE(board.Ok());
  EXPECT_EQ(board->dropBlockProb, (std::array<std::int32_t, 6>{10, 20, 25, 25, 0, 0}));
  EXPECT_EQ(board->tutorial1X, 1);
  EXPECT_EQ(board->tutorial2Y, 4);

  // Unreadable and empty weights become 0 but still take their place, so 5 lands in the third.
  // Three tutorial numbers are too few, and since Read starts a new board, tutorial1X is -1 again
  // and not the earlier 1.
  record.drop_block_prob = "x,,5";
  record.map_param = "Tutorial:1,2,3";
  board = MapBoardData::Read(record);
  ASSERT_TRUE(board.Ok());
  EXPECT_EQ(board->dropBlockProb, (std::array<std::int32_t, 6>{0, 0, 5, 25, 0, 0}));
  EXPECT_EQ(board->tutorial1X, -1);
}

TEST(MapBoardDataReader, RegionsFromTheirTexts) {
  PacketGameMapData record = Record("");
  record.moving = "1757:23,0000:11";
  record.rotation = "44:3C,44:2R";
  auto board = MapBoardData::Read(record);
  ASSERT_TRUE(board.Ok()) << board.ErrorText();
  ASSERT_EQ(board->listMovingSlot.size(), 2u);
  const MapDataMovingSlot& m = board->listMovingSlot[0];
  // "1757:23" is start (1, 7), target (5, 7), width 2 and height 3.
  EXPECT_EQ(std::vector<int>({m.startX, m.startY, m.targetX, m.targetY, m.width, m.height}),
            std::vector<int>({1, 7, 5, 7, 2, 3}));
  ASSERT_EQ(board->listRotationSlot.size(), 2u);
  // In "44:3C" the last letter gives the turn, C for clockwise. isGrid has no letter: it follows
  // the size, false for 3 and true for 2.
  EXPECT_TRUE(board->listRotationSlot[0].isClockwork);
  EXPECT_FALSE(board->listRotationSlot[0].isGrid);
  EXPECT_EQ(board->listRotationSlot[0].size, 3);
  EXPECT_FALSE(board->listRotationSlot[1].isClockwork);
  EXPECT_TRUE(board->listRotationSlot[1].isGrid);
}

TEST(MapBoardDataReader, DropListsFillOnlyGeneratorCells) {
  // Cell (5, 8) is piece 77; (4, 8) is piece 76.
  std::vector<std::string> cells(81, "R");
  cells[77] = "R:G";
  cells[76] = "R:GS";
  std::string text;
  for (const auto& c : cells) text += (text.empty() ? "" : ",") + c;
  PacketGameMapData record = Record(text);
  // Each list begins with its cell, "58" for (5, 8), and "GS|" marks a weighted table. The tables
  // of (1, 8) and (3, 8) find no generator in their cells and are dropped, and the trailing comma
  // does no harm.
  record.drop = "58=0:N3:N0D,18=N1:N1,GS|48=N1-10:N0W-5:N0L-2,GS|38=N2-9,";
  auto board = MapBoardData::Read(record);
  ASSERT_TRUE(board.Ok()) << board.ErrorText();
  const MapDataGeneratorDrop& list = *board->dicGeneratorDropBlock.Find(BoardPosition(5, 8));
  EXPECT_TRUE(list.dropBlocks[0].IsRandom());
  EXPECT_EQ(list.dropBlocks[1], MapDataDropBlock(ChipType::SimpleChip, 3));
  EXPECT_EQ(list.dropBlocks[2], MapDataDropBlock(ChipType::BringDown, 0));
  // A fixed list has seven entries; the text named three, so the other four stay random.
  for (std::size_t j = 3; j < 7; ++j) EXPECT_TRUE(list.dropBlocks[j].IsRandom());
  EXPECT_EQ(board->dicGeneratorDropBlock.Size(), 1u);  // (1, 8) has no "G"

  const MapDataGeneratorSpecialDrop& table = *board->dicGeneratorSpecialDropBlock.Find(BoardPosition(4, 8));
  // The chip code decides the place in the table, not the position in the text: the second entry,
  // "N0W", goes to index 24 and "N0L" to 25.
  EXPECT_EQ(table.dropBlocks[0], MapDataDropProbBlock(ChipType::SimpleChip, 1, 10));
  EXPECT_EQ(table.dropBlocks[24], MapDataDropProbBlock(ChipType::RainbowBomb, 0, 5));
  EXPECT_EQ(table.dropBlocks[25], MapDataDropProbBlock(ChipType::None, 0, 2));
  EXPECT_EQ(table.SumOfWeights(), 17);
  EXPECT_EQ(board->dicGeneratorSpecialDropBlock.Size(), 1u);
}

TEST(MapBoardDataReader, FixedListTextsThatNameNoChipStayRandom) {
  std::vector<std::string> cells(81, "R");
  cells[77] = "R:G";
  std::string text;
  for (const auto& c : cells) text += (text.empty() ? "" : ",") + c;
  PacketGameMapData record = Record(text);
  // Read literally these would be (None, 7) and (None, 0): a generator would make a chip of
  // colour id 6, which no table has.
  record.drop = "58=N7:R:N2";
  auto board = MapBoardData::Read(record);
  ASSERT_TRUE(board.Ok());
  const auto& list = *board->dicGeneratorDropBlock.Find(BoardPosition(5, 8));
  EXPECT_TRUE(list.dropBlocks[0].IsRandom());
  EXPECT_TRUE(list.dropBlocks[1].IsRandom());
  // The two texts before it keep their places, so "N2" is still the third entry.
  EXPECT_EQ(list.dropBlocks[2], MapDataDropBlock(ChipType::SimpleChip, 2));
}

// field chooses which record member receives the faulty text, and the error message must contain
// the same name.
struct FailureCase {
  const char* field;
  std::string text;
  const char* token;  // the token the message must quote
};

TEST(MapBoardDataReader, FaultsThatAbandonTheBoardNameLevelFieldAndToken) {
  // The first 81 tokens are valid, so the fault is the surplus token at index 81, and "N4" makes
  // it recognisable in the message.
  std::string board82;
  for (int k = 0; k < 82; ++k) board82 += (k == 0 ? "" : ",") + std::string(k == 81 ? "N4" : "R");
  std::string generatorRow = "R,R,R,R,R,R,R,R,R";
  // Seven more rows go in front of the first, giving 72 plain cells. The nine tokens added
  // afterwards form row 8, whose generators are needed because faults in a list count only when
  // its cell can use it.
  for (int row = 1; row < 8; ++row) generatorRow = "R,R,R,R,R,R,R,R,R," + generatorRow;
  generatorRow += ",R:GS,R:G,R,R,R,R,R,R,R";  // (0, 8) weighted, (1, 8) fixed
  const std::vector<FailureCase> cases{
      {"board_data", board82, "N4"},
      {"board_data", "R,,R", ""},
      {"board_data", ":J", ":J"},
      {"board_data", "N", "N"},
      {"board_data", "NX", "NX"},
      {"board_data", "N-2", "N-2"},
      {"board_data", "O2", "O2"},
      {"board_data", "O2.x", "O2.x"},
      {"board_data", "O8.H1.C", "O8.H1.C"},
      {"board_data", "R:O6.2", "R:O6.2"},
      {"board_data", "R:O6", "R:O6"},
      {"board_data", "R:D", "R:D"},
      {"board_data", "R:RBN7", "R:RBN7"},
      {"board_data", "R:RAIL4", "R:RAIL4"},
      {"board_data", "R:TN", "R:TN"},
      {"board_data", "R:O11.1", "R:O11.1"},
      {"road", "4048", "4048"},
      {"road", "4:48", "4"},
      {"road", ":48", ""},
      {"moving", "175:23", "175:23"},
      {"moving", "1757", "1757"},
      {"moving", "1757:2", "1757:2"},
      {"moving", "1757:23,", ""},
      {"rotation", "44:3", "44:3"},
      {"rotation", "4:3C", "4:3C"},
      {"drop_block_prob", "1,2,3,4,5,6,7", "1,2,3,4,5,6,7"},
      {"drop", "18=0:0:0:0:0:0:0:0", "18=0:0:0:0:0:0:0:0"},
      {"drop", "GS|08=N1", "N1"},
      {"drop", "GS|08=N7-5", "N7-5"},
      {"drop", "GS|08=N1-5:", ""},
      {"drop", "GS|08", "GS|08"},
      {"drop", "GS|08:=N1-5", "GS|08:=N1-5"},
      {"drop", "18:N1:N2", "18:N1:N2"},
  };
  for (const auto& c : cases) {
    // For the other fields the cells must be readable, so that the one faulty text is the sole
    // reason for the failure.
    PacketGameMapData record = Record(std::string(c.field) == "board_data" ? c.text : generatorRow);
    const std::string field = c.field;
    if (field == "road") record.road = c.text;
    if (field == "moving") record.moving = c.text;
    if (field == "rotation") record.rotation = c.text;
    if (field == "drop_block_prob") record.drop_block_prob = c.text;
    if (field == "drop") record.drop = c.text;
    const auto board = MapBoardData::Read(record);
    ASSERT_FALSE(board.Ok()) << field << " " << c.text;
    const std::string& message = board.ErrorText();
    EXPECT_NE(message.find("level 7 board 2"), std::string::npos) << message;
    EXPECT_NE(message.find(field + ":"), std::string::npos) << message;
    // The quotes belong to the search, so an expected empty token has to show up as a pair of
    // quotes.
    EXPECT_NE(message.find("\"" + std::string(c.token) + "\""), std::string::npos) << message;
  }
}

// These three lists each fail in the test above. Here the single "R" declares no generator at (1,
// 8) or (0, 8), so they are skipped.
TEST(MapBoardDataReader, FaultsInListsOfCellsWithoutAGeneratorAreIgnored) {
  PacketGameMapData record = Record("R");
  record.drop = "18=0:0:0:0:0:0:0:0,GS|08=N7-5,GS|08=N1";
  EXPECT_TRUE(MapBoardData::Read(record).Ok());
}

// Cells count from 0 along rows of nine: 11 is 1 * 9 + 2, so x 2 and y 1.
TEST(MapBoardDataReader, CellFaultNamesTheCell) {
  const auto board = MapBoardData::Read(Record("R,R,R,R,R,R,R,R,R,R,R,NX"));
  ASSERT_FALSE(board.Ok());
  EXPECT_NE(board.ErrorText().find("cell 11 (x 2, y 1)"), std::string::npos) << board.ErrorText();
}

}  // namespace
}  // namespace game
