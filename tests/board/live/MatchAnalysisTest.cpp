/*
 * Draws small boards as text, runs AnalyseMatch on chosen cells and compares the optional Solution
 * that comes back with worked values for runs, squares, potentials and the computer's counts. The
 * first tests fix these rules on a plain TextGrid. The later ones take that same analysis as the
 * reference: a FlatMatchGrid, with or without a trial swap, and a KeptMatchScan must give equal
 * results for each cell. Coordinates have y growing upwards, while the text is written top row
 * first, so the tests convert between the two.
 */
#include "board/live/MatchAnalysis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

// A board drawn as text, top row first: R O Y G B P a matchable chip of colour 0-5 with
// potential 1, '.' an empty slot, '#' no slot. Single cells are changed through Cell().
class TextGrid final : public MatchGrid {
 public:
  // The first row sets the width, so the other rows must be as long as it. An empty list gives a
  // grid of 0 by 0 and reads no row at all.
  explicit TextGrid(std::vector<std::string> rows) {
    height_ = static_cast<int>(rows.size());
    width_ = height_ == 0 ? 0 : static_cast<int>(rows[0].size());
    // Cell() indexes this vector, so it must have its full size before the loop asks for the first
    // cell.
    cells_.assign(static_cast<std::size_t>(width_ * height_), MatchCell{});
    for (int row = 0; row < height_; ++row) {
      // The text starts at the top but y = 0 is the bottom: with three rows, row 0 becomes y = 2
      // and row 2 becomes y = 0.
      const int y = height_ - 1 - row;
      for (int x = 0; x < width_; ++x) {
        MatchCell& cell = Cell(x, y);
        const char ch = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
        // The cell keeps its default state here, while '.' goes on to get a slot and leaves below,
        // where its character is not found among the colours.
        if (ch == '#') continue;
        cell.hasSlot = true;
        const std::string colours = "ROYGBP";
        // The position of the letter is the colour, so 'G' gives 3 and 'P' gives 5.
        const auto colour = colours.find(ch);
        if (colour == std::string::npos) continue;
        cell.hasChip = true;
        cell.colour = static_cast<int>(colour);
        cell.matchable = true;
        cell.potential = 1;
      }
    }
  }

