#pragma once

#include <cstdint>
#include <memory>

#include "pieces/blocks/BlockInterface.h"

namespace game {

// A carton that cannot be broken: each hit raises the board's milk by one row.
class MilkCarton : public BlockInterface {
 public:
  bool EnableBoosterHammer() const override { return true; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return true; }
  bool CanBeCrushedByNearSlot() const override { return false; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
  // The common removal, the object destroyed at once.
  void DestroyMilkCarton();
};

}  // namespace game
