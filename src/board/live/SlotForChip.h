#pragma once

#include <optional>

#include "board/live/MatchAnalysis.h"
#include "board/live/RestChanges.h"
#include "data/util/Side.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "pieces/chips/Chip.h"
#include "play/GameMain.h"

namespace game {

class BoardManager;
class Slot;
class MapBoardData;

// The live board as the match analysis sees it.
class LiveMatchGrid final : public MatchGrid {
 public:
  explicit LiveMatchGrid(const BoardManager& board);
  int Width() const override;
  int Height() const override;
  MatchCell At(int x, int y) const override;
  // At(x, y) for a caller that already holds GetSlot(x, y)'s answer.
  MatchCell AtSlot(const Slot* s, int x, int y) const;

 private:
  const BoardManager& board_;
  const MapBoardData& data_;
};

// The holder of the movable chip on one cell. When a chip rests here, `chip` is that chip, its
// `parentSlot` is this holder, and the chip grid cell of the slot holds its colour id (2 for a
// bring-down chip); an empty holder leaves -1 there.
class SlotForChip : public engine::Component {
 public:
  HeldChip chip;
  engine::Ref<Slot> slot;

  Chip* GetChip() const { return chip.Get(); }
  void SetChip(Chip* c);
  // The slot's neighbour on that side, or nullptr.
  Slot* Item(Side side) const;
  // Whether the chip resting here is part of a match, and the match; none when it is not.
  std::optional<GameMain::Solution> MatchAnaliz(bool cpuAI) const;
  // The same against `grid`, a view of the live board (a CachedMatchGrid over a LiveMatchGrid
  // for a pass over every cell).
  std::optional<GameMain::Solution> MatchAnaliz(bool cpuAI, const MatchGrid& grid) const;

 protected:
  void OnCreate() override;
};

}  // namespace game
