#pragma once

#include <cstdint>

#include "engine/routine/Routine.h"
#include "pieces/combinations/BombMixEffect.h"

namespace game {

// The four pieces of the bomb and line-bomb pairs. Every cell is hit through the board's crush
// service, so layers, blocks, goals, scores and the specials met all follow from it.

// Bomb + bomb: the 5 x 5 area around the piece at once.
class SimpleSimpleMixEffect : public BombMixEffect {
 public:
  std::int32_t sx = 0;
  std::int32_t sy = 0;

  void StartMixEffect() override;
  // The side a cell at offset (x, y) is hit from: along the larger offset, a random one of the
  // two on a diagonal, none at the centre.
  static Side FindRollingDirection(int x, int y);

 private:
  engine::Routine MixEffect();
};

// Bomb + horizontal line bomb: a band three rows high swept outward to both sides.
class SimpleHBombMixEffect : public BombMixEffect {
 public:
  void StartMixEffect() override;
};

// Bomb + vertical line bomb: a band three columns wide swept up and down.
class SimpleVBombMixEffect : public BombMixEffect {
 public:
  void StartMixEffect() override;
};

// Two line bombs: the piece's row and column swept outward side by side.
class HVBombMixEffect : public BombMixEffect {
 public:
  bool isCompleteHLine = false;
  bool isCompleteVLine = false;
  std::int32_t sx = 0;
  std::int32_t sy = 0;

  void StartMixEffect() override;

 private:
  engine::Routine MixEffect();
  engine::Routine RemoveHLine(int x, int y, bool isPaintJelly);
  engine::Routine RemoveVLine(int x, int y, bool isPaintJelly);
  // The routine's own lock of the piece's cell.
  engine::Ref<Slot> ownLockSlot_;
};

}  // namespace game
