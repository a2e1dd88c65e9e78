#include "board/live/MatchAnalysis.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>

namespace game {
namespace {

// The square corners in the level controller's order: up-left, down-right, up-right, down-left.
constexpr std::array<int, 4> BOX_OFFSET_X{-1, 1, 1, -1};
constexpr std::array<int, 4> BOX_OFFSET_Y{1, -1, 1, -1};

// The grid's size, asked once per analysis rather than at every step of a walk.
struct Bounds {
  int width = 0;
  int height = 0;
  template <class Grid>
  explicit Bounds(const Grid& grid) : width(grid.Width()), height(grid.Height()) {}
  [[gnu::always_inline]] bool In(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
};

// A square partner and a run cell pass the same tests: a crushable cell holding a matchable
// chip of the colour.
[[gnu::always_inline]] inline bool Fits(const MatchCell& cell, int colour) {
  return cell.hasSlot && cell.canBeCrush && cell.hasChip && cell.colour == colour && cell.matchable;
}

// Fits for the cell (x, y) of the grid; a flat copy answers from its kept fits.
template <class Grid>
[[gnu::always_inline]] inline bool FitsAt(const Grid& grid, int x, int y, int colour) {
  return Fits(grid.At(x, y), colour);
}
[[gnu::always_inline]] inline bool FitsAt(const FlatMatchGrid& grid, int x, int y, int colour) {
  return grid.Fits(x, y, colour);
}

struct Run {
  int count = 0;
  int potential = 0;
  // Cells read, the one that ended the run included.
  int read = 0;
};

// The run along (dx, dy) from the cell next to (x, y), whose bounds and fit the caller read
// already.
template <class Grid>
[[gnu::always_inline]] inline Run WalkRun(const Grid& grid, const Bounds& bounds, int x, int y, int dx, int dy,
                                          int colour, bool nextIn, bool nextFits) {
  Run run;
  if (!nextIn) return run;
  run.read = 1;
  if (!nextFits) return run;
  run.count = 1;
  run.potential = grid.At(x + dx, y + dy).potential;
  for (int cx = x + 2 * dx, cy = y + 2 * dy; bounds.In(cx, cy); cx += dx, cy += dy) {
    ++run.read;
    if (!FitsAt(grid, cx, cy, colour)) break;
    ++run.count;
    run.potential += grid.At(cx, cy).potential;
  }
  return run;
}

template <class Grid>
void CountBackStones(const Grid& grid, int fromX, int fromY, int dx, int dy, int length,
                     GameMain::Solution& result) {
  for (int i = 0; i < length; ++i) {
    const MatchCell cell = grid.At(fromX + dx * i, fromY + dy * i);
    if (cell.rockCandy) {
      ++result.aiBackStoneCount;
    } else {
      ++result.aiBackStoneNullCount;
      if (cell.rescueArea) ++result.aiBackStoneIncludeRescueGingerManCount;
    }
  }
}

// One body for every kind of grid: a flat copy's reads are inlined, any other grid's are virtual.
template <class Grid>
std::optional<GameMain::Solution> Analyse(const Grid& grid, int x, int y, const MatchCell& self, bool cpuAI,
                                          bool squareRule, MatchReach* reach = nullptr) {
  if (reach != nullptr) *reach = MatchReach{};
  if (!self.hasChip || !self.matchable || self.muteki) return std::nullopt;
  // A cell off the grid has no slot there to test or count; nothing can match on it.
  const Bounds bounds(grid);
  if (!bounds.In(x, y)) return std::nullopt;
  const int colour = self.colour;
  const MatchCell here = grid.At(x, y);
  if (reach != nullptr) reach->centre = true;

  std::optional<GameMain::Solution> result;
  // Under the square rule a cell that crushes cannot affect ends the analysis before any run.
  if (squareRule && (!here.hasSlot || !here.canBeCrush)) return std::nullopt;
  const bool boxes = squareRule && here.hasChip && here.matchable;
  // The straight neighbours, each read once for the runs, the squares and the test below.
  const bool inRight = bounds.In(x + 1, y), inLeft = bounds.In(x - 1, y);
  const bool inUp = bounds.In(x, y + 1), inDown = bounds.In(x, y - 1);
  const bool fitsRight = inRight && FitsAt(grid, x + 1, y, colour);
  const bool fitsLeft = inLeft && FitsAt(grid, x - 1, y, colour);
  const bool fitsUp = inUp && FitsAt(grid, x, y + 1, colour);
  const bool fitsDown = inDown && FitsAt(grid, x, y - 1, colour);
  // Every run and every square of the chip's colour goes through a straight neighbour that fits,
  // so a chip with none matches nothing (most cells of a still board).
  if ((!boxes || here.colour == colour) && !(fitsRight || fitsLeft || fitsUp || fitsDown)) {
    if (reach != nullptr) reach->left = reach->right = reach->up = reach->down = 1;
    return std::nullopt;
  }
  if constexpr (std::is_same_v<Grid, FlatMatchGrid>) {
    // With no reach to give, a flat copy tells from a few kept fits that no run of three and no
    // square can form: most of the cells a move search tries match nothing. Squares of another
    // colour than the chip's (moved slots waiting for their keys) take the whole analysis.
    if (reach == nullptr && (!boxes || here.colour == colour)) {
      const auto fits = [&](int cx, int cy) { return bounds.In(cx, cy) && grid.Fits(cx, cy, colour); };
      const bool row = (fitsLeft && (fitsRight || fits(x - 2, y))) || (fitsRight && fits(x + 2, y));
      const bool column = (fitsDown && (fitsUp || fits(x, y - 2))) || (fitsUp && fits(x, y + 2));
      const bool upSquare = fitsUp && ((fitsRight && fits(x + 1, y + 1)) || (fitsLeft && fits(x - 1, y + 1)));
      const bool downSquare = fitsDown && ((fitsRight && fits(x + 1, y - 1)) || (fitsLeft && fits(x - 1, y - 1)));
      const bool square = boxes && (upSquare || downSquare);
      if (!row && !column && !square) {
#ifndef NDEBUG
        // The whole analysis beside it (a reach asked for takes it) finds nothing either.
        MatchReach whole;
        if (Analyse(grid, x, y, self, cpuAI, squareRule, &whole)) {
          std::fprintf(stderr, "MatchAnalysis: a match the flat copy's quick test ruled out\n");
          std::abort();
        }
#endif
        return std::nullopt;
      }
    }
  }
  if (boxes) {
    // The partners match the chip the grid holds here (the same chip, unless slots moved).
    const int boxColour = here.colour;
    const bool sameColour = boxColour == colour;
    // The sum runs over all squares found so far, so a second square adds the first square's
    // partners again; the level controller's weights of a match rely on that sum.
    int partnerSum = 0;
    if (reach != nullptr) reach->box = true;
    for (std::size_t i = 0; i < BOX_OFFSET_X.size(); ++i) {
      const int ox = x + BOX_OFFSET_X[i];
      const int oy = y + BOX_OFFSET_Y[i];
      if (!bounds.In(ox, oy)) continue;
      const bool sideFits = sameColour ? (oy > y ? fitsUp : fitsDown) : FitsAt(grid, x, oy, boxColour);
      if (!sideFits) continue;
      const bool acrossFits = sameColour ? (ox > x ? fitsRight : fitsLeft) : FitsAt(grid, ox, y, boxColour);
      if (!acrossFits) continue;
      if (!FitsAt(grid, ox, oy, boxColour)) continue;
      partnerSum += grid.At(ox, oy).potential + grid.At(x, oy).potential + grid.At(ox, y).potential;
      if (!result) result = GameMain::Solution{};
      result->x = x;
      result->y = y;
      ++result->boxCombinationCount;
      result->boxCombinationPos[i] = true;
      result->potential += partnerSum;
    }
  }

  const Run right = WalkRun(grid, bounds, x, y, 1, 0, colour, inRight, fitsRight);
  const Run left = WalkRun(grid, bounds, x, y, -1, 0, colour, inLeft, fitsLeft);
  const Run up = WalkRun(grid, bounds, x, y, 0, 1, colour, inUp, fitsUp);
  const Run down = WalkRun(grid, bounds, x, y, 0, -1, colour, inDown, fitsDown);
  if (reach != nullptr) {
    reach->right = right.read;
    reach->left = left.read;
    reach->up = up.read;
    reach->down = down.read;
  }
  const int hCount = left.count + right.count;
  const int vCount = up.count + down.count;
  if (hCount < 2 && vCount < 2) return result;

  if (!result) result = GameMain::Solution{};
  GameMain::Solution& s = *result;
  s.h = hCount >= 2;
  s.v = vCount >= 2;
  s.x = x;
  s.y = y;
  s.count = 1 + (s.h ? hCount : 0) + (s.v ? vCount : 0);
  s.color = colour;
  s.posH = right.count;
  s.posV = up.count;
  s.negH = left.count;
  s.negV = down.count;
  if (s.v) s.potential += up.potential + down.potential;
  if (s.h) s.potential += right.potential + left.potential;
  s.potential += self.potential;

  for (const int runCount : {hCount, vCount}) {
    if (runCount >= 4) {
      ++s.itemBlock51Count;
    } else if (runCount == 3) {
      ++s.itemBlock41Count;
    }
  }
  if (s.h && s.v) ++s.itemBlock33Count;

  if (cpuAI) {
    if (s.h) CountBackStones(grid, x - left.count, y, 1, 0, hCount + 1, s);
    if (s.v) CountBackStones(grid, x, y - down.count, 0, 1, vCount + 1, s);
  }
  return result;
}

}  // namespace

std::optional<GameMain::Solution> AnalyseMatch(const MatchGrid& grid, int x, int y, bool cpuAI, bool squareRule) {
  if (!Bounds(grid).In(x, y)) return std::nullopt;
  return Analyse(grid, x, y, grid.At(x, y), cpuAI, squareRule);
}

std::optional<GameMain::Solution> AnalyseMatch(const MatchGrid& grid, int x, int y, const MatchCell& self, bool cpuAI,
                                               bool squareRule) {
  return Analyse(grid, x, y, self, cpuAI, squareRule);
}

std::optional<GameMain::Solution> AnalyseMatch(const FlatMatchGrid& grid, int x, int y, const MatchCell& self,
                                               bool cpuAI, bool squareRule, MatchReach* reach) {
  return Analyse(grid, x, y, self, cpuAI, squareRule, reach);
}

FlatMatchGrid::FlatMatchGrid(const MatchGrid& from) : width_(from.Width()), height_(from.Height()) {
  for (int x = 0; x < width_ && x < BOARD_WIDTH; ++x) {
    for (int y = 0; y < height_ && y < BOARD_HEIGHT; ++y) Set(x, y, from.At(x, y));
  }
}

void FlatMatchGrid::SwapChips(int ax, int ay, int bx, int by) {
  MatchCell& a = Cell(ax, ay);
  MatchCell& b = Cell(bx, by);
  std::swap(a.hasChip, b.hasChip);
  std::swap(a.colour, b.colour);
  std::swap(a.matchable, b.matchable);
  std::swap(a.muteki, b.muteki);
  std::swap(a.potential, b.potential);
  NoteFits(ax, ay);
  NoteFits(bx, by);
}

MatchCell CachedMatchGrid::At(int x, int y) const {
  if (x < 0 || x >= BOARD_WIDTH || y < 0 || y >= BOARD_HEIGHT) return inner_.At(x, y);
  std::optional<MatchCell>& cell = cells_[static_cast<std::size_t>(x * BOARD_HEIGHT + y)];
  if (!cell) cell = inner_.At(x, y);
  return *cell;
}

void KeptMatchScan::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  grid_ = FlatMatchGrid(width, height);
  for (int x = 0; x < BOARD_WIDTH; ++x) {
    for (int y = 0; y < BOARD_HEIGHT; ++y) grid_.Set(x, y, cells_[Index(x, y)]);
  }
  whole_ = true;
}

std::optional<GameMain::Solution> KeptMatchScan::Analyse(std::size_t i, MatchReach* reach, bool* quiet) const {
  if (quiet != nullptr) *quiet = false;
  const Centre& centre = centres_[i];
  if (!centre.analysed) {
    if (reach != nullptr) *reach = MatchReach{};
    return std::nullopt;
  }
  MatchReach read;
  if (!MayMatch(grid_, centre.x, centre.y, centre.self, &read)) {
    // MayMatch gives the neighbours as read only where none of them fits.
    if (quiet != nullptr) *quiet = read.left == 1;
    if (reach != nullptr) *reach = read;
    return std::nullopt;
  }
  return AnalyseMatch(grid_, centre.x, centre.y, centre.self, false, true, reach);
}

void KeptMatchScan::NoteReach(std::size_t p, const MatchReach& reach, bool reads) {
  if (!reach.centre) return;
  const std::size_t word = p / 64;
  const std::uint64_t bit = std::uint64_t{1} << (p % 64);
  auto note = [&](int x, int y) {
    std::uint64_t& w = readers_[Index(x, y)][word];
    w = reads ? (w | bit) : (w & ~bit);
  };
  // The analysis reads only cells of the board.
  const int cx = centres_[p].x, cy = centres_[p].y;
  const int left = std::max(cx - reach.left, 0), right = std::min(cx + reach.right, BOARD_WIDTH - 1);
  const int down = std::max(cy - reach.down, 0), up = std::min(cy + reach.up, BOARD_HEIGHT - 1);
  for (int x = left; x <= right; ++x) note(x, cy);
  for (int y = down; y <= up; ++y) note(cx, y);
  if (reach.box) {
    for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, BOARD_WIDTH - 1); ++x) {
      for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, BOARD_HEIGHT - 1); ++y) note(x, y);
    }
  }
}

