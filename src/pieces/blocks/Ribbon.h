#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pieces/blocks/BlockInterface.h"

namespace game {

// A ribbon piece; a knot on it must be untied before the ribbon rolls up.
class Ribbon : public BlockInterface {
 public:
  bool CanRemoveRibbon = true;
  bool checkRemove = false;
  std::string curRibbonName;
  std::int32_t knotLevel = 0;
  engine::Ref<Ribbon> nextRibbon;
  engine::Ref<Ribbon> prevRibbon;

  bool EnableBoosterHammer() const override { return knotLevel > 0; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return false; }
  bool CanBeCrushedByNearSlot() const override { return knotLevel > 0; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
  // The chain neighbour away from `from`: prevRibbon when it is not `from` (even when it is
  // none), else nextRibbon when it is not `from`, else none.
  Ribbon* GetOtherRibbon(const Ribbon* from) const;
  // The set-up with the piece's shape name.
  void Initialize(std::string ribbonName);
};

}  // namespace game
