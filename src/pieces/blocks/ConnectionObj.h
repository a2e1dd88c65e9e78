#pragma once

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
  void BlockCrush(int /*fromCrushId*/, int /*subId*/) override {}

  // Flies the piece itself to the connector goal and frees its cell; a second call does nothing.
  void Rescue();
};

}  // namespace game
