#pragma once

#include <cstdint>
#include <map>

#include "data/util/Side.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

// A yarn thread cell, maybe with a cloth button that must be cut loose first. Only buttons take
// hits; a button's last level sends the thread's removal along every side it is linked on.
class Yarn : public BlockInterface {
 public:
  // Button levels left: 0 on a plain thread cell, 1 to 3 on a button.
  std::int32_t clothButtonLevel = 0;
  // The button's picture of its current level.
  std::map<std::int32_t, engine::Ref<engine::Entity>> dicClothButton;
  // The yarns linked on each straight side.
  std::map<Side, engine::Ref<Yarn>> dicYarn;
  // The thread pictures drawn toward each side.
  std::map<Side, engine::Ref<engine::Entity>> dicYarnImg;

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
  bool HasYarnImg(Side side) const;
  void DestroyBlock();
  // Every level of the button at once.
  void CrushClothButtonAllLevel();

 private:
  engine::Routine ClothButtonRoutine();
  engine::Routine RemoveThread(Side side);
  engine::Routine PopButton();
  // Removes the thread picture toward `side`, with its effect; false when there is none.
  bool RemoveYarnImg(Side side);
};

}  // namespace game
