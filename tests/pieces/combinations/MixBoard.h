#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/live/HandBuiltBoard.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "pieces/chips/Chip.h"
#include "pieces/combinations/BombMixEffect.h"
#include "pieces/common/SpawnStringBlock.h"

namespace game::test {

// A hand-built board of `width` x `height` cells full of plain chips, on which a combination is
// started directly, as the swap starts it, with both of its cells emptied first.
class MixBoard {
 public:
  using K = SpawnStringBlockType;
  using Colour = std::function<int(int x, int y)>;

  MixBoard(int width, int height, const Colour& colour = [](int x, int y) { return (x + 2 * y) % 3; })
      : board(Rows(width, height)) {
    BombMixEffect::Initialize();
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) {
        board.Spawn(static_cast<K>(static_cast<int>(K::SimpleBlockRed) + colour(x, y)), x, y);
      }
    }
    board.rt.Step();
  }

  static std::vector<std::string> Rows(int width, int height) {
    return std::vector<std::string>(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
  }

  // Empties the two cells and mixes the pair at (x, y), the moved chip coming from (fx, fy).
  // A handle, since pieces are pooled: it reads null once the piece is back in its pool.
  engine::Ref<BombMixEffect> Mix(ChipType a, ChipType b, int x, int y, int fx, int fy, int targetId = 0,
                                 int subId = 0) {
    Empty(x, y);
    Empty(fx, fy);
    SlotForChip* at = board.At(x, y)->slotForChip.Get();
    SlotForChip* from = board.At(fx, fy)->slotForChip.Get();
    return engine::Ref<BombMixEffect>(BombMixEffect::Mix(a, b, at, from, targetId, subId, Side::Null));
  }

  void Empty(int x, int y) {
    if (Chip* c = board.At(x, y)->GetChip()) c->HideChip(false);
  }

  // A cell is crushed when its chip went or is going.
  bool Crushed(int x, int y) const {
    const Chip* c = board.At(x, y)->GetChip();
    return c == nullptr || c->destroing;
  }

  std::set<std::pair<int, int>> CrushedCells() const {
    std::set<std::pair<int, int>> cells;
    for (int x = 0; x < board.width; ++x) {
      for (int y = 0; y < board.height; ++y) {
        if (Crushed(x, y)) cells.insert({x, y});
      }
    }
    return cells;
  }

  // Steps until the piece has gone back to its pool (every handle to it reads null then); the
  // game seconds that took, or a negative value after `limit` seconds.
  float RunUntilGone(const engine::Ref<BombMixEffect>& ref, float limit = 20.0f) {
    const float start = engine::Time::Elapsed();
    while (ref.Get() != nullptr) {
      if (engine::Time::Elapsed() - start > limit) return -1.0f;
      board.rt.Step();
    }
    return engine::Time::Elapsed() - start;
  }

  HandBuiltBoard board;
};

}  // namespace game::test
