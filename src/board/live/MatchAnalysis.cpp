#include "board/live/MatchAnalysis.h"

#include <array>
#include <cstddef>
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
  bool In(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
};

// A square partner and a run cell pass the same tests: a crushable cell holding a matchable
// chip of the colour.
bool Fits(const MatchCell& cell, int colour) {
  return cell.hasSlot && cell.canBeCrush && cell.hasChip && cell.colour == colour && cell.matchable;
}

struct Run {
  int count = 0;
  int potential = 0;
};

template <class Grid>
Run WalkRun(const Grid& grid, const Bounds& bounds, int x, int y, int dx, int dy, int colour) {
  Run run;
  for (int cx = x + dx, cy = y + dy; bounds.In(cx, cy); cx += dx, cy += dy) {
    const MatchCell cell = grid.At(cx, cy);
    if (!Fits(cell, colour)) break;
    ++run.count;
    run.potential += cell.potential;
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
                                          bool squareRule) {
  if (!self.hasChip || !self.matchable || self.muteki) return std::nullopt;
  // A cell off the grid has no slot there to test or count; nothing can match on it.
  const Bounds bounds(grid);
  if (!bounds.In(x, y)) return std::nullopt;
  const int colour = self.colour;
  const MatchCell here = grid.At(x, y);

  std::optional<GameMain::Solution> result;
  // Under the square rule a cell that crushes cannot affect ends the analysis before any run.
  if (squareRule && (!here.hasSlot || !here.canBeCrush)) return std::nullopt;
  if (squareRule && here.hasChip && here.matchable) {
    // The partners match the chip the grid holds here (the same chip, unless slots moved).
    const int boxColour = here.colour;
    // The sum runs over all squares found so far, so a second square adds the first square's
    // partners again; the level controller's weights of a match rely on that sum.
    int partnerSum = 0;
    for (std::size_t i = 0; i < BOX_OFFSET_X.size(); ++i) {
      const int ox = x + BOX_OFFSET_X[i];
      const int oy = y + BOX_OFFSET_Y[i];
      if (!bounds.In(ox, oy)) continue;
      const std::array<MatchCell, 3> partners{grid.At(ox, oy), grid.At(x, oy), grid.At(ox, y)};
      bool found = true;
      for (const MatchCell& partner : partners) {
        if (!Fits(partner, boxColour)) {
          found = false;
          break;
        }
      }
      if (!found) continue;
      for (const MatchCell& partner : partners) partnerSum += partner.potential;
      if (!result) result = GameMain::Solution{};
      result->x = x;
      result->y = y;
      ++result->boxCombinationCount;
      result->boxCombinationPos[i] = true;
      result->potential += partnerSum;
    }
  }

  const Run right = WalkRun(grid, bounds, x, y, 1, 0, colour);
  const Run left = WalkRun(grid, bounds, x, y, -1, 0, colour);
  const Run up = WalkRun(grid, bounds, x, y, 0, 1, colour);
  const Run down = WalkRun(grid, bounds, x, y, 0, -1, colour);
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
                                               bool cpuAI, bool squareRule) {
  return Analyse(grid, x, y, self, cpuAI, squareRule);
}

FlatMatchGrid::FlatMatchGrid(const MatchGrid& from) : width_(from.Width()), height_(from.Height()) {
  for (int x = 0; x < width_ && x < BOARD_WIDTH; ++x) {
    for (int y = 0; y < height_ && y < BOARD_HEIGHT; ++y) Cell(x, y) = from.At(x, y);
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
}

MatchCell CachedMatchGrid::At(int x, int y) const {
  if (x < 0 || x >= BOARD_WIDTH || y < 0 || y >= BOARD_HEIGHT) return inner_.At(x, y);
  std::optional<MatchCell>& cell = cells_[static_cast<std::size_t>(x * BOARD_HEIGHT + y)];
  if (!cell) cell = inner_.At(x, y);
  return *cell;
}

}  // namespace game
