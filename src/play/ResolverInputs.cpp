#include "play/ResolverInputs.h"

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysis.h"
#include "board/live/MatchAnalysisChip.h"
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
      // The slot's holder serves the cell's own chip and the grid's.
      const SlotForChip* foundHolder = found != nullptr ? found->slotForChip.Get() : nullptr;
      const SlotForChip* holder = now.slot ? foundHolder : nullptr;
      now.holder = holder != nullptr;
      if (holder != nullptr) {
        if (const Slot* own = holder->slot.Get()) {
          now.holderSlot = true;
          now.slotX = own->x;
          now.slotY = own->y;
        }
      }
      const auto index = static_cast<std::uint16_t>(x * BOARD_HEIGHT + y);
      const Chip* gridChip = inGrid && foundHolder != nullptr ? foundHolder->GetChip() : nullptr;
      if (gridChip != nullptr) chips_[chipCount_] = ChipRead{gridChip, index, false, {}};
      if (inGrid) now.grid = SlotMatchCell(data, found, gridChip, x, y, gridChip != nullptr ? &chips_[chipCount_].memo : nullptr);
      if (gridChip != nullptr) ++chipCount_;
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
          if (ownChip != nullptr) chips_[chipCount_] = ChipRead{ownChip, index, true, {}};
          now.own = ChipMatchCell(ownChip, ownChip != nullptr ? &chips_[chipCount_].memo : nullptr);
          if (ownChip != nullptr) ++chipCount_;
        }
      }
      CellInputs& was = cells_[index];
      if (!(now == was)) {
        changed = true;
        was = now;
        Pass(index);
      }
    }
  }
  if (changed) ++changes_;
  return changed;
}

bool ResolverInputs::RefreshMatchable() {
  bool changed = false;
  for (std::size_t i = 0; i < chipCount_; ++i) {
    ChipRead& read = chips_[i];
    // Nothing the hole test reads has changed since the whole read: only what follows the chip's
    // position and speed is asked again.
    const bool matchable = ChipMatchable(*read.chip, &read.memo);
    CellInputs& cell = cells_[read.cell];
    bool& field = read.own ? cell.own.matchable : cell.grid.matchable;
    if (field == matchable) continue;
    field = matchable;
    changed = true;
    // A cell in the grid keeps its own chip's fields as a copy of the grid's.
    if (!read.own && cell.holder) cell.own.matchable = cell.grid.matchable;
    Pass(read.cell);
  }
  if (changed) ++changes_;
  return changed;
}

void ResolverInputs::ScanDeleter::operator()(KeptMatchScan* scan) const { delete scan; }

namespace {

KeptMatchScan::Centre CentreOf(const ResolverInputs::CellInputs& cell) {
  KeptMatchScan::Centre centre;
  // As SlotForChip::MatchAnaliz: nothing without a holder, its slot and its chip.
  centre.analysed = cell.slot && cell.holder && cell.holderSlot && cell.own.hasChip;
  if (centre.analysed) {
    centre.x = cell.slotX;
    centre.y = cell.slotY;
    centre.self = cell.own;
  }
  return centre;
}

}  // namespace

void ResolverInputs::Pass(std::size_t index) const {
  KeptMatchScan* scan = scan_.scan.get();
  if (scan == nullptr) return;
  const CellInputs& cell = cells_[index];
  const int x = static_cast<int>(index) / BOARD_HEIGHT, y = static_cast<int>(index) % BOARD_HEIGHT;
  scan->SetCell(x, y, cell.grid);
  scan->SetCentre(x, y, CentreOf(cell));
}

KeptMatchScan& ResolverInputs::Scan() const {
  if (!scan_.scan) {
    scan_.scan.reset(new KeptMatchScan);
    for (std::size_t i = 0; i < cells_.size(); ++i) Pass(i);
  }
  scan_.scan->Resize(width_, height_);
  return *scan_.scan;
}

}  // namespace game
