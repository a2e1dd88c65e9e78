#pragma once

#include "board/model/Powerup.h"
#include "engine/core/Entity.h"
#include "engine/routine/Routine.h"
#include "pieces/combinations/BombMixEffect.h"

namespace game {

// The pieces of a 2x2 chip with a 2x2 chip, a line bomb or a bomb. Each leaves its cell at once,
// frees both combination cells to refill, and launches 2x2 flyers; the line-bomb and bomb
// variants hit more cells around the flyer's target.

// Shared start of the three: the launch slot, out of the holder, both cells released.
class Chip2x2MixBase : public BombMixEffect {
 protected:
  Slot* Launch(bool* isPaintJelly);
};

// Three flyers, 0.1 s apart; the piece goes when all three have arrived.
class Chip2x2Chip2x2MixEffect : public Chip2x2MixBase {
 public:
  void StartMixEffect() override;

 private:
  engine::Routine MixEffect();
  int hoveringCount_ = 0;
};

// One flyer; on arrival the target's row (ColorHBomb) or column (ColorVBomb) is swept outward.
class Chip2x2HVBombMixEffect : public Chip2x2MixBase {
 public:
  Powerup powerUp = Powerup::ColorHBomb;

  void StartMixEffect() override;

 private:
  engine::Routine onCompleteHovering(engine::Ref<Slot> targetSlot, bool isPaintJelly);
};

// One flyer; on arrival the 13 cells within two steps of the target are crushed.
class Chip2x2SimpleBombMixEffect : public Chip2x2MixBase {
 public:
  void StartMixEffect() override;

 private:
  engine::Routine onCompleteHovering(engine::Ref<Slot> targetSlot, bool isPaintJelly);
  void SlotCrush(int x, int y, bool isPaintJelly);
};

// An empty component the templates may carry.
class Chip2x2MixEffect : public engine::Component {};

}  // namespace game
