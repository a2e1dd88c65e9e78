/*
 * Checks how a digging level scrolls: the window shifts by a line, the far line leaves and a line
 * of the next sub-board enters. Tests write the boards as cell texts, build the level from them,
 * then let the level controller choose speed and easing before the board manager's routine moves
 * the line. That order matters, because the routine runs with the controller's values. Progress is
 * followed through the manager's busy flag and the line index in the shared level data, and the
 * results are read from both the live slots and the board data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/live/BoardFixture.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGenerator.h"
#include "pieces/blocks/Dig.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/PieceSpawn.h"

namespace game {
namespace {

using testing::Cells;

// A digging level of two sub-boards: the window and one more block of the dig board.
class DigScroll : public testing::BoardFixture {
 protected:
  void BuildDig(int direction, const Cells& window, const Cells& next, const std::string& drop = "") {
    BuildDigBoards(direction, {window, next}, drop);
  }
  // The window and the sub-boards after it, in order.
  void BuildDigBoards(int direction, const std::vector<Cells>& boards, const std::string& drop = "") {
    // Made by hand instead of through the fixture's Build, which gives a level copies of a single
    // board. The first entry is the window; the later ones supply the entering lines.
    auto level = std::make_shared<MapData>();
    level->target = GoalTarget::Digging;
    level->diggingScrollDirection = direction;
    level->listBoardData.clear();
    for (const Cells& cells : boards) {
      PacketGameMapData record;
      record.gid = 1;
      record.mid = 1;
      record.board_data = cells.Text();
      // Compares addresses, not contents, so a later board with the same cells does not get the
      // drop text.
      if (&cells == &boards.front()) record.drop = drop;
      auto board = MapBoardData::Read(record);
      // A failed assertion leaves only this helper, which is why tests check HasFatalFailure
      // before they touch the board.
      ASSERT_TRUE(board.Ok()) << board.ErrorText();
      level->listBoardData.push_back(*board);

    }
    MapData::main = level;
    bm->StartBoard();

  }

  // One scroll as the level controller starts it after a turn; true when it finished.
  bool ScrollOnce() {
    // Called for the move time and easing it sets. Its answer is ignored, so a line is scrolled
    // even where the controller would stop.
    gm->CheckDiggingCondition();
    bm->StartRoutine(bm->ProcessDigMoveNextLine());
    // Gives the routine time to raise isProcessDigBoard; without these frames the wait below could
    // see the flag still down and report a finished scroll too early.
    RunFrames(2);
    const bool done = StepUntil([&] { return !bm->isProcessDigBoard; }, 300);
    RunFrames(2);
    return done;
  }

  const MapData& Level() const { return *MapData::main; }
};

// Cell texts for a dig block without a chip. The first is read as Digging_HP1, the second becomes
// a Dig of level 2, so a marker from the next board cannot be mistaken for the window's own block.
constexpr const char* DIG_HP1 = "E:O8.H1";
constexpr const char* DIG_HP2 = "E:O8.H2";

TEST_F(DigScroll, EachDirectionMovesTheWindowAndFeedsItsEnteringEdge) {
  struct Case {
    int direction;
    // Shift of every window cell for one line. Direction 1 moves (4, 4) to (4, 5), so the next
    // board's top row comes in at the bottom: its marker at (3, 8) lands on (3, 0).
    int dx, dy;
    // Where the next sub-board's first line holds the marker, and where that line enters.
    int markX, markY;
    int enterX, enterY;
  } cases[] = {
      {1, 0, 1, 3, 8, 3, 0},
      {2, 0, -1, 3, 0, 3, 8},
      {3, 1, 0, 8, 3, 0, 3},
      {4, -1, 0, 0, 3, 8, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("direction " + std::to_string(c.direction));
    Cells window;
    // Far from every entering edge, so the line routine stops after one line.
    window(4, 4) = DIG_HP1;
    Cells next;
    next(c.markX, c.markY) = DIG_HP2;
    BuildDig(c.direction, window, next);
    if (HasFatalFailure()) return;
    ASSERT_EQ(bm->slots.size(), 81u);
    // Held by reference to prove that the same slot object travels, rather than a new one being
    // made at the target cell.
    engine::Ref<Slot> tracked = bm->GetSlot(4, 4);
    ASSERT_TRUE(tracked);

    ASSERT_TRUE(ScrollOnce());
    EXPECT_EQ(Level().currentLineDataIndex, 1);
    EXPECT_EQ(bm->GetSlot(4 + c.dx, 4 + c.dy), tracked.Get());
    EXPECT_EQ(tracked->x, 4 + c.dx);
    EXPECT_EQ(tracked->y, 4 + c.dy);
    EXPECT_TRUE(Data().GetSlot(4 + c.dx, 4 + c.dy));
    // The board data has to shift along with the live slots, or later lookups by cell would find
    // the wrong block.
    EXPECT_EQ(Data().blocks[4 + c.dx][4 + c.dy], IBlockType::Digging_HP1);
    const engine::Vec3 at = tracked->GetTransform().Position();
    const engine::Vec3 want = bm->GetSlotPosition(4 + c.dx, 4 + c.dy);
    EXPECT_NEAR(at.x, want.x, 0.01);
    EXPECT_NEAR(at.y, want.y, 0.01);
    EXPECT_TRUE(bm->IsDigBlock(4 + c.dx, 4 + c.dy));

    auto* entered = dynamic_cast<Dig*>(bm->GetBlock(c.enterX, c.enterY));
    ASSERT_NE(entered, nullptr) << "the marker's cell came in on the entering edge";
    EXPECT_EQ(entered->level, 2);
    EXPECT_TRUE(bm->IsDigBlock(c.enterX, c.enterY)) << "new lines count for the next scroll";
    const engine::Vec3 cell = bm->GetSlotPosition(c.enterX, c.enterY);
    EXPECT_NEAR(bm->GetSlot(c.enterX, c.enterY)->GetTransform().Position().x, cell.x, 0.01);
    EXPECT_NEAR(bm->GetSlot(c.enterX, c.enterY)->GetTransform().Position().y, cell.y, 0.01);

    EXPECT_EQ(bm->slots.size(), 81u) << "one line left and one came in";
    // The map's size alone is not enough, since an entry can hold a reference to a slot that is
    // gone.
    int live = 0;
    for (auto& [key, ref] : bm->slots) live += ref ? 1 : 0;
    EXPECT_EQ(live, 81);
    RunFrames(1);
  }
}

TEST_F(DigScroll, TheScrollSpeedFollowsTheFarthestDigBlock) {
  struct Case {
    // With direction 1 lines enter at row 0, so the row is also the distance from the entering
    // edge. Rows 0 and 1 scroll fast and evenly, row 2 slowly with a bounce, and from row 3 on no
    // further line is wanted.
    int row;  // of the only dig block; -1 for none
    float time;
    engine::Ease ease;
    bool goesOn;
  } cases[] = {
      {-1, 0.3f, engine::Ease::Linear, true},     {0, 0.3f, engine::Ease::Linear, true},
      {1, 0.3f, engine::Ease::Linear, true},      {2, 1.0f, engine::Ease::OutBounce, true},
      {3, 1.0f, engine::Ease::OutBounce, false},  {8, 1.0f, engine::Ease::OutBounce, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    Cells window;
    if (c.row >= 0) window(6, c.row) = DIG_HP1;
    BuildDig(1, window, Cells());
    if (HasFatalFailure()) return;
    // A board without dig blocks reports row 0, the same as one with a block on the bottom row.
    EXPECT_EQ(bm->SearchHighestDigBlock(), std::max(c.row, 0));
    EXPECT_EQ(gm->CheckDiggingCondition(), c.goesOn);
    EXPECT_FLOAT_EQ(gm->movingSlotTime, c.time);
    EXPECT_EQ(gm->movingSlotEase, c.ease);
    RunFrames(1);
  }
}

TEST_F(DigScroll, UsedUpDigDataScrollsNoFurther) {
  BuildDig(2, Cells(), Cells());
  MapData::main->currentLineDataIndex = MapData::main->heightDig;
  // Moving the index to the end does not raise the end flag by itself. The routine below has to
  // run and find the data used up; only then does the flag turn true and the controller's
  // condition false.
  EXPECT_FALSE(bm->DigCheckLineDataIndexEnd());
  EXPECT_TRUE(gm->CheckDiggingCondition());
  engine::Ref<Slot> corner = bm->GetSlot(0, 0);
  bm->StartRoutine(bm->ProcessDigMoveNextLine());
  RunFrames(10);
  EXPECT_FALSE(bm->isProcessDigBoard);
  EXPECT_TRUE(bm->DigCheckLineDataIndexEnd());
  EXPECT_FALSE(gm->CheckDiggingCondition());
  EXPECT_EQ(bm->GetSlot(0, 0), corner.Get()) << "nothing moved";
}

TEST_F(DigScroll, AGeneratorOnTheLeavingRowIsCarriedToTheSlotTakingTheRow) {
  Cells window;
  window(4, 4) = DIG_HP1;
  window(3, 8) = "R:G";
  BuildDig(1, window, Cells(), "38=N1:N2");
  if (HasFatalFailure()) return;
  Slot* generator = bm->GetSlot(3, 8);
  ASSERT_NE(generator, nullptr);
  ASSERT_NE(generator->GetComponent<SlotGenerator>(), nullptr);
  // Scrolling up takes this slot from (3, 7) to (3, 8), the cell the generator's slot is leaving.
  engine::Ref<Slot> below = bm->GetSlot(3, 7);
  ASSERT_EQ(below->GetComponent<SlotGenerator>(), nullptr);
  engine::Ref<Chip> leavingChip = generator->GetChip();
  ASSERT_TRUE(leavingChip);

  ASSERT_TRUE(ScrollOnce());
  EXPECT_EQ(bm->GetSlot(3, 8), below.Get());
  EXPECT_NE(below->GetComponent<SlotGenerator>(), nullptr);
  EXPECT_EQ(bm->GetSlot(2, 8)->GetComponent<SlotGenerator>(), nullptr) << "only the generator's row";
  RunFrames(1);
  // The leaving chip went back to its pool rather than staying on the board.
  if (Chip* c = leavingChip.Get()) {
    // The reference may also read null by now, which is accepted; a chip that still exists must
    // have no owning pool and be inactive.
    EXPECT_EQ(OwningPool(c->GetEntity()), nullptr);
    EXPECT_FALSE(c->GetEntity().IsActiveInTree());
  }
}

TEST_F(DigScroll, SidewaysTheGeneratorsStayOnTheirCellsToTheLastLine) {
  for (const int direction : {3, 4}) {
    SCOPED_TRACE("direction " + std::to_string(direction));
    // Generators over four columns of the top row, and dig blocks on every board next to the
    // entering edge, so each line is followed by another until the dig data runs out.
    const int entering = direction == 3 ? 0 : 8;
    std::vector<Cells> boards(3);
    for (Cells& board : boards) {
      for (int y = 0; y < 4; ++y) board(entering, y) = DIG_HP1;
    }
    for (const int x : {1, 3, 5, 7}) boards[0](x, 8) = "R:G";
    BuildDigBoards(direction, boards);
    if (HasFatalFailure()) return;
    // Lists the columns in rising order, so one comparison catches a generator that was lost,
    // moved or doubled onto another column.
    const auto generatorsOnTop = [&] {
      std::vector<int> columns;
      for (int x = 0; x < 9; ++x) {
        const Slot* s = bm->GetSlot(x, 8);
        if (s != nullptr && s->GetComponent<SlotGenerator>() != nullptr) columns.push_back(x);
      }
      return columns;
    };
    ASSERT_EQ(generatorsOnTop(), (std::vector<int>{1, 3, 5, 7}));
    int lines = 0;
    // The cap ends the loop if the end flag never comes up.
    while (!bm->DigCheckLineDataIndexEnd() && lines < 30) {
      ASSERT_TRUE(ScrollOnce());
      ++lines;
      ASSERT_EQ(generatorsOnTop(), (std::vector<int>{1, 3, 5, 7})) << "after line " << lines;
    }
    // Two later boards of nine columns make 18 lines. The bound is a minimum because calls are
    // counted, and a last one that only finds the data used up would count too.
    EXPECT_GE(lines, 18) << "both later boards scrolled in";
    // What the scroll left empty is refilled from the generators.
    RunFrames(300);
    for (const int x : {1, 3, 5, 7}) {
      const Slot* s = bm->GetSlot(x, 8);
      // A missing slot is turned into a null chip, so it fails the check instead of being
      // dereferenced.
      EXPECT_NE(s != nullptr ? s->GetChip() : nullptr, nullptr) << "column " << x;
    }
  }
}

TEST_F(DigScroll, NewLineCellsGetChipsOnlyWhereTheirBlockHoldsOne) {
  Cells window;
  window(4, 4) = DIG_HP1;
  Cells next;
  // With direction 1 the next board's row 8 enters as row 0, so each cell set here is checked at
  // the same column in row 0.
  next(0, 8) = "E";     // no chip
  next(1, 8) = DIG_HP1;  // a dig cell holds none
  next(2, 8) = "R";     // a chip, of a random colour
  next(3, 8) = "0";     // no slot in the dig data: a blank filler
  BuildDig(1, window, next);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ScrollOnce());
  EXPECT_EQ(bm->GetSlot(0, 0)->GetChip(), nullptr);
  EXPECT_EQ(bm->GetSlot(1, 0)->GetChip(), nullptr);
  EXPECT_NE(bm->GetSlot(2, 0)->GetChip(), nullptr);
  EXPECT_EQ(bm->GetSlot(3, 0)->GetChip(), nullptr);
  // In an entering line "0" still produces a slot, one that cannot be controlled, so the window
  // keeps a slot on that cell.
  EXPECT_EQ(Data().blocks[3][0], IBlockType::DiggingBlank);
  EXPECT_FALSE(bm->GetSlot(3, 0)->canBeControl);
}

TEST_F(DigScroll, ASecondLineRoutineWhileOneScrollsEndsAtOnce) {
  Cells window;
  window(4, 4) = DIG_HP1;
  BuildDig(1, window, Cells());
  if (HasFatalFailure()) return;
  gm->CheckDiggingCondition();
  bm->StartRoutine(bm->ProcessDigMoveNextLine());
  RunFrames(2);
  ASSERT_TRUE(bm->isProcessDigBoard);
  bm->StartRoutine(bm->ProcessDigMoveNextLine());
  ASSERT_TRUE(StepUntil([&] { return !bm->isProcessDigBoard; }, 300));
  // Leaves time for a wrongly queued second scroll to show itself; the index would then be past 1.
  RunFrames(5);
  EXPECT_EQ(MapData::main->currentLineDataIndex, 1);
}

}  // namespace
}  // namespace game
