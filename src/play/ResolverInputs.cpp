#include "play/ResolverInputs.h"

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysis.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/MapBoardData.h"
#include "pieces/chips/Chip.h"

namespace game {

bool ResolverInputs::Refresh(const BoardManager& board) {
  bool changed = !read_ || board.Serial() != boardSerial_;
  boardSerial_ = board.Serial();
  read_ = true;
  const LiveMatchGrid live(board);
  const int width = live.Width(), height = live.Height();
  if (width != width_ || height != height_) changed = true;
  width_ = width;
  height_ = height;
  const MapBoardData& data = *board.boardData;
  for (int x = 0; x < BOARD_WIDTH; ++x) {
    for (int y = 0; y < BOARD_HEIGHT; ++y) {
      CellInputs now;
      now.slot = data.slots[x][y];
      const bool inGrid = x < width && y < height;
      // One lookup serves the cell's slot and its match cell.
      const Slot* found = now.slot || inGrid ? board.GetSlot(x, y) : nullptr;
      const Slot* s = now.slot ? found : nullptr;
      const SlotForChip* holder = s != nullptr ? s->slotForChip.Get() : nullptr;
      now.holder = holder != nullptr;
      if (holder != nullptr) {
        if (const Slot* own = holder->slot.Get()) {
          now.holderSlot = true;
          now.slotX = own->x;
          now.slotY = own->y;
        }
      }
      if (inGrid) now.grid = live.AtSlot(found, x, y);
      if (holder != nullptr) {
        // The cell's chip is its holder's own, read once for both.
        if (inGrid) {
          now.own = MatchCell{};
          now.own.hasChip = now.grid.hasChip;
          now.own.colour = now.grid.colour;
          now.own.matchable = now.grid.matchable;
          now.own.muteki = now.grid.muteki;
          now.own.potential = now.grid.potential;
        } else {
          now.own = ChipMatchCell(holder->chip.Get());
        }
      }
      CellInputs& was = cells_[static_cast<std::size_t>(x * BOARD_HEIGHT + y)];
      if (!(now == was)) {
        changed = true;
        was = now;
      }
    }
  }
  if (changed) ++changes_;
  return changed;
}

}  // namespace game
