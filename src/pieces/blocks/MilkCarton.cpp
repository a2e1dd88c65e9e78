#include "pieces/blocks/MilkCarton.h"

#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "engine/core/Object.h"
#include "play/GameMain.h"

namespace game {

void MilkCarton::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
}

void MilkCarton::DestroyMilkCarton() { CommonRemove(0.0f); }

void MilkCarton::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
  if (destroying) return;
  GameMain* gm = GameMain::main.Get();
  if (gm == nullptr) return;
  gm->curOreoMilkHeight += 1;
  BoardManager* board = BoardManager::main.Get();
  if (board != nullptr) board->GenerateMilkTileRow(gm->curOreoMilkHeight);
  // Reaching the target, not landing on it exactly: a board whose first milk already stands
  // above the cow bells must still let its cartons go, or the cracker could never come.
  if (gm->curOreoMilkHeight < gm->targetOreoMilkHeight) return;
  destroying = true;
  gm->canMakeOreoCracker = true;
  if (board == nullptr) {
    DestroyMilkCarton();
    return;
  }
  for (const engine::Ref<engine::Entity>& bell : board->listCowBell) {
    if (engine::Entity* e = bell.Get()) engine::Object::Destroy(e);
  }
  board->listCowBell.clear();
  // The list is taken first: a removal must not change the list being walked.
  std::vector<engine::Ref<MilkCarton>> cartons;
  cartons.swap(board->listMilkCarton);
  bool self = false;
  for (const engine::Ref<MilkCarton>& ref : cartons) {
    if (MilkCarton* carton = ref.Get()) {
      self = self || carton == this;
      carton->DestroyMilkCarton();
    }
  }
  if (!self) DestroyMilkCarton();
}

}  // namespace game
