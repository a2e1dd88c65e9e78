#pragma once

#include <cstdint>

#include "engine/routine/Routine.h"
#include "pieces/combinations/BombMixEffect.h"

namespace game {

// The effect of a rainbow bomb crushed by a chip, or swapped with a plain chip: every chip of the
// target colour on the board is crushed.
class RainbowChipMixEffect : public BombMixEffect {
 public:
  // The colour to clear; negative for none.
  std::int32_t targetId = -1;

  void StartMixEffect();

 protected:
  void OnCreate() override;

 private:
  engine::Routine MixEffect();
};

}  // namespace game
