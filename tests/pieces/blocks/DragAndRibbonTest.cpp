/*
 * Drives fruit box chains and ribbons on a live headless board and checks what is left in the
 * cells. Each fixture wires its blocks to their slots by hand, then initializes them, because the
 * tests need pointers to the exact pieces. A chain is built by repeated CheckPutFruitsBox calls
 * and spent by CrushFruitsBox. A ribbon is hit through BlockCrush and then given frames, since its
 * roll-up is spread over time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/live/ContentAssistant.h"
#include "board/live/Slot.h"
#include "pieces/blocks/BlockCrushFixture.h"
#include "pieces/blocks/FruitsBox.h"
#include "pieces/blocks/Ribbon.h"
#include "play/ControlAssistant.h"

namespace game {
namespace {

class DragChain : public testing::BlockCrushFixture {
 protected:
  void SetUp() override {
    BlockCrushFixture::SetUp();
    BuildBoard(GoalTarget::Score, {{4, 4}});
    control = &engine::Entity::Create("ControlAssistant").AddComponent<ControlAssistant>();
    gm->MoveCount(10);
    engine::Entity* e = ContentAssistant::GetItem("Obstacle_FruitsBox", At(4, 4));
    box = e->GetComponent<FruitsBox>();
    Slot* s = bm->GetSlot(4, 4);
    // Slot and block must point at each other before Initialize. The removal test reads the cell
    // through the slot, while the box reaches its cell through this reference.
    box->slot = engine::Ref<Slot>(s);
    s->SetBlock(box);
    box->Initialize();
    RunFrames(1);
  }
  // The chip at (x, y) made a drag target of colour `colour`.
  FruitsBoxDragEnable* ChipTarget(int x, int y, int colour) {
    // The cell is emptied first so that the new chip does not share it with the one the board
    // dealt.
    Clear(x, y);
    Chip* chip = bm->GetNewSimpleChip(x, y, At(x, y), colour);
    auto* target = &chip->GetEntity().AddComponent<FruitsBoxDragEnable>();
    RunFrames(1);
    return target;
  }
  FruitsBoxDragEnable* BoxTarget() { return box->GetComponent<FruitsBoxDragEnable>(); }
  ControlAssistant* control = nullptr;
  FruitsBox* box = nullptr;
};

TEST_F(DragChain, ChipsOfTwoColoursLinkOnlyThroughABoxAndTheReleaseTakesOneMove) {
  FruitsBoxDragEnable* red = ChipTarget(3, 4, 0);
  FruitsBoxDragEnable* blue = ChipTarget(5, 5, 4);
  FruitsBoxDragEnable* far = ChipTarget(7, 4, 0);
  // The box at (4,4) touches red at (3,4) along the row and blue at (5,5) at a corner, so it can
  // join the two colours.
  control->CheckPutFruitsBox(red);
  control->CheckPutFruitsBox(blue);
  EXPECT_EQ(control->listPutFruitsBox.size(), 1u) << "two colours do not link directly";
  control->CheckPutFruitsBox(BoxTarget());
  control->CheckPutFruitsBox(far);
  EXPECT_EQ(control->listPutFruitsBox.size(), 2u) << "a target two cells away does not link";
  control->CheckPutFruitsBox(blue);
  ASSERT_EQ(control->listPutFruitsBox.size(), 3u) << "the box links the blue chip on a diagonal";

  // The chain is red, box, blue here. Offering the box again drops what came after it, so three
  // links become two, and blue must be offered once more before the release.
  control->CheckPutFruitsBox(BoxTarget());
  EXPECT_EQ(control->listPutFruitsBox.size(), 2u) << "back onto the box cuts the chain there";
  control->CheckPutFruitsBox(blue);

  // Held as a Ref because the crush may take the chip away. The last check accepts a chip that is
  // gone or one marked as being destroyed.
  const engine::Ref<Chip> redChip = red->GetComponent<Chip>();
  control->CrushFruitsBox();
  EXPECT_EQ(gm->MoveCount(), 9);
  EXPECT_TRUE(control->listPutFruitsBox.empty());
  EXPECT_EQ(bm->GetBlock(4, 4), nullptr) << "the box leaves its cell";
  EXPECT_EQ(Data().blocks[4][4], IBlockType::None);
  EXPECT_TRUE(!redChip.Get() || redChip->destroing);
}

// The lone link is the box itself, so the count stays at 10 and the box keeps its cell.
TEST_F(DragChain, AChainOfOneTargetDoesNothingAndCostsNoMove) {
  control->CheckPutFruitsBox(BoxTarget());
  control->CrushFruitsBox();
  EXPECT_EQ(gm->MoveCount(), 10);
  EXPECT_EQ(bm->GetBlock(4, 4), box);
}

// A straight ribbon laid along row 6 from (1,6) to (7,6), its ends the start pieces.
class RibbonRoll : public testing::BlockCrushFixture {
 protected:
  void SetUp() override {
    BlockCrushFixture::SetUp();
    std::vector<BoardPosition> cells;
    for (int x = 1; x <= 7; ++x) cells.push_back({x, 6});
    BuildBoard(GoalTarget::Score, cells);
    for (int x = 1; x <= 7; ++x) {
      engine::Entity* e = ContentAssistant::GetItem("Obstacle_Ribbon", At(x, 6));
      auto* piece = e->GetComponent<Ribbon>();
      Slot* s = bm->GetSlot(x, 6);
      piece->slot = engine::Ref<Slot>(s);
      s->SetBlock(piece);
      piece->Initialize(x == 1 || x == 7 ? "HS" : "H");
      pieces.push_back(piece);
    }
    // Neighbours are linked both ways once all seven exist. Index i stands at column i + 1, so
    // pieces[2] is at (3,6). Writing i + 1 < size also avoids the unsigned wrap of size - 1 on an
    // empty list.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
      pieces[i]->nextRibbon = pieces[i + 1];
      pieces[i + 1]->prevRibbon = pieces[i];
    }
  }
  // Counts occupied cells rather than stored pointers, which may be stale once pieces roll up.
  int Left() const {
    int n = 0;
    for (int x = 1; x <= 7; ++x) n += bm->GetBlock(x, 6) != nullptr ? 1 : 0;
    return n;
  }
  std::vector<Ribbon*> pieces;
};

TEST_F(RibbonRoll, APlainPieceIgnoresHitsAndAKnotLeftElsewhereKeepsTheRibbon) {
  pieces[2]->CreateKnot(1, "H");
  pieces[5]->CreateKnot(2, "H");
  pieces[4]->BlockCrush(-1, -1);
  RunFrames(120);
  EXPECT_EQ(Left(), 7) << "a plain piece is not rolled up by a hit";
  pieces[2]->BlockCrush(-1, -1);
  EXPECT_EQ(pieces[2]->knotLevel, 0);
  RunFrames(120);
  EXPECT_EQ(Left(), 7) << "the knot at (6,6) still holds the ribbon";
  // This knot started at level 2, so one hit leaves 1 and the ribbon still holds.
  pieces[5]->BlockCrush(-1, -1);
  RunFrames(60);
  EXPECT_EQ(pieces[5]->knotLevel, 1);
  EXPECT_EQ(Left(), 7);
}

TEST_F(RibbonRoll, UntyingTheLastKnotRollsUpTheWholeChainPieceByPiece) {
  pieces[3]->CreateKnot(1, "H");
  pieces[3]->BlockCrush(-1, -1);
  int fewest = 7;
  std::vector<int> counts;
  for (int i = 0; i < 300 && fewest > 0; ++i) {
    rt.Step();
    const int now = Left();
    // A count is stored just when it falls below the lowest so far. More than two entries
    // therefore mean the cells emptied in at least three separate frames.
    if (now < fewest) counts.push_back(now);
    fewest = std::min(fewest, now);
  }
  EXPECT_EQ(fewest, 0);
  EXPECT_GT(counts.size(), 2u) << "the pieces go one after another, not all at once";
  for (int x = 1; x <= 7; ++x) EXPECT_TRUE(bm->GetSlot(x, 6)->gravity);
}

}  // namespace
}  // namespace game