  // Returns a reference, so a test can change one field after the board is drawn. Unlike At() it
  // checks no bounds.
  MatchCell& Cell(int x, int y) { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  MatchCell At(int x, int y) const override {
    // An x one past the right edge would index the first cell of the row above, which looks like a
    // valid read. The check makes such a read fail the test; being an EXPECT, it does not stop the
    // read that follows.
    EXPECT_TRUE(x >= 0 && x < width_ && y >= 0 && y < height_) << "read off the grid at " << x << "," << y;
    return cells_[static_cast<std::size_t>(y * width_ + x)];
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<MatchCell> cells_;
};

// The fields a case states; the rest must be at their start values.
struct Expect {
  // True for a direction only when that direction holds a run of at least three.
  bool h = false, v = false;
  // posH counts chips to the right, negH to the left, posV above and negV below, without the chip
  // itself. The count adds the sides of the directions that form a run, plus one: the cross gives
  // 2 + 2 + 2 + 2 + 1 = 9.
  int count = 0, posH = 0, negH = 0, posV = 0, negV = 0;
  // The first two count directions with a line of exactly four and of five or more, so the cross
  // has i51 = 2. The third is 1 when both directions form a run.
  int i41 = 0, i51 = 0, i33 = 0, boxes = 0;
  // Colour 0 is red, which is why the red cases leave it out. Each drawn chip weighs 1, so without
  // squares the potential equals the count.
  int color = 0, potential = 0;
};

// The ASSERT leaves only this helper, so a missing result fails its own case and the caller's loop
// goes on with the next one. It also keeps the lines below from reading an empty optional.
void ExpectSolution(const std::optional<GameMain::Solution>& got, const Expect& e, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->h, e.h);
  EXPECT_EQ(got->v, e.v);
  EXPECT_EQ(got->count, e.count);
  EXPECT_EQ(got->posH, e.posH);
  EXPECT_EQ(got->negH, e.negH);
  EXPECT_EQ(got->posV, e.posV);
  EXPECT_EQ(got->negV, e.negV);
  EXPECT_EQ(got->itemBlock41Count, e.i41);
  EXPECT_EQ(got->itemBlock51Count, e.i51);
  EXPECT_EQ(got->itemBlock33Count, e.i33);
  EXPECT_EQ(got->boxCombinationCount, e.boxes);
  EXPECT_EQ(got->color, e.color);
  EXPECT_EQ(got->potential, e.potential);
}

// x and y name the cell to analyse in grid coordinates, with row 0 at the bottom.
struct ShapeCase {
  const char* what;
  std::vector<std::string> rows;
  int x, y;
  Expect expect;
};

// The same shape gives different answers from different cells. The corner of the L sees both of
// its runs and counts 5, while the end of its bottom row sees only that row and counts 3, because
// a run is followed from the analysed cell alone.
TEST(MatchAnalysis, RunsAndShapesDescribeTheMatch) {
  const ShapeCase cases[] = {
      {"three, middle chip", {"GGG"}, 1, 0, {.h = true, .count = 3, .posH = 1, .negH = 1, .color = 3, .potential = 3}},
      {"three, left end", {"GGG"}, 0, 0, {.h = true, .count = 3, .posH = 2, .color = 3, .potential = 3}},
      {"three, right end stops at the last column",
       {"GGG"},
       2,
       0,
       {.h = true, .count = 3, .negH = 2, .color = 3, .potential = 3}},
      {"three upright, bottom end stops at row 0",
       {"B", "B", "B"},
       0,
       0,
       {.v = true, .count = 3, .posV = 2, .color = 4, .potential = 3}},
      {"four", {"RRRR"}, 1, 0, {.h = true, .count = 4, .posH = 2, .negH = 1, .i41 = 1, .potential = 4}},
      {"five", {"YYYYY"}, 2, 0, {.h = true, .count = 5, .posH = 2, .negH = 2, .i51 = 1, .color = 2, .potential = 5}},
      {"six counts as five",
       {"YYYYYY"},
       0,
       0,
       {.h = true, .count = 6, .posH = 5, .i51 = 1, .color = 2, .potential = 6}},
      {"L, corner",
       {"P..", "P..", "PPP"},
       0,
       0,
       {.h = true, .v = true, .count = 5, .posH = 2, .posV = 2, .i33 = 1, .color = 5, .potential = 5}},
      {"L, end of the row",
       {"P..", "P..", "PPP"},
       2,
       0,
       {.h = true, .count = 3, .negH = 2, .color = 5, .potential = 3}},
      {"T, top middle",
       {"OOO", ".O.", ".O."},
       1,
       2,
       {.h = true, .v = true, .count = 5, .posH = 1, .negH = 1, .negV = 2, .i33 = 1, .color = 1, .potential = 5}},
      {"a cross of five and five",
       {"..R..", "..R..", "RRRRR", "..R..", "..R.."},
       2,
       2,
       {.h = true,
        .v = true,
        .count = 9,
        .posH = 2,
        .negH = 2,
        .posV = 2,
        .negV = 2,
        .i51 = 2,
        .i33 = 1,
        .potential = 9}},
      {"four across and three down",
       {"RRRR", "R...", "R..."},
       0,
       2,
       {.h = true, .v = true, .count = 6, .posH = 3, .negV = 2, .i41 = 1, .i33 = 1, .potential = 6}},
      {"a run of two in each direction is no match", {"R.", "RR"}, 0, 0, {}},
  };
  for (const ShapeCase& c : cases) {
    TextGrid grid(c.rows);
    const auto got = AnalyseMatch(grid, c.x, c.y, false);
    // A case that states neither a run nor a square expects no result at all, rather than a
    // Solution full of zeros.
    if (c.expect.count == 0 && c.expect.boxes == 0) {
      EXPECT_FALSE(got.has_value()) << c.what;
    } else {
      ExpectSolution(got, c.expect, c.what);
    }
  }
}

// The special must be seen from any chip of the line, not just from its middle. For RRRR, the chip
// at x = 0 has three to its right and the chip at x = 1 has two right and one left, and both add
// up to four.
TEST(MatchAnalysis, EveryChipOfALineOfFourOrFiveCountsTheSpecial) {
  for (const std::string line : {"RRRR", "RRRRR"}) {
    TextGrid grid({line});
    for (int x = 0; x < grid.Width(); ++x) {
      const auto got = AnalyseMatch(grid, x, 0, false);
      ASSERT_TRUE(got.has_value()) << line << " at " << x;
      // The two counters exclude each other: a line of five does not count as a line of four as
      // well.
      EXPECT_EQ(got->itemBlock41Count, line.size() == 4 ? 1 : 0) << line << " at " << x;
      EXPECT_EQ(got->itemBlock51Count, line.size() == 5 ? 1 : 0) << line << " at " << x;
      EXPECT_TRUE(got->IsCreateItemBlock());
    }
  }
}

// Two chips in a row are too few for a run, so a two by two board shows what a square alone writes
// into the result: its index and potential, but no count and no direction.
TEST(MatchAnalysis, ALoneSquareGivesEachCornerItsSquare) {
  // Corner -> the square's index: 0 up-left, 1 down-right, 2 up-right, 3 down-left.
  struct Corner {
    int x, y, index;
  };
  // (0, 0) is the bottom left chip, so its square reaches up and right, which is index 2. (0, 1)
  // is above it and reaches down and right, index 1.
  const Corner corners[] = {{0, 0, 2}, {0, 1, 1}, {1, 1, 3}, {1, 0, 0}};
  TextGrid grid({"GG", "GG"});
  for (const Corner& c : corners) {
    const auto got = AnalyseMatch(grid, c.x, c.y, false);
    ASSERT_TRUE(got.has_value()) << c.x << "," << c.y;
    EXPECT_EQ(got->boxCombinationCount, 1);
    // Compares all four flags, so a square reported in a wrong direction fails as well as a
    // missing one.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got->boxCombinationPos[static_cast<std::size_t>(i)], i == c.index);
    EXPECT_EQ(got->x, c.x);
    EXPECT_EQ(got->y, c.y);
    EXPECT_EQ(got->count, 0);
    EXPECT_FALSE(got->h);
    EXPECT_FALSE(got->v);
    // The colour is written only by a run.
    EXPECT_EQ(got->color, 0);
    // The three partners weigh 1 each. The chip's own potential joins the sum only with a run, as
    // the next test shows.
    EXPECT_EQ(got->potential, 3);
    EXPECT_TRUE(got->IsCreateItemBlock());
  }
}

// The running sum of partners is not cleared between squares, so the first square enters the
// potential twice. The total is 9 + 21 + 3 = 33; adding each square once would give 24.
TEST(MatchAnalysis, ASecondSquareAddsTheFirstSquaresPartnersAgain) {
  TextGrid grid({"RRR", "RRR"});
  // The up-left square's partners weigh 7 + 1 + 1, the up-right square's 10 + 1 + 1.
  grid.Cell(0, 1).potential = 7;
  // The two weights differ from each other and from 1, so the total reveals which square was added
  // twice.
  grid.Cell(2, 1).potential = 10;
  const auto got = AnalyseMatch(grid, 1, 0, false);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->boxCombinationCount, 2);
  EXPECT_TRUE(got->boxCombinationPos[0]);
  EXPECT_TRUE(got->boxCombinationPos[2]);
  EXPECT_FALSE(got->boxCombinationPos[1]);
  EXPECT_FALSE(got->boxCombinationPos[3]);
  // 9, then 9 + 12 for the second square, then the bottom run's two neighbours and the chip.
  EXPECT_EQ(got->potential, 9 + (9 + 12) + 2 + 1);
  EXPECT_TRUE(got->h);
  // Only the bottom run is counted; the squares add to the potential but not to the count.
  EXPECT_EQ(got->count, 3);
}

