/*
 * Turns the live board into the plain cells that match analysis reads, and runs that analysis for
 * the chip in one holder. A grid lookup goes from coordinates to the slot, then to its chip, and
 * joins chip, slot and map facts in one MatchCell. Cells are built afresh on each call here.
 */
#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysis.h"
#include "board/live/MatchAnalysisChip.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/MapBoardData.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/Chip.h"

namespace game {

MatchCell ChipMatchCell(const Chip* c, HoleBesideMemo* memo) {
  MatchCell cell;
  if (!c) return cell;
  cell.hasChip = true;
  cell.colour = c->id;
  cell.matchable = ChipMatchable(*c, GameMain::main.Get(), memo);
  cell.muteki = c->IsMuteki();
  cell.potential = c->GetPotential();
  return cell;
}

// The board and its data are kept by reference: boardData must not be null, and both must outlive
// the grid.
LiveMatchGrid::LiveMatchGrid(const BoardManager& board) : board_(board), data_(*board.boardData) {}

int LiveMatchGrid::Width() const { return data_.width; }
int LiveMatchGrid::Height() const { return data_.height; }

MatchCell LiveMatchGrid::At(int x, int y) const { return AtSlot(board_.GetSlot(x, y), x, y); }

MatchCell LiveMatchGrid::AtSlot(const Slot* s, int x, int y) const {
  return SlotMatchCell(data_, s, s != nullptr ? s->GetChip() : nullptr, x, y);
}

MatchCell SlotMatchCell(const MapBoardData& data, const Slot* s, const Chip* chip, int x, int y,
                        HoleBesideMemo* memo) {
  // Without a slot the cell stays blank, even if a chip was passed.
  if (!s) return MatchCell{};
  MatchCell cell = ChipMatchCell(chip, memo);
  cell.hasSlot = true;
  cell.canBeCrush = s->canBeCrush;
  cell.rockCandy = s->IsExistRockCandy();
  // The bounds are tested before the array is read; x and y must not be negative.
  cell.rescueArea =
      x < BOARD_WIDTH && y < BOARD_HEIGHT && data.rescueGinerManSize[x][y] != RescueGingerManSize::Null;
  return cell;
}

std::optional<GameMain::Solution> SlotForChip::MatchAnaliz(bool cpuAI) const {
  const BoardManager* board = BoardManager::main.Get();
  if (!board || !board->boardData) return std::nullopt;
  // The temporary grid lives until the call returns.
  return MatchAnaliz(cpuAI, LiveMatchGrid(*board));
}

std::optional<GameMain::Solution> SlotForChip::MatchAnaliz(bool cpuAI, const MatchGrid& grid) const {
  const Chip* c = chip.Get();
  const Slot* s = slot.Get();
  const BoardManager* board = BoardManager::main.Get();
  if (!c || !s || !board || !board->boardData) return std::nullopt;
  // The square rule is on for every player (its A/B switch always answers yes).
  return AnalyseMatch(grid, s->x, s->y, ChipMatchCell(c), cpuAI, true);
}

}  // namespace game
