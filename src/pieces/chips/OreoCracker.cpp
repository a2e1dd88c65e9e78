#include "pieces/chips/OreoCracker.h"

#include "board/live/MatchAnalysisChanges.h"
#include "pieces/chips/CollectAtExit.h"
#include "pieces/common/PieceSpawn.h"
#include "play/GameMain.h"

namespace game {

void OreoCracker::OnCreate() {
  Chip::OnCreate();
  // Its update goes on to the exit-cell collect.
  fallIsWholeUpdate_ = false;
  chipType = ChipType::OreoCracker;
  destroyable = false;
}

void OreoCracker::OnUpdate() {
  Chip::OnUpdate();
  // Unlike a bring-down item, a cracker still falling through an exit cell is taken there.
  if (destroing || !MayCollectAtExit(*this)) return;
  destroing = true;
  MatchAnalysisChanges::BumpChip(this);
  StartRoutine(CollectChip());
}

engine::Routine OreoCracker::CollectChip() {
  if (GameMain* gm = GameMain::main.Get()) gm->targetBringDownRemainCount -= 1;
  ParentRemove();
  co_await engine::NextFrame{};
  if (GameMain* gm = GameMain::main.Get()) gm->DecreaseCollect(CollectBlockType::OreoCracker, true);
  ReturnToOwnPool(GetEntity());
}

engine::Routine OreoCracker::DestroyChipFunction(bool /*isCombine*/) {
  ReturnDestroyedChip();
  co_return;
}

}  // namespace game