// The middle chip of a line of three is marked, so the line is complete in colour and only the
// mark can take the match away.
TEST(MatchAnalysis, ACellThatCannotBeCrushedEndsTheAnalysisUnderTheSquareRule) {
  TextGrid grid({"RRR"});
  grid.Cell(1, 0).canBeCrush = false;
  EXPECT_FALSE(AnalyseMatch(grid, 1, 0, false).has_value());
  // Its neighbours' runs stop at it too.
  EXPECT_FALSE(AnalyseMatch(grid, 0, 0, false).has_value());
  // Without the square rule the cell's own runs are still tested.
  EXPECT_TRUE(AnalyseMatch(grid, 1, 0, false, false).has_value());
}

// These conditions concern the analysed chip itself. A neighbour is judged differently: the next
// test shows that a muteki neighbour still counts in a run.
TEST(MatchAnalysis, TheChipItselfMustBeMatchableAndVulnerable) {
  struct Row {
    const char* what;
    void (*change)(MatchCell&);
  };
  const Row rows[] = {
      {"muteki", [](MatchCell& c) { c.muteki = true; }},
      {"not matchable", [](MatchCell& c) { c.matchable = false; }},
      {"empty holder", [](MatchCell& c) { c.hasChip = false; }},
  };
  for (const Row& r : rows) {
    // Unchanged, (1, 1) is the middle of the top line of three and also a corner of the square
    // below and to its left. Each change must therefore take away both kinds of match.
    TextGrid grid({"RRR", "RR."});
    r.change(grid.Cell(1, 1));
    EXPECT_FALSE(AnalyseMatch(grid, 1, 1, false).has_value()) << r.what;
  }
}

