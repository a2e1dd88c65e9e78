#pragma once

#include <cstdint>
#include <vector>

#include "data/player/BoosterType.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

class Slot;

// A jam bottle: enough hits make it spew chips of its colour onto the board. It never breaks.
class CandyFactory : public BlockInterface {
 public:
  std::int32_t eventCountBorn = 0;
  bool completeBombCandyFactory = true;
  std::int32_t CreateCount = 3;
  std::vector<engine::Ref<engine::Entity>> listObjDropEffect;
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

  // One accepted hit: fills the bottle, and the last hit starts the spew.
  void CrushedByNearSlot();
  void SpewCandyByBooster(BoosterType booster);
  // Waits for the level's candy-factory step, then throws jam drops that turn chips of other
  // colours into chips of the factory's colour.
  engine::Routine SpreadJam(bool isExplode, bool beInterval);

 protected:
  void OnDestroy() override;

 private:
  engine::Routine ThrowJamDrop(engine::Ref<Slot> targetSlot);
  void Trigger(const char* name);
};

}  // namespace game
