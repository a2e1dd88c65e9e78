/*
 * Checks the board regions that move or rotate: which cells trigger them, and how the editor adds
 * and removes them. A region remembers a crush inside it until the next turn start or a fresh
 * InitForGamePlay, and a moving region answers for the cells it covers now, not those it started
 * on.
 */
#include <gtest/gtest.h>

#include "board/model/MapBoardData.h"

namespace game {
namespace {

TEST(MapDataRegions, MovingRegionTriggersOnItsCurrentCells) {
  MapDataMovingSlot region(1, 7, 5, 7, 2, 3);  // columns 1-2, rows 7 down to 5
  region.CheckTriggerCrushSlot(2, 4);
  region.CheckTriggerCrushSlot(3, 7);
  EXPECT_FALSE(region.IsTriggerOnGamePlay());
  region.CheckTriggerCrushSlot(2, 5);
  EXPECT_TRUE(region.IsTriggerOnGamePlay());
  region.TurnStartGamePlay();
  EXPECT_FALSE(region.IsTriggerOnGamePlay());
  region.MoveEndGamePlay();  // now at its target: columns 5-6
  EXPECT_TRUE(region.isMoveReverse());
  region.CheckTriggerCrushSlot(2, 5);
  EXPECT_FALSE(region.IsTriggerOnGamePlay());
  region.CheckTriggerCrushSlot(6, 6);
  EXPECT_TRUE(region.IsTriggerOnGamePlay());
  region.InitForGamePlay();
  EXPECT_FALSE(region.isMoveReverse());
  EXPECT_FALSE(region.IsTriggerOnGamePlay());
}

TEST(MapDataRegions, RotatingSquaresCoverTheirCells) {
  struct Case {
    bool grid;
    int size;
    int left, top;
  };
  // Squares reach down from their top row. Size 3 around (4, 4) covers columns and rows 3-5; an
  // even size has no middle cell, so size 2 covers 3-4 and size 4 covers 2-5.
  for (const Case& c : {Case{false, 3, 3, 5}, Case{true, 2, 3, 4}, Case{false, 5, 2, 6}, Case{true, 4, 2, 5}}) {
    const MapDataRotationSlot square(c.grid, 4, 4, c.size, true);
    for (int x = 0; x < 9; ++x) {
      for (int y = 0; y < 9; ++y) {
        const bool inside = x >= c.left && x < c.left + c.size && y <= c.top && y > c.top - c.size;
        // A trigger stays set once hit, so each cell is tried on a fresh copy.
        MapDataRotationSlot probe = square;
        probe.CheckTriggerCrushSlot(x, y);
        EXPECT_EQ(probe.IsTriggerOnGamePlay(), inside) << c.size << " at " << x << "," << y;
      }
    }
  }
}

TEST(MapDataRegions, EditorAddsOneRegionPerStartOrCentre) {
  MapBoardData board;
  board.AddMovingSlot(1, 7, 0, 2, 3, 4);
  // Same start cell as the region above, so it is ignored and the first target, 1 + 4 = 5, stays.
  board.AddMovingSlot(1, 7, 1, 1, 1, 1);
  ASSERT_EQ(board.listMovingSlot.size(), 1u);
  EXPECT_EQ(board.listMovingSlot[0].targetX, 5);
  struct Case {
    int direction;
    int tx, ty;
  };
  // Directions 1, 2 and 3 move by +y, -x and -y; an unknown one leaves the target at the start.
  for (const Case& c : {Case{1, 3, 5}, Case{2, 1, 3}, Case{3, 3, 1}, Case{9, 3, 3}}) {
    MapBoardData b;
    b.AddMovingSlot(3, 3, c.direction, 1, 1, 2);
    EXPECT_EQ(b.listMovingSlot[0].targetX, c.tx) << c.direction;
    EXPECT_EQ(b.listMovingSlot[0].targetY, c.ty) << c.direction;
  }
  // (5, 7) is the region's target; removal looks for the start cell.
  EXPECT_FALSE(board.RemoveMovingSlot(5, 7));
  EXPECT_TRUE(board.RemoveMovingSlot(1, 7));
  EXPECT_TRUE(board.listMovingSlot.empty());

  board.AddRotationSlot(true, 4, 4, 3, false);
  board.AddRotationSlot(false, 4, 4, 5, true);
  ASSERT_EQ(board.listRotationSlot.size(), 1u);
  EXPECT_EQ(board.listRotationSlot[0].size, 3);
  EXPECT_TRUE(board.RemoveRotationSlot(4, 4));
  EXPECT_FALSE(board.RemoveRotationSlot(4, 4));
}

}  // namespace
}  // namespace game
