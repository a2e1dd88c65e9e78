/*
 * Finds the swaps open to the player by trial on a copy of the board. The cells are read once into
 * a grid; each movable pair has its chips exchanged there, the match analysis runs at both ends,
 * and the exchange is undone before the next pair. Movability and neighbours still come from the
 * live slots, which are only read.
 */
#include "play/SwapSearch.h"

#include <optional>

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysis.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/MapBoardData.h"
#include "pieces/chips/Chip.h"

namespace game {

namespace {

// The board read once into cells, with one pair of cells' chips exchanged on demand.
class SnapshotGrid final : public MatchGrid {
 public:
  // The copy stops at the smaller of the board's size and the array's. At and ExchangeChips check
  // no bounds, so callers must stay inside that area.
  explicit SnapshotGrid(const BoardManager& board) : width_(board.boardData->width), height_(board.boardData->height) {
    const LiveMatchGrid live(board);
    for (int x = 0; x < width_ && x < BOARD_WIDTH; ++x) {
      for (int y = 0; y < height_ && y < BOARD_HEIGHT; ++y) cells_[x][y] = live.At(x, y);
    }
  }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  MatchCell At(int x, int y) const override { return cells_[x][y]; }
  // Exchanges the chip parts of two cells; called twice it restores them.
  void ExchangeChips(int ax, int ay, int bx, int by) {
    // Any other field of a cell stays with its position.
    MatchCell& a = cells_[ax][ay];
    MatchCell& b = cells_[bx][by];
    std::swap(a.hasChip, b.hasChip);
    std::swap(a.colour, b.colour);
    std::swap(a.matchable, b.matchable);
    std::swap(a.muteki, b.muteki);
    std::swap(a.potential, b.potential);
  }

 private:
  int width_;
  int height_;
  MatchCell cells_[BOARD_WIDTH][BOARD_HEIGHT]{};
};

// The null test comes first, so a missing slot or neighbour can be passed straight in.
bool Movable(const Slot* s) {
  if (s == nullptr || s->GetBlock() != nullptr || s->IsControlLock || !s->canBeControl) return false;
  const Chip* c = s->GetChip();
  return c != nullptr && c->canMove && !c->destroing && c->chipType != ChipType::MouseChip;
}

}  // namespace

std::vector<PossibleSwap> FindPossibleSwaps(const BoardManager& board) {
  std::vector<PossibleSwap> found;
  if (board.boardData == nullptr) return found;
  SnapshotGrid grid(board);
  const int w = grid.Width();
  const int h = grid.Height();
  // Two directions are enough: the pair (2,3) and (3,3) is met from (2,3) toward the right, and
  // trying left as well would list it twice.
  for (Side side : {Side::Right, Side::Top}) {
    for (int x = 0; x < w && x < BOARD_WIDTH; ++x) {
      for (int y = 0; y < h && y < BOARD_HEIGHT; ++y) {
        const Slot* from = board.GetSlot(x, y);
        if (!Movable(from)) continue;
        // The chip's own neighbour, as its swap asks for it: a wall between leaves none.
        const Slot* to = from->Item(side);
        if (!Movable(to) || to->x >= w || to->y >= h) continue;
        grid.ExchangeChips(x, y, to->x, to->y);
        int potential = 0;
        int matched = 0;
        for (const Slot* end : {from, to}) {
          if (std::optional<GameMain::Solution> s = AnalyseMatch(grid, end->x, end->y, false)) {
            // A line count or a box count alone is enough to keep the swap. Potentials of 3 and 5
            // at the two ends are reported as 8.
            matched += s->count + s->boxCombinationCount;
            potential += s->potential;
          }
        }
        // Without this undo, later pairs would be judged on an altered board.
        grid.ExchangeChips(x, y, to->x, to->y);
        if (matched != 0) found.push_back({x, y, side, to->x, to->y, potential});
      }
    }
  }
  return found;
}

}  // namespace game
