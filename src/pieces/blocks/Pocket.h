#pragma once

#include <cstdint>
#include <memory>

#include "pieces/blocks/BlockInterface.h"

namespace game {

// A pocket that catches candies dropped into it.
class Pocket : public BlockInterface {
 public:
  bool EnableBoosterHammer() const override { return true; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return true; }
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;

 protected:
  void OnCreate() override;
};

}  // namespace game