// Looks right from (0, 0) and changes or draws one obstacle on the way, to show what ends a run
// and what does not.
TEST(MatchAnalysis, NeighboursInARun) {
  struct Row {
    const char* what;
    std::vector<std::string> rows;
    void (*change)(TextGrid&);
    int count;  // 0: no match at (0, 0)
  };
  // Where a run must stop, there are matching chips beyond the obstacle. In RRGRR the run ends
  // with two chips and is no match, while a scan that passed over the green one would go on to
  // find the reds behind it.
  const Row rows[] = {
      {"a muteki neighbour still counts", {"RRR"}, [](TextGrid& g) { g.Cell(2, 0).muteki = true; }, 3},
      {"a neighbour that cannot match stops the run", {"RRRR"}, [](TextGrid& g) { g.Cell(2, 0).matchable = false; }, 0},
      {"a cell without a slot stops the run", {"RR#RR"}, [](TextGrid&) {}, 0},
      {"an empty slot stops the run", {"RR.RR"}, [](TextGrid&) {}, 0},
      {"another colour stops the run", {"RRGRR"}, [](TextGrid&) {}, 0},
      {"rock candy does not stop a run", {"RRR"}, [](TextGrid& g) { g.Cell(1, 0).rockCandy = true; }, 3},
  };
  for (const Row& r : rows) {
    TextGrid grid(r.rows);
    r.change(grid);
    const auto got = AnalyseMatch(grid, 0, 0, false);
    if (r.count == 0) {
      EXPECT_FALSE(got.has_value()) << r.what;
    } else {
      ASSERT_TRUE(got.has_value()) << r.what;
      EXPECT_EQ(got->count, r.count) << r.what;
    }
  }
}

// Takes the partners of (0, 0) one at a time: (1, 1), (0, 1) and (1, 0). One partner that cannot
// be crushed is enough to lose the square, and a board of two by two has no run to replace it.
TEST(MatchAnalysis, ASquarePartnerMustBeCrushableAndMatchable) {
  for (int partner = 0; partner < 3; ++partner) {
    // Drawn anew for each partner, so that only one cell is marked at a time.
    TextGrid grid({"GG", "GG"});
    const int px[] = {1, 0, 1};
    const int py[] = {1, 1, 0};
    grid.Cell(px[partner], py[partner]).canBeCrush = false;
    EXPECT_FALSE(AnalyseMatch(grid, 0, 0, false).has_value()) << "partner " << partner;
  }
}

