#include "board/live/SlotGravity.h"

#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/MapBoardData.h"
#include "engine/time/Random.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/Chip.h"
#include "play/GameMain.h"

namespace game {

bool ComputeShadow(int width, int height, const std::function<ShadingCell(int x, int y)>& cellAt) {
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const ShadingCell cell = cellAt(x, y);
      if (!cell.exists) return true;
      if (!cell.hasBlock && cell.teleportTarget) break;
      if (!cell.gravity || !cell.hasUpstream || cell.pausing) return true;
    }
  }
  return false;
}

bool ChipRestsOn(const Chip& chip, const Slot& slot) {
  const SlotForChip* holder = slot.slotForChip.Get();
  return holder != nullptr && chip.StandsOn(*holder);
}

void SlotGravity::OnCreate() { TakeLinks(); }

void SlotGravity::OnStart() {
  // The builder may add this component before the slot's own; take the links again.
  TakeLinks();
  Shading();
}

void SlotGravity::OnUpdate() { GravityReaction(); }

void SlotGravity::TakeLinks() {
  if (!slot) slot = GetComponent<Slot>();
  if (!slotForChip) slotForChip = GetComponent<SlotForChip>();
}

void SlotGravity::Shading() {
  shadow = false;
  MatchAnalysisChanges::Bump();
  BoardManager* board = BoardManager::main.Get();
  if (!board || !board->boardData) return;
  const auto cellAt = [board](int x, int y) {
    ShadingCell cell;
    const Slot* s = board->SlotAtKey(BoardManager::SlotKey(x, y));
    if (!s) return cell;
    cell.exists = true;
    cell.hasBlock = s->GetBlock() != nullptr;
    cell.teleportTarget = s->teleportTarget;
    cell.gravity = s->gravity;
    cell.hasUpstream = s->GetNearSlotDropUp() != nullptr;
    cell.pausing = s->isPausingGravity;
    return cell;
  };
  shadow = ComputeShadow(board->boardData->width, board->boardData->height, cellAt);
}

void SlotGravity::Reshading() {
  BoardManager* board = BoardManager::main.Get();
  if (!board || !board->slotGroup) return;
  std::vector<SlotGravity*> all;
  board->slotGroup->CollectInChildren(all, true);
  for (SlotGravity* g : all) g->Shading();
}

bool SlotGravity::GravityReaction() {
  TakeLinks();
  bool movedStraight = false;
  for (;;) {
    GameMain* level = GameMain::main.Get();
    if (!level || !level->CanIGravity()) break;
    Slot* s = slot.Get();
    SlotForChip* holder = slotForChip.Get();
    if (!s || !holder) break;
    Chip* c = holder->GetChip();
    chip = c;
    if (!c || !c->canMove) break;
    // Still travelling towards this cell: it is examined again when it arrives.
    if (!ChipRestsOn(*c, *s)) break;

    Slot* down = s->GetNearSlotDropDown();
    // A drop wall on the downstream edge stops the fall (the cells still match across it).
    if (down && down->gravity && !down->GetChip() && !down->isPausingGravity && !s->IsExistDropWall()) {
      down->SetChip(c);
      // A cell without a holder takes nothing; the chip would be examined here forever.
      if (holder->GetChip() == c) break;
      movedStraight = true;
      continue;
    }
    if (s->DropLock()) break;
    // Both slides run on the same chip, so when both targets are open the second one wins;
    // drawing the order makes each diagonal equally likely.
    if (engine::Random::Engine().Value() > 0.5f) {
      SlideLeft();
      SlideRight();
    } else {
      SlideRight();
      SlideLeft();
    }
    break;
  }
  return movedStraight;
}

void SlotGravity::SlideLeft() {
  if (Slot* s = slot.Get()) Slide(s->GetNearSlotDropDownLeft());
}

void SlotGravity::SlideRight() {
  if (Slot* s = slot.Get()) Slide(s->GetNearSlotDropDownRight());
}

void SlotGravity::Slide(Slot* target) {
  Chip* c = chip.Get();
  if (!c || !target) return;
  if (!target->gravity || target->isPausingGravity || target->GetChip()) return;
  // A cell that its own upstream chain is still filling is not free to slide into.
  if (!target->GetShadow() || target->GetChipShadow()) return;
  target->SetChip(c);
}

}  // namespace game
