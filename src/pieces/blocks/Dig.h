#pragma once

#include <cstdint>
#include <memory>

#include "board/model/CollectBlockType.h"
#include "data/util/Side.h"
#include "engine/anim/Animator.h"
#include "engine/routine/Routine.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

// A dig cell of a digging board, with one to three layers and maybe a candy, bomb or treasure.
class Dig : public BlockInterface {
 public:
  // The object goes this long after its last layer broke.
  static constexpr float REMOVE_DELAY = 2.0f;
  // A collect or treasure piece waits this long on the cell before it flies to its goal.
  static constexpr float RELEASE_WAIT = 0.5f;
  static constexpr int EXTRA_MOVES = 5;

  engine::Ref<engine::Animator> changeAnimator;
  std::int32_t eventCountBorn = 0;
  // Layers left; the template gives 1, 2 or 3.
  std::int32_t level = 1;

  bool EnableBoosterHammer() const override { return true; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return false; }
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
  // The layer sound of a hit, by the layers left after it.
  void PlayCrushSound(IBlockType kind) const;

  // One cell of a dig burst; cells off the largest board are skipped.
  static void SlotClushDig(int x, int y, int fromCrushId, bool doPaintJelly);
  // The side a burst's crush rolls toward from offsets (dx, dy): the larger offset's axis, either
  // axis with equal chance on a diagonal.
  static Side FindRollingDirection(int dx, int dy);

 private:
  engine::Routine ReleaseRoutine();
  engine::Routine FlyCollectPiece(CollectBlockType goal, int pieceKind);
  void BurstBomb1();
  void BurstBomb3();
};

}  // namespace game
