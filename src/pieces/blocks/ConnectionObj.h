#pragma once

#include <cstdint>
#include <memory>

#include "pieces/blocks/BlockInterface.h"

namespace game {

// A connection piece of the path goal, freed when the path reaches its cell.
class ConnectionObj : public BlockInterface {
 public:
  bool EnableBoosterHammer() const override { return false; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return false; }
  bool CanBeCrushedByNearSlot() const override { return false; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
};

}  // namespace game
