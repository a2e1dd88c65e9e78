#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "data/util/Side.h"
#include "engine/audio/SoundFacility.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

// A ribbon piece; a knot on it must be untied before the ribbon rolls up. Once the last knot of
// the chain is untied, the chain rolls up piece by piece from that piece in both directions.
class Ribbon : public BlockInterface {
 public:
  bool CanRemoveRibbon = true;
  bool checkRemove = false;
  std::string curRibbonName;
  // The knot picture of the current level.
  std::map<std::int32_t, engine::Ref<engine::Entity>> dicKnot;
  std::int32_t knotLevel = 0;
  engine::SoundHandle loopSound;
  engine::Ref<Ribbon> nextRibbon;
  engine::Ref<Ribbon> prevRibbon;
  Side startDir = Side::Null;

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
  // A knot of `level` (1 to 3) on the piece.
  void CreateKnot(std::int32_t level, const std::string& ribbonName);
  void RemoveCurrentRibbon();
  // Hands the roll-up on to the next piece not yet reached.
  void RemoveNextRibbon();

 private:
  engine::Routine UntieLastKnot();
  engine::Routine UntieKnot(float time);
  engine::Routine RollUp();
  bool IsStraight() const;
};

}  // namespace game
