/*
 * Fires line bombs along hand-built lines and times how the crush travels from cell to cell. The
 * sweep cases share one path: build the line, fill it with chips around a bomb, crush the bomb,
 * then sample the cells after each frame. Most of them run once for a row and once for a column,
 * with a single index along the line standing for x or y. Other cases check how jelly paint is
 * carried along and how long a new bomb stays put.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/HandBuiltBoard.h"
#include "board/live/Slot.h"
#include "board/model/GoalTarget.h"
#include "data/util/PoolManager.h"
#include "engine/time/Time.h"
#include "pieces/chips/ColorHBomb.h"
#include "pieces/chips/ColorVBomb.h"
#include "pieces/common/SpawnStringBlock.h"

namespace game {
namespace {

using K = SpawnStringBlockType;
using test::HandBuiltBoard;

// An odd length gives a true middle: place 2 has two cells on either side.
constexpr int LENGTH = 5;

// A line of LENGTH cells along the bomb's direction: one row for the horizontal bomb, one column
// for the vertical one.
struct Line {
  const char* what;
  K bomb;
  bool vertical;
};
const Line LINES[] = {{"horizontal", K::HBombRed, false}, {"vertical", K::VBombRed, true}};

// The board takes one string per row, so a horizontal line is one string of five dots and a
// vertical one is five strings of one dot.
std::vector<std::string> LineRows(bool vertical) {
  if (!vertical) return {std::string(LENGTH, '.')};
  return std::vector<std::string>(LENGTH, ".");
}

Slot* Cell(const HandBuiltBoard& b, bool vertical, int i) { return vertical ? b.At(0, i) : b.At(i, 0); }

// Blue chips on the line except at `at`, where the bomb rests; the bomb's colour as given.
Chip* FillLine(HandBuiltBoard& b, const Line& line, int at, int colour) {
  for (int i = 0; i < LENGTH; ++i) {
    if (i != at) b.Spawn(K::SimpleBlockBlue, line.vertical ? 0 : i, line.vertical ? i : 0);
  }
  Chip* bomb = b.Rest(line.bomb, line.vertical ? 0 : at, line.vertical ? at : 0);
  // The colour replaces the id that came with the bomb's kind, and -1 makes the bomb colourless. A
  // bomb that could not be made is returned as null for the caller to check.
  if (bomb != nullptr) bomb->id = colour;
  return bomb;
}

// When each cell of the line lost its chip and when the bomb went back to its pool, in game
// seconds from the crush; -1 for never.
struct Sweep {
  std::vector<float> cellCrushed = std::vector<float>(LENGTH, -1.0f);
  float bombGone = -1.0f;
  // Turns false if matching is found at zero in a frame where the bomb has not yet gone back.
  bool matchingHeldThroughout = true;
};

// Crushes the bomb and steps until it has gone back to its pool, for at most 300 frames. If it
// does not go back, bombGone stays at -1.
Sweep RunSweep(HandBuiltBoard& b, const Line& line, Chip* bomb) {
  Sweep sweep;
  const float start = engine::Time::Elapsed();
  // Keeps the first time at which a cell is seen without a live chip. A chip marked destroing
  // counts as lost although its slot still holds it, because it leaves the slot only after a
  // delay.
  const auto look = [&](float now) {
    for (int i = 0; i < LENGTH; ++i) {
      Chip* c = Cell(b, line.vertical, i)->GetChip();
      if (sweep.cellCrushed[static_cast<std::size_t>(i)] < 0 && (c == nullptr || c->destroing)) {
        sweep.cellCrushed[static_cast<std::size_t>(i)] = now;
      }
    }
  };
  bomb->DestroyChip(-1, Side::Null, false, false);
  // This look comes before any step, so a cell crushed inside DestroyChip itself is recorded at
  // time 0.
  look(0.0f);
  for (int frame = 0; frame < 300 && sweep.bombGone < 0; ++frame) {
    b.rt.Step();
    const float now = engine::Time::Elapsed() - start;
    look(now);
    // The counter is judged only while the bomb is still out; in the frame in which it goes back,
    // matching may already be zero.
    if (!b.InPool(bomb)) {
      sweep.bombGone = now;
    } else if (b.level->matching.Value() == 0) {
      sweep.matchingHeldThroughout = false;
    }
  }
  return sweep;
}

// With five cells there are four steps: cell 1 goes at 0.2 s or later, cell 4 at about 0.2 + 3 *
// 0.04 = 0.32 s, and the bomb after one more wait, at about 0.36 s. The checks are lower bounds,
// as frames do not fall exactly on these times.
TEST(LineBombSweep, ABombAtTheEdgeSweepsOneWayCellByCellInWidthMinusOneSteps) {
  for (const Line& line : LINES) {
    SCOPED_TRACE(line.what);
    HandBuiltBoard b(LineRows(line.vertical));
    Chip* bomb = FillLine(b, line, 0, 0);
    ASSERT_NE(bomb, nullptr);
    const Sweep sweep = RunSweep(b, line, bomb);
    // The coloured bomb lets its crush effect open for 0.2 s, then one cell per 0.04 s.
    EXPECT_GE(sweep.cellCrushed[1], 0.2f);
    for (int i = 2; i < LENGTH; ++i) {
      EXPECT_GE(sweep.cellCrushed[static_cast<std::size_t>(i)] - sweep.cellCrushed[static_cast<std::size_t>(i - 1)],
                0.04f - 1e-4f)
          << "cell " << i;
    }
    EXPECT_GE(sweep.bombGone - sweep.cellCrushed[LENGTH - 1], 0.04f - 1e-4f) << "the last step's wait";
    EXPECT_TRUE(sweep.matchingHeldThroughout);
    // The chips crushed last still need their own delay to leave, so the counters are read after a
    // further 0.3 s.
    b.StepFor(0.3f);
    EXPECT_EQ(b.level->matching.Value(), 0);
    EXPECT_EQ(b.level->gravity.Value(), 0);
  }
}

// From place 0 the sweep has one arm of four cells, from place 2 two arms of two. The equal times
// show that the number of steps follows the length of the line and not that of the longer arm.
TEST(LineBombSweep, TheSweepTakesAsLongFromTheMiddleAsFromTheEdge) {
  for (const Line& line : LINES) {
    SCOPED_TRACE(line.what);
    float gone[2] = {0, 0};
    const int places[2] = {0, 2};
    for (int p = 0; p < 2; ++p) {
      HandBuiltBoard b(LineRows(line.vertical));
      Chip* bomb = FillLine(b, line, places[p], 0);
      const Sweep sweep = RunSweep(b, line, bomb);
      for (int i = 0; i < LENGTH; ++i) EXPECT_GE(sweep.cellCrushed[static_cast<std::size_t>(i)], 0.0f) << i;
      gone[p] = sweep.bombGone;
    }
    EXPECT_FLOAT_EQ(gone[0], gone[1]);
  }
}

// Colour -1 skips the 0.2 s opening wait. No frame runs between the crush and the check, so the
// neighbour is still in its slot but already marked.
TEST(LineBombSweep, AColourlessBombStartsAtOnce) {
  for (const Line& line : LINES) {
    SCOPED_TRACE(line.what);
    HandBuiltBoard b(LineRows(line.vertical));
    Chip* bomb = FillLine(b, line, 0, -1);
    bomb->DestroyChip(-1, Side::Null, false, false);
    Chip* first = Cell(b, line.vertical, 1)->GetChip();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->destroing) << "the first step runs within the crush";
    b.StepFor(0.6f);
    EXPECT_FALSE(b.InPool(bomb));
  }
}

TEST(LineBombSweep, APaintedBombCellPaintsTheWholeLine) {
  for (const Line& line : LINES) {
    SCOPED_TRACE(line.what);
    HandBuiltBoard b(LineRows(line.vertical));
    MapData::main->target = GoalTarget::Jelly;
    Chip* bomb = FillLine(b, line, 2, 0);
    Cell(b, line.vertical, 2)->IsPaintedJelly = true;
    RunSweep(b, line, bomb);
    for (int i = 0; i < LENGTH; ++i) EXPECT_TRUE(Cell(b, line.vertical, i)->IsPaintedJelly) << i;
  }
}

// The bomb at x = 3 stands on a plain cell and meets paint at x = 4. The right arm carries it on
// to 5 and 6, while the bomb's own cell and the left arm stay plain.
TEST(LineBombSweep, PaintMetOnTheWaySpreadsToTheRestOfThatArmOnly) {
  HandBuiltBoard b({"......."});
  MapData::main->target = GoalTarget::Jelly;
  for (int x = 0; x < 7; ++x) {
    if (x != 3) b.Spawn(K::SimpleBlockBlue, x, 0);
  }
  Chip* bomb = b.Rest(K::HBombGreen, 3, 0);
  b.At(4, 0)->IsPaintedJelly = true;
  bomb->DestroyChip(-1, Side::Null, false, false);
  // Seven cells take about 0.2 + 6 * 0.04 = 0.44 s, so the sweep is over by then.
  b.StepFor(0.8f);
  const bool expected[7] = {false, false, false, false, true, true, true};
  for (int x = 0; x < 7; ++x) EXPECT_EQ(b.At(x, 0)->IsPaintedJelly, expected[x]) << x;
}

// The bomb may not move at 0.1 s but may at 0.2 s. The pool counts two active objects, the bomb
// and its make-effect, until the effect has gone back by 0.5 s.
TEST(LineBombCreation, ALineBombStaysPutForTheDropDelayAndShowsItselfAfterwards) {
  for (const Line& line : LINES) {
    SCOPED_TRACE(line.what);
    HandBuiltBoard b({"."});
    Chip* bomb = line.vertical ? b.board->GetNewColorVBomb(0, 0, {0, 0, 0}, 4, false)
                               : b.board->GetNewColorHBomb(0, 0, {0, 0, 0}, 4, false);
    ASSERT_NE(bomb, nullptr);
    EXPECT_FALSE(bomb->canMove);
    b.StepFor(0.1f);
    EXPECT_FALSE(bomb->canMove);
    b.StepFor(0.1f);
    EXPECT_TRUE(bomb->canMove);
    EXPECT_EQ(PoolManager::PoolGameBlocks().ActiveCount(), 2) << "the make-effect still plays";
    b.StepFor(0.3f);
    EXPECT_EQ(PoolManager::PoolGameBlocks().ActiveCount(), 1);
  }
}

}  // namespace
}  // namespace game
