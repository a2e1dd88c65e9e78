#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "board/live/MatchCell.h"
#include "board/model/BoardGrid.h"
#include "play/GameMain.h"

namespace game {

class Chip;
class MapBoardData;
class Slot;
struct HoleBesideMemo;

// The chip's part of a cell as the analysis reads it (only the chip fields; none for no chip).
// `memo`, when given, keeps the chip's hole test (see ChipMatchable).
MatchCell ChipMatchCell(const Chip* c, HoleBesideMemo* memo = nullptr);
// The whole cell (x, y) of the live board, whose slot is `s` (none for no slot) holding `chip`.
MatchCell SlotMatchCell(const MapBoardData& data, const Slot* s, const Chip* chip, int x, int y,
                        HoleBesideMemo* memo = nullptr);

// The cells one analysis read, counted from its centre: along each way up to and including the
// cell that ended the run, the centre itself and the square partners around it. An analysis
// reading only unchanged cells finds what it found before.
struct MatchReach {
  int left = 0, right = 0, down = 0, up = 0;
  bool centre = false;
  bool box = false;
  bool operator==(const MatchReach&) const = default;
};

// The chip fields of a cell (those a swap of chips exchanges), as ChipMatchCell gives them for
// the cell's chip.
inline MatchCell ChipFields(const MatchCell& cell) {
  MatchCell chip;
  chip.hasChip = cell.hasChip;
  chip.colour = cell.colour;
  chip.matchable = cell.matchable;
  chip.muteki = cell.muteki;
  chip.potential = cell.potential;
  return chip;
}

// A read-only view of the board for the analysis. At() is asked only inside [0, Width()) x
// [0, Height()).
class MatchGrid {
 public:
  virtual ~MatchGrid() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual MatchCell At(int x, int y) const = 0;
};

// Whether the chip at (x, y) is part of a match (a run of three or more of its colour along the
// row or the column, or, with `squareRule`, a 2 x 2 square with the cell as one corner), and the
// match's description; none when there is no match. `cpuAI` adds the rock-candy counts of the
// runs' cells.
std::optional<GameMain::Solution> AnalyseMatch(const MatchGrid& grid, int x, int y, bool cpuAI, bool squareRule = true);

// Reads each cell of `inner` once and answers later reads of it from the copy: for a pass of
// analyses over a board that does not change meanwhile.
class CachedMatchGrid final : public MatchGrid {
 public:
  explicit CachedMatchGrid(const MatchGrid& inner) : inner_(inner) {}
  int Width() const override { return inner_.Width(); }
  int Height() const override { return inner_.Height(); }
  MatchCell At(int x, int y) const override;

 private:
  const MatchGrid& inner_;
  mutable std::array<std::optional<MatchCell>, static_cast<std::size_t>(BOARD_WIDTH * BOARD_HEIGHT)> cells_{};
};
// A copy of every cell of a grid, taken once: a pass of analyses reads it without a lookup, and a
// trial swap exchanges two cells' chips in it as the holders' swap would on the board.
class FlatMatchGrid final : public MatchGrid {
 public:
  explicit FlatMatchGrid(const MatchGrid& from);
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  [[gnu::always_inline]] MatchCell At(int x, int y) const override {
    if (x < 0 || x >= BOARD_WIDTH || y < 0 || y >= BOARD_HEIGHT) return MatchCell{};
    return cells_[static_cast<std::size_t>(x * BOARD_HEIGHT + y)];
  }
  // The cell (x, y) of the board itself rather than a copy of it.
  [[gnu::always_inline]] const MatchCell& CellOf(int x, int y) const {
    return cells_[static_cast<std::size_t>(x * BOARD_HEIGHT + y)];
  }
  // Whether the cell is a crushable one holding a matchable chip of `colour` (a run cell's and a
  // square partner's test), in one comparison.
  [[gnu::always_inline]] bool Fits(int x, int y, int colour) const {
    if (x < 0 || x >= BOARD_WIDTH || y < 0 || y >= BOARD_HEIGHT) return false;
    return fits_[static_cast<std::size_t>(x * BOARD_HEIGHT + y)] == colour;
  }
  // The chip fields of the two cells change places; each keeps its slot's own.
  void SwapChips(int ax, int ay, int bx, int by);
  // An empty grid of the size, filled by Set.
  FlatMatchGrid(int width, int height) : width_(width), height_(height) {}
  void Set(int x, int y, const MatchCell& cell) {
    Cell(x, y) = cell;
    NoteFits(x, y);
  }

