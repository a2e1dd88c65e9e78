#pragma once

#include <cstdint>
#include <memory>

#include "data/player/BoosterType.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

class Slot;

// The pastry bag: shoots chocolate jails onto chips between turns; it never leaves the board.
class PastryBag : public BlockInterface {
 public:
  std::int32_t currentTurnCount = 0;
  engine::Vec3 effectPosOffset{0, 0, -1};
  bool isCrushed = false;
  bool isStunned = false;
  std::int32_t makeChocolateCount = 1;
  std::int32_t makeTurnCount = 1;
  engine::Ref<engine::Entity> mObjCrushedEffect;
  engine::Ref<engine::Entity> objCrushedEffect;
  engine::Vec3 PosOffset{1.7f, 10.0f, 0.0f};
  engine::RoutineHandle shotCoroutine;

  bool EnableBoosterHammer() const override { return !isCrushed; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return false; }
  bool CanBeCrushedByNearSlot() const override { return false; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

  // The turn action: counts the turn, and on its turns shoots one jail.
  engine::Routine ShotChocolate();
  // The hammer crushes the bag for good; other boosters do nothing to it.
  void CrushByBooster(BoosterType booster);
  // The cells a shot may land on: a chip without a block, on no jail, slime, rail, tunnel or
  // generator cell.
  static bool IsShotCandidate(const Slot& slot);

 private:
  engine::Routine DoShotChocolate();
  engine::Routine ThrowChocolateDrop(engine::Vec3 targetPos);
  engine::Routine StunnedByCrush();
  engine::Routine CrushByMagicHammer();
  engine::Routine EndStun();
  void ShowSprites(bool show);
  bool shooting_ = false;
};

}  // namespace game
