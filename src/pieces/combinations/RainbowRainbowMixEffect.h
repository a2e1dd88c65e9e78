#pragma once

#include <cstdint>

#include "engine/routine/Routine.h"
#include "pieces/combinations/BombMixEffect.h"

namespace game {

// Two rainbow bombs: after a build-up, a circular wave crushes every cell of the board, ring by
// ring outward from the piece. The candy-pack booster uses the same wave.
class RainbowRainbowMixEffect : public BombMixEffect {
 public:
  // The wave's last ring: enough to reach the far corner of the largest board from any cell.
  static constexpr int MAX_RING = 17;

  std::int32_t sx = 0;
  std::int32_t sy = 0;

  void StartMixEffect() override;
  // The candy-pack booster's wave, run as a routine of the booster.
  engine::Routine BoosterKingCandyEffect();

 private:
  enum class WaveKind { Mix, Booster };
  engine::Routine MixEffect();
  engine::Routine Wave(bool isPaintJelly, WaveKind kind);
  Cell BeginWave();
  void EndWave();
};

}  // namespace game