 private:
  static constexpr std::size_t CELLS = static_cast<std::size_t>(BOARD_WIDTH * BOARD_HEIGHT);
  // No colour fits a cell that cannot join a run.
  static constexpr std::int64_t FITS_NONE = INT64_MIN;
  MatchCell& Cell(int x, int y) { return cells_[static_cast<std::size_t>(x * BOARD_HEIGHT + y)]; }
  void NoteFits(int x, int y) {
    const MatchCell& c = Cell(x, y);
    fits_[static_cast<std::size_t>(x * BOARD_HEIGHT + y)] =
        c.hasSlot && c.canBeCrush && c.hasChip && c.matchable ? std::int64_t{c.colour} : FITS_NONE;
  }
  static constexpr std::array<std::int64_t, CELLS> NoneFits() {
    std::array<std::int64_t, CELLS> none{};
    none.fill(FITS_NONE);
    return none;
  }
  int width_ = 0, height_ = 0;
  std::array<MatchCell, CELLS> cells_{};
  // For each cell the colour that fits it, FITS_NONE for none.
  std::array<std::int64_t, CELLS> fits_ = NoneFits();
};
// The same for a chip given apart from the grid (the holder's own chip, which may differ from
// the grid's cell while moved slots wait for their keys to be refreshed): `self` gives the
// chip's colour, matchability, invulnerability and potential; the grid's cell (x, y) gives the
// crush flag, the square's own test and the rock-candy count.
std::optional<GameMain::Solution> AnalyseMatch(const MatchGrid& grid, int x, int y, const MatchCell& self, bool cpuAI,
                                               bool squareRule = true);
// The same over a flat copy, read without a virtual call; `reach`, when given, receives the
// cells the analysis read.
std::optional<GameMain::Solution> AnalyseMatch(const FlatMatchGrid& grid, int x, int y, const MatchCell& self,
                                               bool cpuAI, bool squareRule = true, MatchReach* reach = nullptr);

// False where AnalyseMatch over the flat copy (the square rule on) finds no match before it reads
// a run: the chip cannot match, the cell cannot be crushed, or no straight neighbour fits the
// chip while any square would be of its colour; `reach`, when given, then receives the cells
// read, as AnalyseMatch gives them. A pass of analyses asks it first, inline.
[[gnu::always_inline]] inline bool MayMatch(const FlatMatchGrid& grid, int x, int y, const MatchCell& self,
                                            MatchReach* reach = nullptr) {
  if (reach != nullptr) *reach = MatchReach{};
  if (!self.hasChip || !self.matchable || self.muteki) return false;
  if (x < 0 || x >= grid.Width() || y < 0 || y >= grid.Height()) return false;
  if (reach != nullptr) reach->centre = true;
  const MatchCell here = grid.At(x, y);
  if (!here.hasSlot || !here.canBeCrush) return false;
  if (here.hasChip && here.matchable && here.colour != self.colour) return true;
  const int colour = self.colour;
  if ((x + 1 < grid.Width() && grid.Fits(x + 1, y, colour)) || (x > 0 && grid.Fits(x - 1, y, colour)) ||
      (y + 1 < grid.Height() && grid.Fits(x, y + 1, colour)) || (y > 0 && grid.Fits(x, y - 1, colour))) {
    return true;
  }
  if (reach != nullptr) reach->left = reach->right = reach->up = reach->down = 1;
  return false;
}

// Every cell's analysis of a board (no rock-candy counts, the square rule on), kept from one
// scan to the next: a change of a grid cell analyses again only the cells whose last analysis
// read it, and a change of what a cell analyses only that cell; any other analysis would read
// the same cells and find the same.
class KeptMatchScan {
 public:
  static constexpr int CELLS = BOARD_WIDTH * BOARD_HEIGHT;
  static_assert(BOARD_WIDTH <= 16, "a row of changed cells is kept in 16 bits");
  // What a cell analyses: the chip its holder holds (which may differ from the grid's while
  // moved slots wait for their keys) at the holder's slot; none without a holder in place with
  // a chip.
  struct Centre {
    bool analysed = false;
    int x = 0, y = 0;
    MatchCell self;
    bool operator==(const Centre&) const = default;
  };