void KeptMatchScan::Rescan() {
  if (!changed_ && !whole_) return;
  CellSet again = again_;
  if (whole_) {
    again.fill(~std::uint64_t{0});
    again.back() = (std::uint64_t{1} << (CELLS % 64)) - 1;
  } else {
    // Every cell whose last analysis read a changed cell is analysed again, but a quiet one only
    // for a change of its centre's cell or a neighbour that now fits its chip.
    for (int y = 0; y < BOARD_HEIGHT; ++y) {
      for (std::uint32_t row = changedRows_[static_cast<std::size_t>(y)]; row != 0; row &= row - 1) {
        const int x = __builtin_ctz(row);
        const CellSet& readers = readers_[Index(x, y)];
        const MatchCell& cell = cells_[Index(x, y)];
        const bool fits = cell.hasSlot && cell.canBeCrush && cell.hasChip && cell.matchable;
        for (std::size_t w = 0; w < again.size(); ++w) {
          again[w] |= readers[w] & ~quiet_[w];
          for (std::uint64_t bits = readers[w] & quiet_[w] & ~again[w]; bits != 0; bits &= bits - 1) {
            const std::size_t p = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            const Centre& c = centres_[p];
            if ((fits && cell.colour == c.self.colour) || (c.x == x && c.y == y)) {
              again[w] |= std::uint64_t{1} << (p % 64);
            }
          }
        }
      }
    }
  }
#ifndef NDEBUG
  // Debug and sanitizer builds analyse every cell left out afresh and prove it finds and reads
  // what its last analysis did.
  for (std::size_t p = 0; p < static_cast<std::size_t>(CELLS); ++p) {
    if ((again[p / 64] >> (p % 64) & 1) != 0) continue;
    MatchReach read;
    if (Analyse(p, &read) != found_[p] || !(read == reach_[p])) {
      std::fprintf(stderr, "MatchAnalysis: the kept scan left out a cell whose analysis changed\n");
      std::abort();
    }
  }
#endif
  for (std::size_t w = 0; w < again.size(); ++w) {
    for (std::uint64_t bits = again[w]; bits != 0; bits &= bits - 1) {
      const std::size_t p = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
      const MatchReach was = reach_[p];
      bool quiet = false;
      found_[p] = Analyse(p, &reach_[p], &quiet);
      if (!(reach_[p] == was)) {
        NoteReach(p, was, false);
        NoteReach(p, reach_[p], true);
      }
      const std::uint64_t bit = std::uint64_t{1} << (p % 64);
      quiet_[w] = quiet ? (quiet_[w] | bit) : (quiet_[w] & ~bit);
      ++analyses_;
    }
  }
  again_.fill(0);
  changedRows_.fill(0);
  changed_ = false;
  whole_ = false;
}

std::array<std::optional<GameMain::Solution>, KeptMatchScan::CELLS> KeptMatchScan::WholeScan() const {
  std::array<std::optional<GameMain::Solution>, CELLS> found{};
  for (std::size_t p = 0; p < static_cast<std::size_t>(CELLS); ++p) found[p] = Analyse(p, nullptr);
  return found;
}

}  // namespace game
