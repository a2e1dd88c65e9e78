#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "board/live/SlotGenerator.h"
#include "board/model/MapDataMovingSlot.h"
#include "board/model/MapDataRotationSlot.h"
#include "play/PlayFixture.h"

namespace game {
namespace {

using testing::Cells;
using testing::QuietCells;

// The quiet fixture board with a square of n x n cells whose lower-left cell is (x0, y0) filled
// with a Latin square of the colours N4 to N6: no line stands inside it or across its edge, and a
// quarter turn keeps it so.
Cells WithLatinSquare(int x0, int y0, int n) {
  Cells cells = QuietCells();
  for (int u = 0; u < n; ++u) {
    for (int v = 0; v < n; ++v) cells(x0 + u, y0 + v) = testing::ColourCode(3 + (u + v) % 3);
  }
  return cells;
}

float Degrees(float z) {
  const float d = std::fmod(std::fabs(z), 360.0f);
  return std::min(d, 360.0f - d);
}

class BoardMotionTest : public testing::PlayFixture {
 protected:
  // The top row gets the one swap of the board (N4 N4 N5 N4), so the level never shuffles it.
  void StartQuiet(Cells cells, const std::function<void(MapData&)>& level = {}) {
    for (int x : {0, 1, 3}) cells(x, 5) = "N4";
    cells(2, 5) = "N5";
    Start(cells, 20, GoalTarget::Score, level);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([this] { return !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait(); }, 900));
  }
  std::map<std::pair<int, int>, const Chip*> ChipsOf(int x0, int y0, int n) const {
    std::map<std::pair<int, int>, const Chip*> chips;
    for (int u = 0; u < n; ++u) {
      for (int v = 0; v < n; ++v) chips[{x0 + u, y0 + v}] = ChipAt(x0 + u, y0 + v);
    }
    return chips;
  }
  // Every slot stands in the table under its own cell, at that cell's place.
  void ExpectSlotsInPlace() {
    for (int x = 0; x < testing::PLAY_SIZE; ++x) {
      for (int y = 0; y < testing::PLAY_SIZE; ++y) {
        Slot* s = bm->GetSlot(x, y);
        if (s == nullptr) continue;
        EXPECT_EQ(s->x, x);
        EXPECT_EQ(s->y, y);
        const engine::Vec3 p = s->GetTransform().Position();
        const engine::Vec3 want = bm->GetSlotPosition(x, y);
        EXPECT_NEAR(p.x, want.x, 0.5f) << x << "," << y;
        EXPECT_NEAR(p.y, want.y, 0.5f) << x << "," << y;
      }
    }
  }
  engine::RoutineHandle Turn(std::size_t index) { return gm->StartRoutine(gm->DoRotationBoardEachBoard(index, true)); }
};

TEST_F(BoardMotionTest, AThreeByThreeSquareTurnsClockwiseWithItsChipsUprightAndItsGeneratorRebound) {
  Cells cells = WithLatinSquare(1, 1, 3);
  // A generator on the square's top-left cell: its table stays with the cell, not the slot.
  cells(1, 3) += ":G";
  StartQuiet(cells, [](MapData& level) { level.listBoardData[0].listRotationSlot.emplace_back(false, 2, 2, 3, true); });
  if (HasFatalFailure()) return;
  const auto before = ChipsOf(1, 1, 3);
  Slot* generatorSlot = bm->GetSlot(1, 3);
  Slot* bottomLeftSlot = bm->GetSlot(1, 1);
  ASSERT_TRUE(generatorSlot->generator);
  const engine::RoutineHandle turn = Turn(0);
  RunFrames(30);
  EXPECT_FALSE(gm->isPlaying);
  EXPECT_GT(gm->animate.Value(), 0);
  ASSERT_TRUE(StepUntil([&] { return !turn.IsRunning(); }, 300));
  EXPECT_TRUE(gm->isPlaying);
  EXPECT_EQ(gm->animate.Value(), 0);

  // Clockwise: (u, v) goes to (v, 2 - u) within the square.
  for (int u = 0; u < 3; ++u) {
    for (int v = 0; v < 3; ++v) {
      EXPECT_EQ(ChipAt(1 + v, 1 + 2 - u), before.at({1 + u, 1 + v})) << u << "," << v;
    }
  }
  EXPECT_EQ(ChipAt(1, 3), before.at({1, 1})) << "bottom-left to top-left";
  EXPECT_EQ(ChipAt(3, 3), before.at({1, 3})) << "top-left to top-right";
  for (int x = 1; x <= 3; ++x) {
    for (int y = 1; y <= 3; ++y) {
      EXPECT_LT(Degrees(ChipAt(x, y)->GetTransform().Euler().z), 0.5f) << "upright at " << x << "," << y;
      EXPECT_EQ(Data().chips[x][y], ChipAt(x, y)->id);
    }
  }
  ExpectSlotsInPlace();
  EXPECT_EQ(bm->GetSlot(1, 3), bottomLeftSlot);
  EXPECT_EQ(bm->GetSlot(3, 3), generatorSlot);
  // The slot now on the generator cell generates; the one that left it no longer does.
  EXPECT_TRUE(bottomLeftSlot->generator);
  SlotGenerator* rebound = bottomLeftSlot->GetComponent<SlotGenerator>();
  ASSERT_NE(rebound, nullptr);
  EXPECT_TRUE(rebound->IsEnabled());
  EXPECT_EQ(rebound->slot.Get(), bottomLeftSlot);
  EXPECT_FALSE(generatorSlot->generator);
  EXPECT_FALSE(generatorSlot->GetComponent<SlotGenerator>()->IsEnabled());
  // The neighbours follow the cells.
  EXPECT_EQ(bm->GetSlot(1, 3)->Item(Side::Bottom), bm->GetSlot(1, 2));
}

TEST_F(BoardMotionTest, ATwoByTwoSquareTurnsAroundTheCornerBetweenItsCells) {
  StartQuiet(WithLatinSquare(3, 3, 2), [](MapData& level) {
    level.listBoardData[0].listRotationSlot.emplace_back(true, 4, 4, 2, false);
  });
  if (HasFatalFailure()) return;
  const auto before = ChipsOf(3, 3, 2);
  const engine::RoutineHandle turn = Turn(0);
  RunFrames(2);
  const engine::Transform* pivot = bm->slotGroup->GetTransform().Find("rotation_center");
  ASSERT_NE(pivot, nullptr);
  const engine::Vec3 p = pivot->Position();
  const engine::Vec3 cell = bm->GetSlotPosition(4, 4);
  EXPECT_NEAR(p.x, cell.x - BoardManager::slotoffset / 2, 0.01f);
  EXPECT_NEAR(p.y, cell.y - BoardManager::slotoffset / 2, 0.01f);
  ASSERT_TRUE(StepUntil([&] { return !turn.IsRunning(); }, 300));
  // Counter-clockwise: (u, v) goes to (1 - v, u).
  EXPECT_EQ(ChipAt(4, 3), before.at({3, 3}));
  EXPECT_EQ(ChipAt(4, 4), before.at({4, 3}));
  EXPECT_EQ(ChipAt(3, 4), before.at({4, 4}));
  EXPECT_EQ(ChipAt(3, 3), before.at({3, 4}));
  ExpectSlotsInPlace();
}

TEST_F(BoardMotionTest, ASlidePathPutsTheLeadingEdgeFirst) {
  // Right by two: the rightmost column first, top to bottom.
  MapDataMovingSlot right(0, 1, 2, 1, 2, 2);
  using C = GameMain::FromToCoordinate;
  EXPECT_EQ(GameMain::GetMovingPathEachSlot(right),
            (std::vector<C>{{1, 1, 3, 1}, {1, 0, 3, 0}, {0, 1, 2, 1}, {0, 0, 2, 0}}));
  // Down by one: the bottom row first within each column.
  MapDataMovingSlot down(0, 3, 0, 2, 1, 2);
  EXPECT_EQ(GameMain::GetMovingPathEachSlot(down), (std::vector<C>{{0, 2, 0, 1}, {0, 3, 0, 2}}));
  // On the way back the corners change places.
  right.MoveEndGamePlay();
  EXPECT_EQ(GameMain::GetMovingPathEachSlot(right).front(), (C{2, 1, 0, 1}));
}

TEST_F(BoardMotionTest, ARegionSlidesByTwoWithItsChipsAndItsGenerator) {
  Cells cells = QuietCells();
  // A 2 x 2 region at the bottom left slides two cells right into the hole beside it.
  for (int x : {2, 3}) {
    for (int y : {0, 1}) cells(x, y) = "0";
  }
  cells(0, 1) = "N4:G";
  cells(1, 1) = "N5";
  cells(0, 0) = "N6";
  cells(1, 0) = "N4";
  // The level's first pass slides every region once.
  StartQuiet(cells, [](MapData& level) { level.listBoardData[0].listMovingSlot.emplace_back(0, 1, 2, 1, 2, 2); });
  if (HasFatalFailure()) return;
  EXPECT_EQ(bm->GetSlot(0, 0), nullptr);
  EXPECT_EQ(bm->GetSlot(1, 1), nullptr);
  ASSERT_NE(ChipAt(2, 1), nullptr);
  EXPECT_EQ(ChipAt(2, 1)->id, 3);
  EXPECT_EQ(ChipAt(3, 1)->id, 4);
  EXPECT_EQ(ChipAt(2, 0)->id, 5);
  EXPECT_EQ(ChipAt(3, 0)->id, 3);
  EXPECT_TRUE(bm->dicGeneratorDrop.Contains(BoardPosition(2, 1)));
  EXPECT_FALSE(bm->dicGeneratorDrop.Contains(BoardPosition(0, 1)));
  EXPECT_TRUE(Data().listMovingSlot[0].isMoveReverse());
  ExpectSlotsInPlace();

  // Untriggered, the region stays; triggered, it goes back.
  const engine::RoutineHandle still = gm->StartRoutine(gm->DoMoveBoard(false));
  ASSERT_TRUE(StepUntil([&] { return !still.IsRunning(); }, 300));
  EXPECT_NE(bm->GetSlot(2, 1), nullptr);
  Data().listMovingSlot[0].CheckTriggerCrushSlot(2, 1);
  ASSERT_TRUE(Data().listMovingSlot[0].IsTriggerOnGamePlay());
  const engine::RoutineHandle back = gm->StartRoutine(gm->DoMoveBoard(false));
  ASSERT_TRUE(StepUntil([&] { return !back.IsRunning(); }, 300));
  EXPECT_EQ(bm->GetSlot(2, 1), nullptr);
  EXPECT_TRUE(bm->dicGeneratorDrop.Contains(BoardPosition(0, 1)));
  ExpectSlotsInPlace();
}

TEST_F(BoardMotionTest, ARegionDoesNotSlideOntoSlotsOutsideIt) {
  // The cells to the right are full: sliding there would bury their slots under the region's.
  StartQuiet(QuietCells(), [](MapData& level) { level.listBoardData[0].listMovingSlot.emplace_back(0, 1, 2, 1, 2, 2); });
  if (HasFatalFailure()) return;
  EXPECT_EQ(bm->slots.size(), 36u);
  ExpectSlotsInPlace();
  EXPECT_FALSE(Data().listMovingSlot[0].isMoveReverse());
}

TEST_F(BoardMotionTest, AFourSlotRailCarriesEveryChipOneSlotAndWrapsByTheRailPicture) {
  Cells cells = QuietCells();
  // (0,0) -> (1,0) -> (2,0) -> (3,0), then back to (0,0), entering it from the left (picture 1).
  cells(0, 0) += ":RAIL1001";
  cells(1, 0) += ":RAIL20";
  cells(2, 0) += ":RAIL30";
  cells(3, 0) += ":RAIL00";
  StartQuiet(cells);
  if (HasFatalFailure()) return;
  ASSERT_EQ(bm->listRailStartSlot.size(), 1u);
  std::vector<const Chip*> before;
  for (int x = 0; x < 4; ++x) before.push_back(ChipAt(x, 0));
  const engine::RoutineHandle step = gm->StartRoutine(gm->DoMoveRailBoard());
  ASSERT_TRUE(StepUntil([this] { return gm->isLockDrop; }, 30));
  RunFrames(2);
  // The chip leaving the last slot comes in from the cell left of the first.
  const float wrapped = ChipAt(0, 0)->GetTransform().Position().x;
  EXPECT_LT(wrapped, bm->GetSlotPosition(0, 0).x - 1.0f);
  EXPECT_GT(wrapped, bm->GetSlotPosition(-1, 0).x - 1.0f);
  ASSERT_TRUE(StepUntil([&] { return !step.IsRunning(); }, 300));
  EXPECT_FALSE(gm->isLockDrop);
  EXPECT_TRUE(gm->isPlaying);
  EXPECT_EQ(ChipAt(0, 0), before[3]);
  for (int x = 1; x < 4; ++x) EXPECT_EQ(ChipAt(x, 0), before[static_cast<std::size_t>(x - 1)]) << x;
  for (int x = 0; x < 4; ++x) {
    EXPECT_NEAR(ChipAt(x, 0)->GetTransform().Position().x, bm->GetSlotPosition(x, 0).x, 0.5f);
    EXPECT_EQ(Data().chips[x][0], ChipAt(x, 0)->id);
  }
}

}  // namespace
}  // namespace game
