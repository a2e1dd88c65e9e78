/*
 * Turns a pair of swapped specials into one combination piece and gives such pieces their shared
 * life cycle. Mix looks the pair up in the table filled by Initialize, spawns the piece, pauses
 * gravity in both cells, seats the piece in the holder and starts its effect. The effect routines
 * build on WaitForHolder, StartRunning and HitCell, and end with Finish or ReturnToBlocks. Two
 * flags guard the end: destroingLock holds back removal while the effect runs, and removed_ lets a
 * single removal through.
 */
#include "pieces/combinations/BombMixEffect.h"

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/GoalTarget.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "data/util/PoolManager.h"
#include "pieces/chips/ChipEffects.h"
#include "pieces/common/PieceSpawn.h"
#include "play/GameMain.h"

namespace game {

namespace {

// The moved chip's cell refills by itself this long after the combination starts.
constexpr float FROM_CELL_PAUSE = 0.24f;

}  // namespace

void BombMixEffect::Initialize() {
  // Repeated calls leave the table as it is. It has to be filled before Mix, which returns null
  // for a pair without a row.
  if (isInit) return;
  using C = ChipType;
  using K = SpawnStringBlockType;
  const struct {
    C a;
    C b;
    K piece;
  } rows[] = {
      {C::SimpleBomb, C::SimpleBomb, K::SimpleSimpleMixEffect},
      {C::VBomb, C::VBomb, K::HVBombMixEffect},
      {C::HBomb, C::HBomb, K::HVBombMixEffect},
      {C::HBomb, C::VBomb, K::HVBombMixEffect},
      {C::VBomb, C::SimpleBomb, K::SimpleVBombMixEffect},
      {C::HBomb, C::SimpleBomb, K::SimpleHBombMixEffect},
      {C::RainbowBomb, C::SimpleChip, K::RainbowChipMixEffect},
      {C::RainbowBomb, C::RainbowBomb, K::RainbowRainbowMixEffect},
      {C::RainbowBomb, C::SimpleBomb, K::RainbowSimpleMixEffect},
      {C::RainbowBomb, C::HBomb, K::RainbowHBombMixEffect},
      {C::RainbowBomb, C::VBomb, K::RainbowVBombMixEffect},
      {C::Chip2x2, C::Chip2x2, K::Chip2x2Chip2x2MixEffect},
      {C::Chip2x2, C::HBomb, K::Chip2x2HBombMixEffect},
      {C::Chip2x2, C::VBomb, K::Chip2x2VBombMixEffect},
      {C::Chip2x2, C::SimpleBomb, K::Chip2x2SimpleBombMixEffect},
      {C::Chip2x2, C::RainbowBomb, K::Chip2x2RainbowMixEffect},
  };
  for (const auto& row : rows) data.emplace(BombPair{row.a, row.b}, row.piece);
  isInit = true;
}

BombMixEffect* BombMixEffect::Mix(ChipType pa, ChipType pb, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                        Side swapDirection) {
  return Mix(BombPair{pa, pb}, slot, slotFrom, targetId, subId, swapDirection);
}

BombMixEffect* BombMixEffect::Mix(const BombPair& pair, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                        Side /*swapDirection*/) {
  const auto row = data.find(pair);
  // Leaves before any cell is painted or paused, so a pair without a combination changes nothing
  // on the board.
  if (row == data.end() || slot == nullptr) return nullptr;
  Slot* cell = slot->slot.Get();
  Slot* cellFrom = slotFrom != nullptr ? slotFrom->slot.Get() : nullptr;
  // In a jelly level paint on either cell spreads to both. This comes before the effect starts
  // because StartRunning reads the paint from the piece's cell: a painted cell swapped onto a
  // plain one still gives a painting combination.
  if (MapData::main && MapData::main->target == GoalTarget::Jelly && cell != nullptr && cellFrom != nullptr &&
      (cell->IsPaintedJelly || cellFrom->IsPaintedJelly)) {
    cell->PaintJelly(true);
    cellFrom->PaintJelly(true);
  }
  engine::Entity* e = SpawnStringBlock::GetSpawnBlockObject(row->second);
  BombMixEffect* piece = e != nullptr ? e->GetComponent<BombMixEffect>() : nullptr;
  // A failed spawn ends here, before gravity is paused, since there would be no piece to resume
  // it.
  if (piece == nullptr) {
    if (e != nullptr) ReturnToOwnPool(*e);
    return nullptr;
  }
  piece->lockGravitySlot = cell;
  piece->lockGravitySlotFrom = cellFrom;
  if (cell != nullptr) cell->PauseGravity(0);
  if (cellFrom != nullptr) cellFrom->PauseGravity(0);

  e->GetTransform().SetParent(&slot->GetTransform(), false);
  slot->SetChip(piece);
  e->GetTransform().SetLocalPosition(engine::Vec3{0, 0, 0});
  piece->id = targetId;
  MatchAnalysisChanges::BumpChip(piece);
  piece->targetId = targetId;
  piece->subId = subId;
  // Started only once the holder, ids and locks are set, because the effect routines read them.
  piece->StartMixEffect();
  PlayCapSound(SFXIndex::Fusion);
  if (cellFrom != nullptr) cellFrom->PauseGravity(FROM_CELL_PAUSE);
  return piece;
}

void BombMixEffect::OnCreate() {
  Chip::OnCreate();
  destroingLock = true;
  destroyable = false;
}

void BombMixEffect::OnSpawn() {
  // A pooled piece comes back with the state of its last use, so the flags, ids and locks are set
  // anew. The old slot references are dropped without resuming gravity, as those cells may by now
  // be held by another piece.
  Chip::OnSpawn();
  destroingLock = true;
  // A piece never falls and never matches, whatever colour it carries.
  canMove = false;
  MatchAnalysisChanges::BumpChip(this);
  destroyable = false;
  removed_ = false;
  targetId = -1;
  subId = -1;
  lockGravitySlot.Reset();
  lockGravitySlotFrom.Reset();
}

void BombMixEffect::ReleaseLockSlots() {
  // Each reference is cleared after its resume, so a second call does nothing.
  if (Slot* s = lockGravitySlot.Get()) s->ResumeGravity();
  if (Slot* s = lockGravitySlotFrom.Get()) s->ResumeGravity();
  lockGravitySlot.Reset();
  lockGravitySlotFrom.Reset();
}

engine::Routine BombMixEffect::DestroyChipFunction(bool /*isCombine*/) {
  while (destroingLock) co_await engine::NextFrame{};
  // Only one removal takes effect, however many were started.
  if (removed_) co_return;
  // Set before the locks are released, so other routines that were waiting on destroingLock stop
  // at the check above.
  removed_ = true;
  ReleaseLockSlots();
  ReturnDestroyedChip();
}

// Removal without the wait and without ReleaseLockSlots: a caller has to settle the gravity locks
// itself first, as HVBombMixEffect does. Clearing destroingLock lets a waiting DestroyChipFunction
// wake, find removed_ set and end.
void BombMixEffect::ReturnToBlocks() {
  if (removed_) return;
  removed_ = true;
  destroingLock = false;
  ReturnDestroyedChip();
}

// Passes without losing a frame when the holder is already set. Callers await it before
// StartRunning, which would otherwise have no cell to read.
engine::Routine BombMixEffect::WaitForHolder() {
  while (parentSlot.Get() == nullptr) co_await engine::NextFrame{};
  GetTransform().SetPosition(parentSlot.Get()->GetTransform().Position());
}

BombMixEffect::Cell BombMixEffect::TakePosition() {
  Cell cell;
  SlotForChip* holder = parentSlot.Get();
  // Without a holder, or with a holder that has no slot, the cell keeps its default values.
  if (holder == nullptr) return cell;
  GetTransform().SetPosition(holder->GetTransform().Position());
  if (Slot* s = holder->slot.Get()) {
    cell.x = s->x;
    cell.y = s->y;
    cell.isPaintJelly = s->IsPaintedJelly;
  }
  return cell;
}

BombMixEffect::Cell BombMixEffect::StartRunning() {
  // Returned by value, so the effect can go on using the position and paint after its hits have
  // changed the board.
  const Cell cell = TakePosition();
  IsMatching(true);
  if (GameMain* gm = GameMain::main.Get()) gm->EventCounter();
  return cell;
}

bool BombMixEffect::Inside(int x, int y) {
  const BoardManager* board = BoardManager::main.Get();
  const MapBoardData* d = board != nullptr ? board->boardData : nullptr;
  // On a 9 × 9 board the valid range is 0 to 8 on both axes. With no board or no data nothing is
  // inside, which is why HitCell can use the board without a null check of its own.
  return d != nullptr && x >= 0 && x < d->width && y >= 0 && y < d->height;
}

bool BombMixEffect::HitCell(int x, int y, Side crushDir, bool isPaintJelly, int crushSubId) {
  if (!Inside(x, y)) return false;
  BoardManager::main.Get()->SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, id, crushDir,
                                      isPaintJelly, crushSubId, false);
  // True means only that the cell lies on the board, not that something was crushed; SweepLine
  // uses it to tell when a front has run off the edge.
  return true;
}

void BombMixEffect::CrushOwnCell(int x, int y, ScoreType scoreType) {
  if (BoardManager* board = BoardManager::main.Get()) {
    // Unlike HitCell, this passes no colour, side or paint, and the caller chooses the score type.
    board->SlotCrush(x, y, false, scoreType, false, 0, -1, Side::Null, false, -1, false);
  }
}

void BombMixEffect::Finish(const Cell& cell, ScoreType scoreType) {
  IsMatching(false);
  CrushOwnCell(cell.x, cell.y, scoreType);
  // Opened before the routine starts, so DestroyChipFunction passes its wait at once. If another
  // removal has already gone through, removed_ makes this one end without effect.
  destroingLock = false;
  StartRoutine(DestroyChipFunction(false));
}

}  // namespace game