  KeptMatchScan() : grid_(0, 0) {}
  // A new size analyses every cell again.
  void Resize(int width, int height);
  void SetCell(int x, int y, const MatchCell& cell) {
    const std::size_t i = Index(x, y);
    if (cells_[i] == cell) return;
    cells_[i] = cell;
    grid_.Set(x, y, cell);
    changedRows_[static_cast<std::size_t>(y)] |= std::uint16_t(1u << x);
    changed_ = true;
  }
  void SetCentre(int x, int y, const Centre& centre) {
    const std::size_t i = Index(x, y);
    if (centres_[i] == centre) return;
    // What the cell's last analysis read is counted from its old centre.
    NoteReach(i, reach_[i], false);
    reach_[i] = MatchReach{};
    centres_[i] = centre;
    again_[i / 64] |= std::uint64_t{1} << (i % 64);
    changed_ = true;
  }
  // Analyses again what the changes since the last call reach.
  void Rescan();
  const std::optional<GameMain::Solution>& Found(int x, int y) const { return found_[Index(x, y)]; }
  // The cells as last set: a flat copy of the board they were read from.
  const FlatMatchGrid& Grid() const { return grid_; }
  // Analyses run, for the tests of what a change reaches.
  std::uint64_t AnalysisCount() const { return analyses_; }
  // Every cell analysed afresh over the kept grid, column-major: what Found must give.
  std::array<std::optional<GameMain::Solution>, CELLS> WholeScan() const;

 private:
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(x * BOARD_HEIGHT + y); }
  // `quiet`, when given, tells whether the analysis ended at the chip's straight neighbours, none
  // of which fits it (see quiet_).
  std::optional<GameMain::Solution> Analyse(std::size_t i, MatchReach* reach, bool* quiet = nullptr) const;
  int width_ = -1, height_ = -1;
  FlatMatchGrid grid_;
  std::array<MatchCell, CELLS> cells_{};
  std::array<Centre, CELLS> centres_{};
  std::array<std::optional<GameMain::Solution>, CELLS> found_{};
  std::array<MatchReach, CELLS> reach_{};
  // For each grid cell, the cells whose last analysis read it, a bit each.
  using CellSet = std::array<std::uint64_t, (CELLS + 63) / 64>;
  std::array<CellSet, CELLS> readers_{};
  // Marks (or clears) cell p as a reader of every cell `reach` covers from its centre.
  void NoteReach(std::size_t p, const MatchReach& reach, bool reads);
  // The cells to analyse again whatever they read.
  CellSet again_{};
  // The cells whose last analysis ended at their chip's straight neighbours, none of which fitted
  // it: it read those and the centre's cell alone, so a change of a neighbour that still does not
  // fit the chip leaves it as it was.
  CellSet quiet_{};
  // Changed grid cells since the last Rescan, a bit for each column of a row.
  std::array<std::uint16_t, BOARD_HEIGHT> changedRows_{};
  bool changed_ = false;
  bool whole_ = true;
  std::uint64_t analyses_ = 0;
};

}  // namespace game
