#include "board/live/SlotForChip.h"

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/model/ChipType.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "pieces/chips/Chip.h"

namespace game {

namespace {

void WriteChipGrid(const Slot* s, int value) {
  if (!s) return;
  BoardManager* bm = BoardManager::main.Get();
  MapBoardData* data = bm && bm->boardData ? bm->boardData
                       : MapData::main    ? &MapData::main->CurrentMapBoardData()
                                          : nullptr;
  if (data && data->InGrid(s->x, s->y)) data->chips[s->x][s->y] = value;
}

}  // namespace

void SlotForChip::OnCreate() { slot = GetComponent<Slot>(); }

void SlotForChip::SetChip(Chip* c) {
  if (!c) return;
  MatchAnalysisChanges::BumpSlot(slot.Get());
  MatchAnalysisChanges::BumpChip(c);
  if (Chip* resting = chip.Get(); resting && resting != c) resting->parentSlot = nullptr;
  chip = c;
  if (c->GetTransform().Parent()) c->GetTransform().SetParent(&GetTransform(), true);
  // Only a holder that still holds this chip is emptied: one refilled since the chip left it
  // keeps its new chip.
  if (SlotForChip* old = c->parentSlot.Get(); old && old != this && old->chip.Get() == c) {
    old->chip = nullptr;
    WriteChipGrid(old->slot.Get(), -1);
  }
  c->parentSlot = this;
  // The bring-down items count as colour 2 in the grid, so match checks never see them as empty.
  WriteChipGrid(slot.Get(), c->chipType == ChipType::BringDown ? 2 : c->id);
}

Slot* SlotForChip::Item(Side side) const {
  const Slot* s = slot.Get();
  return s ? s->Item(side) : nullptr;
}

}  // namespace game
