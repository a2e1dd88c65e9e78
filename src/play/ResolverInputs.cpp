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
  chipCount_ = 0;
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
      const auto index = static_cast<std::uint16_t>(x * BOARD_HEIGHT + y);
      const Chip* gridChip = inGrid && found != nullptr ? found->GetChip() : nullptr;
      if (inGrid) now.grid = live.AtSlot(found, x, y);
      if (gridChip != nullptr) chips_[chipCount_++] = ChipRead{gridChip, index, false};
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
          const Chip* ownChip = holder->chip.Get();
          now.own = ChipMatchCell(ownChip);
          if (ownChip != nullptr) chips_[chipCount_++] = ChipRead{ownChip, index, true};
        }
      }
      CellInputs& was = cells_[index];
      if (!(now == was)) {
        changed = true;
        was = now;
      }
    }
  }
  if (changed) ++changes_;
  return changed;
}

bool ResolverInputs::RefreshMatchable() {
  bool changed = false;
  for (std::size_t i = 0; i < chipCount_; ++i) {
    const ChipRead& read = chips_[i];
    const bool matchable = read.chip->IsMatchable();
    CellInputs& cell = cells_[read.cell];
    bool& field = read.own ? cell.own.matchable : cell.grid.matchable;
    if (field != matchable) {
      field = matchable;
      changed = true;
    }
    // A cell in the grid keeps its own chip's fields as a copy of the grid's.
    if (!read.own && cell.holder) cell.own.matchable = cell.grid.matchable;
  }
  if (changed) ++changes_;
  return changed;
}

}  // namespace game
