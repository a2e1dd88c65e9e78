#pragma once

#include <string>
#include <vector>

#include "data/player/BoosterType.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

class GreenSlimeChild;
class Slot;

// The slime parent: grows a child onto a chip next to it or to its children once per turn.
class GreenSlimeParent : public BlockInterface {
 public:
  bool CanBreeding = true;
  bool isCrushed = false;
  bool isEffecting = false;
  engine::Ref<engine::Entity> objCrushedEffect;
  engine::Ref<engine::Entity> objDeathLoopEffect;
  std::vector<engine::Ref<GreenSlimeChild>> listSimeChild;
  std::string IdleAnimationName = "Obstacle_Slime_body_idle";
  std::vector<engine::Ref<Slot>> availableSlot;
  std::vector<engine::Ref<Slot>> searchedSlot;

  bool EnableBoosterHammer() const override { return !isCrushed; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return false; }
  bool CanBeCrushedByNearSlot() const override { return false; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;

  // The turn action as a routine of the parent.
  void Breeding();
  engine::Routine DoBreeding();
  // The hammer kills the parent for good; other boosters do nothing to it.
  void CrushByBooster(BoosterType booster);

 private:
  void FindAvailableSlot(Slot& start);
  engine::Routine ShowParentBreedingEffect();
  engine::Routine StunnedByCrush();
  engine::Routine CrushByMagicHammer();
  engine::Routine EndStun();
  void ShowSprites(bool show);
};

}  // namespace game
