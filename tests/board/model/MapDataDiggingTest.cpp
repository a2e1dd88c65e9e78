/*
 * Checks how a digging level joins its sub-boards into one long grid and how cells of that grid
 * are read back. DiggingLevel gives each sub-board its own index as chip value, so a chip in the
 * grid shows which sub-board landed there. InitForDiggingMode has to run before the grids are
 * read; it leaves out sub-board 0, so four sub-boards give 3 x 9 = 27 lines.
 */
#include <gtest/gtest.h>

#include "board/model/MapData.h"

namespace game {
namespace {

// A digging level of `count` sub-boards; sub-board s has chip value s at every cell, and
// sub-board 2 has no slot at (3, 4).
MapData DiggingLevel(int count, int direction) {
  MapData level;
  level.target = GoalTarget::Digging;
  level.diggingScrollDirection = direction;
  // A new level already holds one sub-board. Left in, it would shift the indexes by one, and chip
  // values would no longer equal the sub-board's index.
  level.listBoardData.clear();
  for (int s = 0; s < count; ++s) {
    MapBoardData board;
    for (auto& column : board.chips) column.fill(s);
    board.blocks[1][1] = IBlockType::Digging_HP2;
    level.listBoardData.push_back(board);
  }
  if (count > 2) {
    level.listBoardData[2].slots[3][4] = false;
    level.listBoardData[2].blocks[3][4] = IBlockType::Crow;
  }
  return level;
}

TEST(MapDataDigging, SubBoardsStackDownwardForDirectionOne) {
  MapData level = DiggingLevel(4, 1);
  level.InitForDiggingMode();
  EXPECT_EQ(level.widthDig, 9);
  EXPECT_EQ(level.heightDig, 27);
  EXPECT_EQ(level.chipsDig[0][26], 1);  // sub-board 1 fills rows 18-26
  EXPECT_EQ(level.chipsDig[0][18], 1);
  EXPECT_EQ(level.chipsDig[0][17], 2);
  EXPECT_EQ(level.chipsDig[8][0], 3);  // sub-board 3 rows 0-8
  EXPECT_EQ(level.blocksDig[1][19], IBlockType::Digging_HP2);
  // Sub-board 2 starts at row 9, so its (3, 4) lands on row 9 + 4 = 13. The closed slot decides
  // the result: the Crow set there does not reach the grid.
  EXPECT_EQ(level.blocksDig[3][13], IBlockType::DiggingBlank);  // (3, 4) of sub-board 2
}

TEST(MapDataDigging, StackingForEachDirection) {
  struct Case {
    int direction;
    int width, height;
    int x, y;  // where (0, 0) of sub-board 1 lands
  };
  for (const Case& c : {Case{1, 9, 27, 0, 18}, Case{2, 9, 27, 0, 0}, Case{3, 27, 9, 18, 0}, Case{4, 27, 9, 0, 0}}) {
    MapData level = DiggingLevel(4, c.direction);
    level.InitForDiggingMode();
    EXPECT_EQ(level.widthDig, c.width) << c.direction;
    EXPECT_EQ(level.heightDig, c.height) << c.direction;
    EXPECT_EQ(level.chipsDig[static_cast<std::size_t>(c.x)][static_cast<std::size_t>(c.y)], 1) << c.direction;
  }
}

TEST(MapDataDigging, OneSubBoardOrAnUnknownDirectionGivesEmptyGrids) {
  MapData one = DiggingLevel(1, 1);
  one.InitForDiggingMode();
  EXPECT_EQ(one.heightDig, 0);
  EXPECT_TRUE(one.chipsDig.empty());
  MapData odd = DiggingLevel(3, 7);
  odd.InitForDiggingMode();
  EXPECT_EQ(odd.widthDig, 0);
  EXPECT_TRUE(odd.blocksDig.empty());
  EXPECT_FALSE(odd.DigCheckLastLine(0, 0));
  EXPECT_EQ(odd.GetDiggingDirectionXYDelta(), IntVector2(0, 0));
}

TEST(MapDataDigging, EdgesDeltasAndTransforms) {
  struct Case {
    int direction;
    IntVector2 delta;
    int edgeX, edgeY;
  };
  for (const Case& c : {Case{1, {0, 1}, 4, 0}, Case{2, {0, -1}, 4, 8}, Case{3, {1, 0}, 0, 4}, Case{4, {-1, 0}, 8, 4}}) {
    MapData level = DiggingLevel(4, c.direction);
    EXPECT_EQ(level.GetDiggingDirectionXYDelta(), c.delta) << c.direction;
    EXPECT_TRUE(level.DigCheckLastLine(c.edgeX, c.edgeY)) << c.direction;
    EXPECT_FALSE(level.DigCheckLastLine(4, 4)) << c.direction;
  }
  MapData level = DiggingLevel(4, 1);
  level.InitForDiggingMode();
  level.currentLineDataIndex = 1;
  // With one line scrolled in, window row 0 shows the last grid row, 27 - 1 = 26, which is row 26
  // - 18 = 8 of its sub-board. For direction 4, window column 8 shows grid column 8 - 9 + 1 = 0.
  EXPECT_EQ(level.TransformXYConsiderCurrentLineDataIndex(3, 0), BoardPosition(3, 26));
  EXPECT_EQ(level.TransformXYToBoardDataXY(3, 26), BoardPosition(3, 8));
  level.diggingScrollDirection = 4;
  level.InitForDiggingMode();
  EXPECT_EQ(level.TransformXYConsiderCurrentLineDataIndex(8, 2), BoardPosition(0, 2));
  EXPECT_EQ(level.TransformXYToBoardDataXY(20, 2), BoardPosition(2, 2));
}

TEST(MapDataDigging, ChipsOfTheCurrentLevelsGrid) {
  auto level = std::make_shared<MapData>(DiggingLevel(3, 2));
  level->CurrentMapBoardData().InitForGamePlay(level.get());  // a digging level builds its grids
  MapData::main = level;
  // The window is sub-board 0, whose own chips are 0, so the 1 and 2 below can come only from the
  // grid of MapData::main. The local shared_ptr keeps the window valid after main is reset.
  const MapBoardData& window = level->listBoardData[0];
  EXPECT_EQ(window.GetChipDig(0, 0), 1);
  EXPECT_EQ(window.GetChipDig(0, 17), 2);
  EXPECT_EQ(window.GetChipDig(0, 18), 0);
  EXPECT_EQ(window.GetChipDig(-1, 0), 0);
  MapData::main.reset();
  EXPECT_EQ(window.GetChipDig(0, 0), 0);
}

}  // namespace
}  // namespace game
