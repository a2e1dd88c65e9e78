/*
 * Tests dig cells on a nine by nine board: their layers, the bursts of bomb kinds, the pieces
 * flown to goals, the blank cell and the choice of a rolling side. A test builds the board, places
 * its cells, opens a new event and crushes, because cells refuse hits in the event that placed
 * them. Burst shapes are not read from the bomb but from the layers its neighbours lost.
 */
#include "pieces/blocks/Dig.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "pieces/blocks/BlockCrushFixture.h"
#include "pieces/blocks/DigBlank.h"

namespace game {
namespace {

using Cell = std::pair<int, int>;

// A digging board of empty cells, each holding a three-layer dig cell except where the test puts
// its own; a crush then shows where it reached by the layers it took.
class DigCells : public testing::BlockCrushFixture {
 protected:
  // All 81 cells are built without a chip, which leaves each of them free for a dig cell.
  void BuildDigBoard() {
    std::vector<BoardPosition> all;
    for (int x = 0; x < 9; ++x) {
      for (int y = 0; y < 9; ++y) all.emplace_back(x, y);
    }
    BuildBoard(GoalTarget::Digging, all);
  }
  // Call it after the board is built and before EventCounter(), or the new cells would refuse the
  // burst. The excepted cell is left for the block under test.
  void FillWithDeepCells(Cell except) {
    for (int x = 0; x < 9; ++x) {
      for (int y = 0; y < 9; ++y) {
        if (Cell{x, y} != except) Place<Dig>(x, y, IBlockType::Digging_HP3);
      }
    }
  }
  // Cells whose dig cell lost a layer.
  std::set<Cell> HitCells(Cell except) const {
    std::set<Cell> hit;
    for (int x = 0; x < 9; ++x) {
      for (int y = 0; y < 9; ++y) {
        auto* d = dynamic_cast<Dig*>(bm->GetBlock(x, y));
        // Three layers and one hit per event mean that a reached cell drops to 2 and stays on the
        // board, where it can still be found. A cell that had gone would fail the cast and be
        // missed.
        if (Cell{x, y} != except && d && d->level < 3) hit.insert({x, y});
      }
    }
    return hit;
  }
};

TEST_F(DigCells, ADigCellLosesOneLayerPerBoardEvent) {
  BuildDigBoard();
  Dig* dig = Place<Dig>(4, 4, IBlockType::Digging_HP3);
  ASSERT_NE(dig, nullptr);
  EXPECT_FALSE(bm->GetSlot(4, 4)->gravity);
  Crush(4, 4);
  EXPECT_EQ(dig->level, 3) << "set up in this event";
  // Two crushes per event take one layer, so the level goes 3, 2, 1 over two events and the next
  // one breaks the cell.
  for (int expected : {2, 1}) {
    gm->EventCounter();
    Crush(4, 4);
    Crush(4, 4);
    EXPECT_EQ(dig->level, expected);
  }
  gm->EventCounter();
  Crush(4, 4);
  EXPECT_TRUE(dig->destroying);
  EXPECT_EQ(bm->GetBlock(4, 4), nullptr) << "a plain cell leaves at once";
  EXPECT_EQ(Data().blocks[4][4], IBlockType::None);
}

// The expected Bomb1 shape is the ring of eight around the cell plus the cells two steps away in a
// straight line: 12 at (4,4), but only 5 in the corner (0,0). Bomb3 takes the other 8 cells of its
// column, wherever in the column it sits.
TEST_F(DigCells, BombCellsBurstTheirShapeClippedToTheBoard) {
  struct Case {
    IBlockType kind;
    Cell at;
    std::set<Cell> hit;
  } cases[] = {
      {IBlockType::Digging_HP1_Bomb1, {0, 0}, {{1, 0}, {0, 1}, {1, 1}, {2, 0}, {0, 2}}},
      {IBlockType::Digging_HP1_Bomb1,
       {4, 4},
       {{3, 3}, {3, 4}, {3, 5}, {4, 3}, {4, 5}, {5, 3}, {5, 4}, {5, 5}, {2, 4}, {6, 4}, {4, 2}, {4, 6}}},
      {IBlockType::Digging_HP1_Bomb3, {4, 4}, {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 5}, {4, 6}, {4, 7}, {4, 8}}},
      {IBlockType::Digging_HP1_Bomb3, {2, 8}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    BuildDigBoard();
    FillWithDeepCells(c.at);
    Dig* bomb = Place<Dig>(c.at.first, c.at.second, c.kind);
    ASSERT_NE(bomb, nullptr);
    gm->EventCounter();
    // Without the radius the crush itself leaves the neighbours alone, so a lost layer can only
    // come from the burst.
    Crush(c.at.first, c.at.second, false);
    EXPECT_TRUE(bomb->destroying);
    EXPECT_EQ(HitCells(c.at), c.hit);
    RunFrames(1);
  }
}

TEST_F(DigCells, AColumnBurstOnABoardOneCellHighHitsOnlyItsOwnCell) {
  BuildDigBoard();
  FillWithDeepCells({4, 0});
  // Lowered only after filling, so rows 1 to 8 still hold dig cells and a burst running past the
  // new height would show in them.
  Data().height = 1;
  Dig* bomb = Place<Dig>(4, 0, IBlockType::Digging_HP1_Bomb3);
  ASSERT_NE(bomb, nullptr);
  gm->EventCounter();
  Crush(4, 0, false);
  EXPECT_TRUE(bomb->destroying);
  EXPECT_TRUE(HitCells({4, 0}).empty());
}

TEST_F(DigCells, CollectAndTreasureCellsFlyTheirPieceToTheirGoal) {
  struct Case {
    IBlockType kind;
    CollectBlockType goal;
  } cases[] = {
      {IBlockType::Digging_HP1_Collect, CollectBlockType::DiggingCandy},
      {IBlockType::Digging_HP1_Treasure_G1, CollectBlockType::DiggingTreasure_G1},
      {IBlockType::Digging_HP2_Treasure_G2, CollectBlockType::DiggingTreasure_G2},
      {IBlockType::Digging_HP3_Treasure_G3, CollectBlockType::DiggingTreasure_G3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    BuildDigBoard();
    SetGoal(c.goal, 2);
    Dig* dig = Place<Dig>(3, 3, c.kind);
    ASSERT_NE(dig, nullptr);
    // Forces the last layer, so one crush breaks the HP2 and HP3 kinds too.
    dig->level = 1;
    gm->EventCounter();
    Crush(3, 3);
    EXPECT_TRUE(dig->destroying);
    EXPECT_EQ(bm->GetBlock(3, 3), dig) << "the cell holds its piece for half a second";
    // Forty frames outlast the half-second hold. The goal has two counts: the PreValue one drops
    // from 2 to 1 when the piece leaves, the other only when it arrives, which is waited for
    // below.
    RunFrames(40);
    EXPECT_EQ(gm->countOfEachTargetCountPreValue[static_cast<std::size_t>(c.goal)], 1) << "reserved on take-off";
    EXPECT_NE(bm->GetBlock(3, 3), dig) << "the cell opens once the piece flies";
    ASSERT_TRUE(StepUntil([&] { return Goal(c.goal) == 1; }, 240));
    RunFrames(1);
  }
}

TEST_F(DigCells, TheExtraMovesCellMarksAnItemOnItsWay) {
  BuildDigBoard();
  Dig* dig = Place<Dig>(5, 5, IBlockType::Digging_HP1_Bomb2);
  ASSERT_NE(dig, nullptr);
  gm->IsGettingItem = false;
  gm->EventCounter();
  Crush(5, 5);
  EXPECT_TRUE(gm->IsGettingItem);
  EXPECT_TRUE(HitCells({5, 5}).empty()) << "no burst";
}

TEST_F(DigCells, ABlankCellTakesNoHit) {
  BuildDigBoard();
  auto* blank = dynamic_cast<DigBlank*>(bm->GetBlock(0, 0));
  // The build may already have put a blank here; one is placed only if it has not.
  if (!blank) blank = Place<DigBlank>(0, 0, IBlockType::DiggingBlank);
  ASSERT_NE(blank, nullptr);
  // With a new event open, the hit is refused because the cell is blank and not because it was
  // just placed.
  gm->EventCounter();
  Crush(0, 0);
  EXPECT_FALSE(blank->destroying);
  EXPECT_EQ(bm->GetBlock(0, 0), blank);
}

// The offset with the larger absolute value wins and its sign gives the side: (-3, 1) is Left, (1,
// 2) is Top. No offset gives Null.
TEST(DigRolling, TheLargerOffsetPicksTheSideAndADiagonalEitherSide) {
  struct Case {
    int dx, dy;
    Side side;
  } cases[] = {{3, 1, Side::Right}, {-3, 1, Side::Left}, {1, 2, Side::Top}, {0, -2, Side::Bottom}, {0, 0, Side::Null}};
  for (const Case& c : cases) EXPECT_EQ(Dig::FindRollingDirection(c.dx, c.dy), c.side) << c.dx << "," << c.dy;
  std::set<Side> diagonal;
  // A tie such as (2, -2) is settled by chance between Right and Bottom; 64 draws make it very
  // unlikely that one of them never appears.
  for (int i = 0; i < 64; ++i) diagonal.insert(Dig::FindRollingDirection(2, -2));
  EXPECT_EQ(diagonal, (std::set<Side>{Side::Right, Side::Bottom}));
}

}  // namespace
}  // namespace game