// The two runs have three cells each, and with the corner taken once per direction that makes six
// visits: three on rock candy and three without it.
TEST(MatchAnalysis, TheComputersCountsClassifyEveryCellOfEachRun) {
  // An L whose corner has rock candy: the corner is counted once per direction.
  TextGrid grid({"P..", "P..", "PPP"});
  grid.Cell(0, 0).rockCandy = true;
  grid.Cell(2, 0).rescueArea = true;
  grid.Cell(0, 2).rescueArea = true;
  // This cell carries both marks, to show that rock candy decides first and hides the rescue area
  // from its count.
  grid.Cell(0, 2).rockCandy = true;
  const auto withAi = AnalyseMatch(grid, 0, 0, true);
  ASSERT_TRUE(withAi.has_value());
  EXPECT_EQ(withAi->aiBackStoneCount, 3);      // corner twice, top of the column
  EXPECT_EQ(withAi->aiBackStoneNullCount, 3);  // (1,0), (2,0), (0,1)
  // A rescue area under rock candy is not counted; (2, 0) is.
  EXPECT_EQ(withAi->aiBackStoneIncludeRescueGingerManCount, 1);

  // The same board with the flag off must leave the three counts at zero, so the marks alone do
  // not fill them.
  const auto withoutAi = AnalyseMatch(grid, 0, 0, false);
  ASSERT_TRUE(withoutAi.has_value());
  EXPECT_EQ(withoutAi->aiBackStoneCount, 0);
  EXPECT_EQ(withoutAi->aiBackStoneNullCount, 0);
  EXPECT_EQ(withoutAi->aiBackStoneIncludeRescueGingerManCount, 0);
}

// Uses the overload that takes the centre chip as an argument. The grid then supplies only the
// neighbours, and its own chip at the analysed cell is ignored.
TEST(MatchAnalysis, AChipGivenApartFromTheGridDecidesColourAndPotential) {
  // The grid holds a green chip at (0, 0), but the holder's own chip is red (a moved slot whose
  // key is not refreshed yet): the runs follow the holder's chip.
  TextGrid grid({"GRR"});
  // At() returns a copy, so the raised potential stays out of the grid. The sum is 10 for the
  // given chip plus 1 for each of the two reds, which makes 12.
  MatchCell self = grid.At(1, 0);
  self.potential = 10;
  const auto got = AnalyseMatch(grid, 0, 0, self, false);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->color, 0);
  EXPECT_EQ(got->posH, 2);
  EXPECT_EQ(got->potential, 12);
}


// The flat copy answers every analysis as the grid it copies, and a trial swap in it answers as
// the board drawn with the two chips exchanged (each cell keeping its own slot).
TEST(MatchAnalysis, AFlatCopyAndItsTrialSwapsAnalyseAsTheBoardsTheyStandFor) {
  // The boards differ in size and include empty slots and cells without a slot, so the copy has to
  // carry over more than colours.
  const std::vector<std::vector<std::string>> boards = {
      {"RRGR", "GGRG", "RRBR", "B.#B"},
      {"ROYGB", "RRYGG", "OOROO", "YRRYB", "#RGRR"},
      {"PPBP", "BBPB", "PP#P"},
  };
  // Each colour its own potential, so that a swap's potentials travel with its chips.
  const auto board = [](const std::vector<std::string>& rows) {
    TextGrid g(rows);
    for (int x = 0; x < g.Width(); ++x) {
      // Red weighs 2 and green 5, so a swap that moved the colours but left the potentials behind
      // would give wrong sums.
      for (int y = 0; y < g.Height(); ++y) g.Cell(x, y).potential = g.Cell(x, y).colour + 2;
    }
    return g;
  };
  for (const std::vector<std::string>& rows : boards) {
    const TextGrid grid = board(rows);
    // One copy serves all swaps of this board, so each trial must be undone before the next
    // begins.
    FlatMatchGrid flat(grid);
    const int width = grid.Width(), height = grid.Height();
    // Compares whole results for each cell, empty and missing slots included. The centre chip
    // comes from the expected board, so the flat copy is tested on the neighbours it supplies.
    const auto sameEverywhere = [&](const MatchGrid& expected, const std::string& what) {
      for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
          for (const bool cpuAI : {false, true}) {
            EXPECT_EQ(AnalyseMatch(flat, x, y, expected.At(x, y), cpuAI), AnalyseMatch(expected, x, y, cpuAI))
                << what << " at " << x << "," << y;
          }
        }
      }
    };
    sameEverywhere(grid, rows[0]);
    for (int row = 0; row < height; ++row) {
      for (int col = 0; col + 1 < width; ++col) {
        std::vector<std::string> swapped = rows;
        char& a = swapped[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
        char& b = swapped[static_cast<std::size_t>(row)][static_cast<std::size_t>(col + 1)];
        // Only two chips are exchanged. Swapping letters with a '#' or '.' would move the slot or
        // the gap in the drawing, while SwapChips leaves each slot where it is.
        if (a == '#' || a == '.' || b == '#' || b == '.') continue;
        std::swap(a, b);
        // The loop walks the text from the top, but the flat copy wants y from the bottom.
        const int y = height - 1 - row;
        flat.SwapChips(col, y, col + 1, y);
        sameEverywhere(board(swapped), swapped[static_cast<std::size_t>(row)]);
        // The same swap a second time puts both chips back.
        flat.SwapChips(col, y, col + 1, y);
      }
    }
    // Shows that the undone swaps left nothing behind in the copy.
    sameEverywhere(grid, "swapped back");
  }
}

