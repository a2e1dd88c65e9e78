/*
 * Checks the moving parts of BoardManager: shifting a slot to another cell, the scale pulse, the
 * drag line between two cells, and the walks along linked ribbon pieces. The slot tests build a
 * board and step the runtime so that tweens can progress, then compare transforms with cell
 * positions. The ribbon tests need no board, because the functions they call are static and work
 * on the prev and next links alone; there the chains are made by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/live/BoardFixture.h"
#include "pieces/blocks/Ribbon.h"

namespace game {
namespace {

using testing::Cells;

class SlotMoves : public testing::BoardFixture {};

TEST_F(SlotMoves, ASlotMovesWithItsCellDataAndTakesLongerOverTwoCells) {
  struct Case {
    int toY;
    // The duration grows with the cube root of the distance: one cell takes 0.5, two cells take
    // 0.5 * 1.26 = 0.63.
    float factor;
  } cases[] = {{1, 1.0f}, {2, std::cbrt(2.0f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toY);
    Cells cells;
    cells(0, 0) = "R:O2.1";
    // The cells above the slot are left without slots so that the destination is free.
    cells(0, 1) = "0";
    cells(0, 2) = "0";
    Build(cells.Text());
    Slot* s = bm->GetSlot(0, 0);
    ASSERT_NE(s, nullptr);
    // This mark is copied to the destination and not cleared at the source, unlike the block type,
    // which moves.
    Data().safeObsSlot[0][0] = true;
    const float time = bm->MoveSlot(0, 0, 0, c.toY, 0.5f, engine::Ease::Linear);
    EXPECT_NEAR(time, 0.5f * c.factor, 1e-4);
    EXPECT_EQ(bm->GetSlot(0, c.toY), s);
    EXPECT_EQ(bm->GetSlot(0, 0), nullptr);
    EXPECT_EQ(s->y, c.toY);
    EXPECT_EQ(Data().blocks[0][c.toY], IBlockType::Crunky_HP1);
    EXPECT_EQ(Data().blocks[0][0], IBlockType::None);
    EXPECT_TRUE(Data().safeObsSlot[0][c.toY]);
    EXPECT_TRUE(Data().safeObsSlot[0][0]) << "the source keeps its mark";
    const auto advance = [&](float seconds) {
      // Time passes in steps of 10 ms, so 0.45 s becomes 45 steps.
      for (int ms = 0; ms < static_cast<int>(seconds * 1000); ms += 10) rt.StepMicros(10'000);
    };
    advance(time - 0.05f);
    // With 0.05 s left a linear one-cell move is still 6.8 units short, well beyond the 0.1
    // allowed.
    EXPECT_LT(s->GetTransform().Position().y, bm->GetSlotPosition(0, c.toY).y - 0.1f) << "still on its way";
    advance(0.1f);
    EXPECT_NEAR(s->GetTransform().Position().y, bm->GetSlotPosition(0, c.toY).y, 0.01);
  }
}

TEST_F(SlotMoves, MovingFromAnEmptyCellChangesNothing) {
  Cells cells;
  cells(2, 2) = "0";
  Build(cells.Text());
  // The duration comes back unscaled, and the slot already standing on (2, 3) must survive the
  // call.
  EXPECT_FLOAT_EQ(bm->MoveSlot(2, 2, 2, 3, 0.7f, engine::Ease::Linear), 0.7f);
  EXPECT_NE(bm->GetSlot(2, 3), nullptr);
  EXPECT_FALSE(Data().slots[2][2]);
}

TEST_F(SlotMoves, APulseScalesUpAndBack) {
  Build(Cells().Text());
  engine::Ref<engine::Entity> piece = &bm->GetSlot(4, 4)->GetEntity();
  bm->StartRoutine(BoardManager::TweenScaleSlot(piece, engine::Ease::Linear));
  RunFrames(30);
  EXPECT_NEAR(piece->GetTransform().LocalScale().x, 1.2f, 1e-3);
  RunFrames(40);
  EXPECT_NEAR(piece->GetTransform().LocalScale().x, 1.0f, 1e-3);
}

TEST_F(SlotMoves, ADragLineTurnsWithItsDirection) {
  Build(Cells().Text());
  struct Case {
    int dx, dy;
    float angle;
  } cases[] = {{1, 1, -45}, {-1, -1, -45}, {-1, 1, 45}, {1, -1, 45}, {1, 0, 90}, {-1, 0, 90}, {0, 1, 0}, {0, -1, 0}};
  for (const Case& c : cases) {
    const engine::Vec3 from = bm->GetSlotPosition(4, 4);
    const engine::Vec3 to = bm->GetSlotPosition(4 + c.dx, 4 + c.dy);
    engine::Entity* line = bm->GetNewFruitBoxDragLine(from, to);
    ASSERT_NE(line, nullptr);
    // Euler angles read back as 0 to 360, so -45 is compared as 315.
    EXPECT_NEAR(line->GetTransform().Euler().z, c.angle < 0 ? c.angle + 360 : c.angle, 1e-3) << c.dx << "," << c.dy;
    // Half a cell along the way.
    const float length = std::sqrt(static_cast<float>(c.dx * c.dx + c.dy * c.dy));
    // The offset has a fixed length of 34 in every direction: for (1, 1) it is 34 / 1.41 = 24 on
    // each axis, not half the longer diagonal.
    EXPECT_NEAR(line->GetTransform().Position().x, from.x + 34 * static_cast<float>(c.dx) / length, 1e-3);
    EXPECT_NEAR(line->GetTransform().Position().y, from.y + 34 * static_cast<float>(c.dy) / length, 1e-3);
    engine::Object::Destroy(line);
  }
}

// The runtime is a member, so it exists before Chain creates its entities.
class RibbonChain : public ::testing::Test {
 protected:
  // n pieces linked prev <- -> next in order, closed into a ring when asked.
  std::vector<Ribbon*> Chain(int n, bool closed) {
    std::vector<Ribbon*> r;
    for (int i = 0; i < n; ++i) r.push_back(&engine::Entity::Create("Ribbon" + std::to_string(i)).AddComponent<Ribbon>());
    for (int i = 0; i + 1 < n; ++i) {
      r[i]->nextRibbon = r[i + 1];
      r[i + 1]->prevRibbon = r[i];
    }
    if (closed) {
      r[n - 1]->nextRibbon = r[0];
      r[0]->prevRibbon = r[n - 1];
    }
    return r;
  }
  engine::Runtime rt;
};

TEST_F(RibbonChain, AKnotAnywhereKeepsTheRibbon) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    std::vector<Ribbon*> r = Chain(5, closed);
    EXPECT_TRUE(BoardManager::CheckCanRemoveRibbonBlock(0, 0, r[2]));
    r[2]->knotLevel = 1;
    EXPECT_TRUE(BoardManager::CheckCanRemoveRibbonBlock(0, 0, r[2])) << "the start's own knot is not looked at";
    // Pieces 0 and 4 lie on opposite sides of the start, so the walk has to look both ways even in
    // an open chain. Each knot is cleared again so that the next check sees only its own.
    for (int knot : {0, 4}) {
      r[static_cast<std::size_t>(knot)]->knotLevel = 1;
      EXPECT_FALSE(BoardManager::CheckCanRemoveRibbonBlock(0, 0, r[2])) << knot;
      r[static_cast<std::size_t>(knot)]->knotLevel = 0;
    }
  }
  EXPECT_FALSE(BoardManager::CheckCanRemoveRibbonBlock(0, 0, nullptr));
}

TEST_F(RibbonChain, RelinkingAClosedChainCutsThePieceOppositeTheStart) {
  std::vector<Ribbon*> r = Chain(4, true);
  // The two walks from piece 0 go over 1 and over 3 and meet at piece 2, which loses both links.
  // Pieces 1 and 3 still name it on their far side.
  BoardManager::ReplaceRibbonLink(0, 0, r[0]);
  EXPECT_EQ(r[2]->prevRibbon.Get(), nullptr);
  EXPECT_EQ(r[2]->nextRibbon.Get(), nullptr);
  // Backward side points its next toward the start, forward side its prev.
  EXPECT_EQ(r[3]->nextRibbon.Get(), r[0]);
  EXPECT_EQ(r[3]->prevRibbon.Get(), r[2]);
  EXPECT_EQ(r[1]->prevRibbon.Get(), r[0]);
  EXPECT_EQ(r[1]->nextRibbon.Get(), r[2]);
}

TEST_F(RibbonChain, RelinkingStopsAtAKnotAndEndsOnAnOddRing) {
  std::vector<Ribbon*> open = Chain(5, false);
  // Reverse the middle of the chain so that the walk has to turn pieces round.
  std::swap(open[3]->prevRibbon, open[3]->nextRibbon);
  open[4]->knotLevel = 2;
  // Piece 3 starts with its links swapped, so following next from it would lead back to 2; the
  // walk must put it right before it reaches the knot at 4.
  BoardManager::ReplaceRibbonLink(0, 0, open[1]);
  EXPECT_EQ(open[0]->nextRibbon.Get(), open[1]);
  EXPECT_EQ(open[2]->prevRibbon.Get(), open[1]);
  EXPECT_EQ(open[3]->prevRibbon.Get(), open[2]);
  EXPECT_EQ(open[3]->nextRibbon.Get(), open[4]);
  EXPECT_EQ(open[4]->prevRibbon.Get(), open[3]) << "the knotted piece is left as it was";

  std::vector<Ribbon*> ring = Chain(3, true);
  // In a ring of three the two walks reach 1 and 2, which are neighbours, and do not meet on a
  // single piece. Returning at all is the pass condition.
  BoardManager::ReplaceRibbonLink(0, 0, ring[0]);  // must end
  SUCCEED();
}

}  // namespace
}  // namespace game
