#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/util/Side.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

// A yarn thread cell, maybe with a cloth button that must be cut loose first.
class Yarn : public BlockInterface {
 public:
  // Button levels left: 0 on a plain thread cell, 1 to 3 on a button.
  std::int32_t clothButtonLevel = 0;
  // The yarns linked on each straight side.
  std::map<Side, engine::Ref<Yarn>> sideYarn;
  // The sides the thread of this cell runs toward.
  std::vector<Side> yarnSides;

  bool EnableBoosterHammer() const override { return clothButtonLevel > 0; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return false; }
  bool CanBeCrushedByNearSlot() const override { return clothButtonLevel > 0; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
  void CreateClothButton(std::int32_t level);
  void CreateYarn(Side side);
  void SetSideYarn(Side side, Yarn* yarn);
  Yarn* GetSideYarn(Side side) const;
};

}  // namespace game