// A flat copy rules out at once the cells where no run of three and no square can form; every
// run and square through every one of its cells, at the grid's edges and among other colours,
// must still be found as the board itself finds it.
TEST(MatchAnalysis, AFlatCopyFindsEveryRunAndSquareThroughEachOfItsCells) {
  // Lines stand alone at the edges and also between other colours, and some boards hold near
  // misses, such as RGR, GRG, RGR, where equal colours touch only at their corners.
  const std::vector<std::vector<std::string>> boards = {
      {"RRR"},
      {"R", "R", "R"},
      {"RR", "RR"},
      {"GRRRG"},
      {"G", "R", "R", "R", "G"},
      {"GRRG", "BRRB", "GBBG"},
      {"RGR", "GRG", "RGR"},
      {"RR.R", "#RGR", "RRGR"},
      {"BRB", "RBR", "RRB"},
      {"OORR", "ORRO", "RROO"},
  };
  for (const std::vector<std::string>& rows : boards) {
    const TextGrid grid(rows);
    const FlatMatchGrid flat(grid);
    for (int x = 0; x < grid.Width(); ++x) {
      for (int y = 0; y < grid.Height(); ++y) {
        // The quick ruling out must agree with the full analysis in both modes, since a cell may
        // have a square but no run.
        for (const bool squareRule : {true, false}) {
          EXPECT_EQ(AnalyseMatch(flat, x, y, grid.At(x, y), false, squareRule),
                    AnalyseMatch(grid, x, y, false, squareRule))
              << rows[0] << " at " << x << "," << y << (squareRule ? "" : " without squares");
        }
      }
    }
  }
}

