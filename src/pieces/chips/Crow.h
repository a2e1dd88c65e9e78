#pragma once

#include <cstdint>
#include <memory>

#include "data/util/Side.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/common/SpawnStringGamePlaying.h"

namespace game {

class Chip;
class Slot;

// The crow: moves between turns, trading places with chips; one hit removes it.
class Crow : public BlockInterface {
 public:
  static constexpr const char* idleAnimationMethodName = "randomIdleAnimation";

  Side dir = Side::Right;
  std::int32_t eventCountBorn = 0;
  // The resting figure, hidden while the crow flies, attacks or is removed.
  engine::Ref<engine::Entity> ObjHide;

  bool EnableBoosterHammer() const override { return true; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return true; }
  bool CanBeCrushedByNearSlot() const override { return false; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
  void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

  virtual engine::Routine RemoveCrow();
  virtual engine::Routine DoMoveCrow();
  // The crow's turn: its own DoMoveCrow as a routine of its object.
  void MoveCrow();

 protected:
  struct Look {
    SpawnStringGamePlayingType beAttacked;
    SpawnStringGamePlayingType remove;
    SpawnStringGamePlayingType move;
    CollectBlockType goal;
    float figureScale;
    // The crow's flight starts a little after the chip's trade.
    float flightDelay;
    bool hitSound;
  };
  virtual Look CrowLook() const;
  // A neighbour the crow may trade places with: a chip without a block that no crow trades.
  virtual bool IsMoveCandidate(const Slot& near) const;

  engine::Routine RemoveCrowRoutine();
  engine::Routine MoveRoutine();
  void ShowFigure(bool show);
  void FaceFigure(float scale);
};

}  // namespace game
