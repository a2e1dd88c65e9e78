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
  // Cells read, the one that ended the run included.
  int read = 0;
};

template <class Grid>
Run WalkRun(const Grid& grid, const Bounds& bounds, int x, int y, int dx, int dy, int colour) {
  Run run;
  for (int cx = x + dx, cy = y + dy; bounds.In(cx, cy); cx += dx, cy += dy) {
    const MatchCell cell = grid.At(cx, cy);
    ++run.read;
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
  // Every run and every square of the chip's colour goes through a straight neighbour that fits,
  // so a chip with none matches nothing (most cells of a still board).
  if (!boxes || here.colour == colour) {
    const bool any = (bounds.In(x + 1, y) && Fits(grid.At(x + 1, y), colour)) ||
                     (bounds.In(x - 1, y) && Fits(grid.At(x - 1, y), colour)) ||
                     (bounds.In(x, y + 1) && Fits(grid.At(x, y + 1), colour)) ||
                     (bounds.In(x, y - 1) && Fits(grid.At(x, y - 1), colour));
    if (!any) {
      if (reach != nullptr) reach->left = reach->right = reach->up = reach->down = 1;
      return std::nullopt;
    }
  }
  if (boxes) {
    // The partners match the chip the grid holds here (the same chip, unless slots moved).
    const int boxColour = here.colour;
    // The sum runs over all squares found so far, so a second square adds the first square's
    // partners again; the level controller's weights of a match rely on that sum.
    int partnerSum = 0;
    if (reach != nullptr) reach->box = true;
    for (std::size_t i = 0; i < BOX_OFFSET_X.size(); ++i) {
      const int ox = x + BOX_OFFSET_X[i];
      const int oy = y + BOX_OFFSET_Y[i];
      if (!bounds.In(ox, oy)) continue;
      const MatchCell side = grid.At(x, oy);
      if (!Fits(side, boxColour)) continue;
      const MatchCell across = grid.At(ox, y);
      if (!Fits(across, boxColour)) continue;
      const MatchCell corner = grid.At(ox, oy);
      if (!Fits(corner, boxColour)) continue;
      partnerSum += corner.potential + side.potential + across.potential;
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

std::optional<GameMain::Solution> KeptMatchScan::Analyse(std::size_t i, MatchReach* reach) const {
  const Centre& centre = centres_[i];
  if (!centre.analysed) {
    if (reach != nullptr) *reach = MatchReach{};
    return std::nullopt;
  }
  return AnalyseMatch(grid_, centre.x, centre.y, centre.self, false, true, reach);
}

namespace {

// Bits first..last of a row mask, clipped to the board.
std::uint32_t Span(int first, int last) {
  if (first < 0) first = 0;
  if (last >= BOARD_WIDTH) last = BOARD_WIDTH - 1;
  if (last < first) return 0;
  return ((1u << (last + 1)) - 1u) & ~((1u << first) - 1u);
}

}  // namespace

void KeptMatchScan::Rescan() {
  if (!changed_ && !whole_) return;
  if (!whole_) {
    std::uint16_t anyRow = 0;
    for (const std::uint16_t row : changedRows_) anyRow |= row;
    if (anyRow != 0) {
      for (std::size_t p = 0; p < static_cast<std::size_t>(CELLS); ++p) {
        const MatchReach& reach = reach_[p];
        if (again_[p] || !reach.centre) continue;
        const int cx = centres_[p].x, cy = centres_[p].y;
        bool hit = (changedRows_[static_cast<std::size_t>(cy)] & Span(cx - reach.left, cx + reach.right)) != 0;
        for (int y = cy - reach.down; !hit && y <= cy + reach.up; ++y) {
          if (y >= 0 && y < BOARD_HEIGHT) hit = (changedRows_[static_cast<std::size_t>(y)] >> cx & 1u) != 0;
        }
        for (int y = cy - 1; reach.box && !hit && y <= cy + 1; ++y) {
          if (y >= 0 && y < BOARD_HEIGHT) hit = (changedRows_[static_cast<std::size_t>(y)] & Span(cx - 1, cx + 1)) != 0;
        }
        again_[p] = hit;
      }
    }
  }
  for (std::size_t p = 0; p < static_cast<std::size_t>(CELLS); ++p) {
    if (!whole_ && !again_[p]) continue;
    found_[p] = Analyse(p, &reach_[p]);
    ++analyses_;
    again_[p] = false;
  }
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