// The kept scan, after any change, finds for every cell what an analysis of the changed board
// finds there, while analysing again only what the change can reach.
TEST(MatchAnalysis, AKeptScanSeesEveryKindOfChangeAndAnalysesOnlyWhatItReaches) {
  using Centre = KeptMatchScan::Centre;
  // Holds the two inputs of a scan apart: the grid that neighbours are read from, and for each
  // holder the chip it analyses and where. Cases can change one without the other.
  struct Board {
    TextGrid grid;
    // What each cell analyses; by default its own chip where it stands.
    std::array<Centre, KeptMatchScan::CELLS> centres{};
  };
  const auto make = [](const std::vector<std::string>& rows) {
    Board b{TextGrid(rows), {}};
    for (int x = 0; x < b.grid.Width(); ++x) {
      for (int y = 0; y < b.grid.Height(); ++y) {
        const MatchCell cell = b.grid.At(x, y);
        // The index steps by the fixed BOARD_HEIGHT, column by column, unlike TextGrid's rows. A
        // cell therefore keeps its index when the board grows. An empty holder is marked as not
        // analysed.
        b.centres[static_cast<std::size_t>(x * BOARD_HEIGHT + y)] = Centre{cell.hasChip, x, y, cell};
      }
    }
    return b;
  };
  // Hands over the complete board on each pass and leaves it to the scan to notice what differs.
  // Size, cells and centres must all be set before Rescan(), which works from them.
  const auto pass = [](const Board& b, KeptMatchScan& scan) {
    scan.Resize(b.grid.Width(), b.grid.Height());
    for (int x = 0; x < BOARD_WIDTH; ++x) {
      for (int y = 0; y < BOARD_HEIGHT; ++y) {
        const bool in = x < b.grid.Width() && y < b.grid.Height();
        // Positions outside the drawn board are set to a blank cell, so all of the scan's
        // positions are written on each pass.
        scan.SetCell(x, y, in ? b.grid.At(x, y) : MatchCell{});
        scan.SetCentre(x, y, b.centres[static_cast<std::size_t>(x * BOARD_HEIGHT + y)]);
      }
    }
    scan.Rescan();
  };
  // The reference is a direct analysis without any memory of earlier passes. A result belongs to
  // the holder at (x, y), even when that holder's chip is analysed at another cell.
  const auto expectAsAnalysed = [](const Board& b, const KeptMatchScan& scan, const std::string& what) {
    for (int x = 0; x < BOARD_WIDTH; ++x) {
      for (int y = 0; y < BOARD_HEIGHT; ++y) {
        const Centre& c = b.centres[static_cast<std::size_t>(x * BOARD_HEIGHT + y)];
        const std::optional<GameMain::Solution> expected =
            c.analysed ? AnalyseMatch(b.grid, c.x, c.y, c.self, false, true) : std::nullopt;
        EXPECT_EQ(scan.Found(x, y), expected) << what << " at " << x << "," << y;
      }
    }
  };
  // The reference return type is needed for a case's writes to reach the board instead of a copy.
  const auto centre = [](Board& b, int x, int y) -> Centre& {
    return b.centres[static_cast<std::size_t>(x * BOARD_HEIGHT + y)];
  };
  // Changes the grid and the holder's own chip together, as for a chip at rest. Cases where the
  // two must differ write only one of them.
  const auto colour = [](Board& b, int x, int y, int c) {
    b.grid.Cell(x, y).colour = c;
    b.centres[static_cast<std::size_t>(x * BOARD_HEIGHT + y)].self.colour = c;
  };
  struct ChangeCase {
    const char* what;
    std::vector<std::string> rows;
    // A std::function and not a plain pointer, because many cases capture the helpers above.
    std::function<void(Board&)> change;
    bool whole = false;  // the change may analyse every cell again
    // The analyses the change takes, where only a few cells can have read it.
    std::optional<std::uint64_t> analyses = std::nullopt;
  };
  // Each case makes one change that can reach other cells. In the first, RRGRR becomes RRRRR, so
  // the chips at both ends, two cells from the change, must get a new result too.
  const ChangeCase cases[] = {
      {"the cell that ended a run takes the run's colour and joins it to chips further on",
       {"RRGRR", "GBOYB", "BGOYG"}, [&](Board& b) { colour(b, 2, 2, 0); }},
      {"a chip in the middle of a line of five changes colour", {"RRRRR", "GBOYB", "BGOBG"},
       [&](Board& b) { colour(b, 2, 2, 3); }},
      {"the far corner of a square arrives", {"RGBO", "RRYB", "OBGY"}, [&](Board& b) { colour(b, 1, 2, 0); }},
      {"a chip of a line stops being matchable", {"GBOYB", "RRRBG", "BGOYG"},
       [](Board& b) { b.grid.Cell(0, 1).matchable = false; }},
      {"a cell of a line can no longer be crushed", {"GBOYB", "RRRBG", "BGOYG"},
       [](Board& b) { b.grid.Cell(2, 1).canBeCrush = false; }},
      {"a run's end loses its slot", {"GBOYB", "RRRBG", "BGOYG"}, [](Board& b) { b.grid.Cell(2, 1) = MatchCell{}; }},
      {"a holder's own chip differs from the grid's", {"GBOYB", "RGRBG", "BROYG"},
       [&](Board& b) { centre(b, 1, 1).self.colour = 0; }},
      {"a holder's chip turns invulnerable", {"GBOYB", "RRRBG", "BGOYG"},
       [&](Board& b) { centre(b, 1, 1).self.muteki = true; }},
      {"a holder slides so that its chip is analysed at another cell", {"GBOYB", "RR.RG", "BGOYG"},
       [&](Board& b) {
         // The holder at (4, 1) now has a red chip analysed at the empty cell (2, 1), between RR
         // and R, and finds a run of four. The grid is untouched, and the result is kept under (4,
         // 1).
         Centre& c = centre(b, 4, 1);
         c.x = 2;
         c.self.colour = 0;
       }},
      {"a holder loses its chip", {"GBOYB", "RRRBG", "BGOYG"}, [&](Board& b) { centre(b, 0, 1).analysed = false; }},
      {"a potential changes along a run", {"GBOYB", "RRRRG", "BGOYG"},
       [](Board& b) { b.grid.Cell(3, 1).potential = 7; }},
      {"the board grows a column", {"GBOYB", "RRGRR", "BGOYG"},
       [&](Board& b) {
         std::vector<std::string> rows{"GBOYBY", "RRGRRR", "BGOYGO"};
         // Builds the centres again together with the grid, so the new column has its own.
         b = make(rows);
       },
       true},
      // A chip none of whose neighbours fits it read only those and its own cell: a neighbour
      // that changes is analysed again, and the chips beside it only where it now fits them.
      {"a chip takes a colour that none of its neighbours has", {"RGB", "GBR", "BRG"},
       [&](Board& b) { colour(b, 1, 1, 1); }, false, 1},
      {"a chip takes the colour of two of its neighbours", {"RGB", "GBR", "BRG"},
       [&](Board& b) { colour(b, 1, 1, 3); }, false, 3},
      {"a chip takes the colour of the chips on either side of it", {"RGRB", "GBOY"},
       [&](Board& b) { colour(b, 1, 1, 0); }, false, 3},
      {"a chip stops being matchable beside chips of other colours", {"RGB", "GBR", "BRG"},
       [](Board& b) { b.grid.Cell(1, 1).matchable = false; }, false, 1},
      {"under a holder whose own chip differs, the grid's chip makes a square of its colour",
       {"GGB", "GRB", "BOY"}, [](Board& b) { b.grid.Cell(1, 1).colour = 3; }, false, 6},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Board board = make(c.rows);
    KeptMatchScan scan;
    pass(board, scan);
    expectAsAnalysed(board, scan, "before");
    // The counter runs on over all passes, so the cost of one pass is a difference.
    const std::uint64_t before = scan.AnalysisCount();
    pass(board, scan);
    EXPECT_EQ(scan.AnalysisCount(), before) << "nothing changed, nothing is analysed again";
    c.change(board);
    pass(board, scan);
    expectAsAnalysed(board, scan, "after");
    // A change of size is let off this limit; the others must stay below the number of cells,
    // which is 15 on a board of five by three.
    if (!c.whole) {
      EXPECT_LT(scan.AnalysisCount() - before, static_cast<std::uint64_t>(board.grid.Width() * board.grid.Height()))
          << "one change analyses only what reads it again";
    }
    // In RGB, GBR, BRG the middle chip turned green fits the greens above and to its left, so
    // three cells are analysed. Turned to a colour that none of its neighbours has, it is the only
    // one.
    if (c.analyses) {
      EXPECT_EQ(scan.AnalysisCount() - before, *c.analyses);
    }
    // Ties the list of the whole scan to the single lookup at its first entry, the cell (0, 0).
    EXPECT_EQ(scan.WholeScan()[0], scan.Found(0, 0));
  }
}

}  // namespace
}  // namespace game
