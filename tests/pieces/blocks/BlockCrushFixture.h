#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "board/live/BoardFixture.h"
#include "board/live/SlotForChip.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/PieceSpawn.h"

namespace game::testing {

// A built board of random chips with blocks placed on chosen cells, crushed through the board's
// crush entry as the level's crushes are.
class BlockCrushFixture : public BoardFixture {
 protected:
  // `empty` cells are built without a chip, for the blocks that hold none.
  void BuildBoard(GoalTarget goal = GoalTarget::Score, const std::vector<BoardPosition>& empty = {}) {
    Cells cells;
    for (const BoardPosition& p : empty) cells(p.x, p.y) = "E";
    Build(cells.Text(), goal);
  }

  // A block of the kind placed as the builder places it, during the current board event.
  template <class T>
  T* Place(int x, int y, IBlockType type) {
    bm->CompatibleCreateBlock(x, y, type, 0, 0);
    T* block = dynamic_cast<T*>(bm->GetBlock(x, y));
    EXPECT_NE(block, nullptr) << "block " << static_cast<int>(type) << " at " << x << "," << y;
    return block;
  }

  // A match-like crush of the cell and its chip.
  bool Crush(int x, int y, bool radius = true) {
    return bm->SlotCrush(x, y, radius, ScoreType::Match3, true, 0, -1, Side::Null, false, -1, false);
  }

  Chip* ChipAt(int x, int y) const { return bm->GetSlot(x, y)->GetChip(); }
  // The chip at (x, y) taken away, for another piece to take its place.
  void Clear(int x, int y) {
    if (Chip* old = ChipAt(x, y)) {
      old->ParentRemoveFromBoard();
      ReturnToOwnPool(old->GetEntity());
    }
  }
  engine::Vec3 At(int x, int y) const { return bm->GetSlot(x, y)->GetTransform().Position(); }
  // Goal items fly one slot up, so their flights end soon.
  void NearGoalIcons() {
    PlayHooks::Get().collectIconPosition = [](CollectBlockType) { return engine::Vec3{0, GameMain::SLOT_OFFSET, 0}; };
  }

  int& Goal(CollectBlockType type) { return gm->countOfEachTargetCount[static_cast<std::size_t>(type)]; }
  void SetGoal(CollectBlockType type, int count) {
    gm->countOfEachTargetCount[static_cast<std::size_t>(type)] = count;
    gm->countOfEachTargetCountPreValue[static_cast<std::size_t>(type)] = count;
  }
};

}  // namespace game::testing
