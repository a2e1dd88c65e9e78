#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysis.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/MapBoardData.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/Chip.h"

namespace game {

MatchCell ChipMatchCell(const Chip* c) {
  MatchCell cell;
  if (!c) return cell;
  cell.hasChip = true;
  cell.colour = c->id;
  cell.matchable = c->IsMatchable();
  cell.muteki = c->IsMuteki();
  cell.potential = c->GetPotential();
  return cell;
}

namespace {

// The live board as the analysis sees it.
class LiveMatchGrid final : public MatchGrid {
 public:
  explicit LiveMatchGrid(const BoardManager& board) : board_(board), data_(*board.boardData) {}

  int Width() const override { return data_.width; }
  int Height() const override { return data_.height; }
  MatchCell At(int x, int y) const override {
    const Slot* s = board_.GetSlot(x, y);
    if (!s) return MatchCell{};
    MatchCell cell = ChipMatchCell(s->GetChip());
    cell.hasSlot = true;
    cell.canBeCrush = s->canBeCrush;
    cell.rockCandy = s->IsExistRockCandy();
    cell.rescueArea =
        x < BOARD_WIDTH && y < BOARD_HEIGHT && data_.rescueGinerManSize[x][y] != RescueGingerManSize::Null;
    return cell;
  }

 private:
  const BoardManager& board_;
  const MapBoardData& data_;
};

}  // namespace

std::optional<GameMain::Solution> SlotForChip::MatchAnaliz(bool cpuAI) const {
  const Chip* c = chip.Get();
  const Slot* s = slot.Get();
  const BoardManager* board = BoardManager::main.Get();
  if (!c || !s || !board || !board->boardData) return std::nullopt;
  // The square rule is on for every player (its A/B switch always answers yes).
  return AnalyseMatch(LiveMatchGrid(*board), s->x, s->y, ChipMatchCell(c), cpuAI, true);
}

}  // namespace game
