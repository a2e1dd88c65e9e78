#include "board/live/SlotTeleport.h"

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGravity.h"
#include "engine/time/Time.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/Chip.h"
#include "play/AnimationAssistant.h"
#include "play/GameMain.h"

namespace game {
namespace {

// Floor division, so that a number of 0 or below lands on a row below the board, not on row 0.
int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

BoardPosition SlotTeleport::ConvertIDtoPosition(int teleportID) {
  const int row = FloorDiv(teleportID - 1, TELEPORT_ROW_LENGTH);
  const int column = teleportID - 1 - TELEPORT_ROW_LENGTH * row;
  return BoardPosition(column, row);
}

int SlotTeleport::ConvertPositionToID(BoardPosition position) {
  return position.y * TELEPORT_ROW_LENGTH + position.x + 1;
}

void SlotTeleport::OnStart() {
  slot = GetComponent<Slot>();
  Initialize();
}

void SlotTeleport::OnUpdate() { Teleport(); }

void SlotTeleport::Initialize() {
  target = nullptr;
  BoardManager* board = BoardManager::main.Get();
  if (!board) return;
  const BoardPosition exit = ConvertIDtoPosition(targetID);
  // Twelve numbers to a row on a board of nine columns: a number off the board has no exit.
  if (!board->IsInvalidCoordi(exit.x, exit.y)) return;
  Slot* t = board->GetSlot(exit.x, exit.y);
  if (!t) return;
  target = t;
  t->teleportTarget = true;
}

void SlotTeleport::Teleport() {
  Slot* t = target.Get();
  Slot* s = slot.Get();
  GameMain* level = GameMain::main.Get();
  if (!t || !s || !level || !level->CanIGravity()) return;
  Chip* c = s->GetChip();
  if (!c || !c->canMove || t->GetChip() || s->GetBlock()) return;
  if (!ChipRestsOn(*c, *s)) return;
  const float now = engine::Time::Elapsed();
  if (now < lastTime + delay) return;
  lastTime = now;
  AnimationAssistant::RequestTeleport(c, t);
}

}  // namespace game
