#pragma once

#include <cstdint>
#include <memory>

#include "pieces/blocks/BlockInterface.h"

namespace game {

// A jam bottle: enough hits make it spew chips of its colour onto the board.
class CandyFactory : public BlockInterface {
 public:
  std::int32_t eventCountBorn = 0;
  bool completeBombCandyFactory = true;
  std::int32_t CreateCount = 3;
  std::int32_t needCreateCandyCount = 3;
  std::int32_t SpewCandyCount = 3;
  std::int32_t SpewCandyID = 5;
  float SpewCandyMoveDuration = 0.4f;

  bool EnableBoosterHammer() const override { return true; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return false; }
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
};

}  // namespace game
