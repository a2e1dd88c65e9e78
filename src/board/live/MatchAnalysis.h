#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "board/live/MatchCell.h"
#include "board/model/BoardGrid.h"
#include "play/GameMain.h"

namespace game {

class Chip;

// The chip's part of a cell as the analysis reads it (only the chip fields; none for no chip).
MatchCell ChipMatchCell(const Chip* c);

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
  MatchCell At(int x, int y) const override {
    if (x < 0 || x >= BOARD_WIDTH || y < 0 || y >= BOARD_HEIGHT) return MatchCell{};
    return cells_[static_cast<std::size_t>(x * BOARD_HEIGHT + y)];
  }
  // The chip fields of the two cells change places; each keeps its slot's own.
  void SwapChips(int ax, int ay, int bx, int by);

 private:
  MatchCell& Cell(int x, int y) { return cells_[static_cast<std::size_t>(x * BOARD_HEIGHT + y)]; }
  int width_ = 0, height_ = 0;
  std::array<MatchCell, static_cast<std::size_t>(BOARD_WIDTH * BOARD_HEIGHT)> cells_{};
};
// The same for a chip given apart from the grid (the holder's own chip, which may differ from
// the grid's cell while moved slots wait for their keys to be refreshed): `self` gives the
// chip's colour, matchability, invulnerability and potential; the grid's cell (x, y) gives the
// crush flag, the square's own test and the rock-candy count.
std::optional<GameMain::Solution> AnalyseMatch(const MatchGrid& grid, int x, int y, const MatchCell& self, bool cpuAI,
                                               bool squareRule = true);
// The same over a flat copy, read without a virtual call.
std::optional<GameMain::Solution> AnalyseMatch(const FlatMatchGrid& grid, int x, int y, const MatchCell& self,
                                               bool cpuAI, bool squareRule = true);

}  // namespace game
