/*
 * Runs the 2x2 combinations as flights: the piece gives up its cell, sends flyers through
 * Chip2x2::HoveringChip and stays alive without a holder until they report back. Launch is the
 * common first step, so StartMixEffect or its routine calls it before any flyer starts. In the
 * line-bomb and bomb pieces the arrival callback starts onCompleteHovering, which crushes around
 * the landing cell and then hands the piece back with ReturnToBlocks. The painted-jelly flag of
 * the launch cell travels in the callback. Callbacks hold a Ref to the piece and do nothing if it
 * is gone.
 */
#include "pieces/combinations/Chip2x2MixEffects.h"

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/MapBoardData.h"
#include "pieces/chips/Chip2x2.h"
#include "pieces/chips/ChipEffects.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr float LAUNCH_INTERVAL = 0.1f;

void CountEvent() {
  if (GameMain* gm = GameMain::main.Get()) gm->EventCounter();
}

}  // namespace

// The slot and its jelly flag are read before the piece leaves the board, because afterwards the
// piece no longer stands in that cell. Returns null, with the flag false, when the piece had no
// slot.
Slot* Chip2x2MixBase::Launch(bool* isPaintJelly) {
  Slot* from = GetSlot();
  if (isPaintJelly != nullptr) *isPaintJelly = from != nullptr && from->IsPaintedJelly;
  ParentRemoveFromBoard();
  // Both combination cells refill while the flyers are in the air.
  ReleaseLockSlots();
  return from;
}

void Chip2x2Chip2x2MixEffect::StartMixEffect() { StartRoutine(MixEffect()); }

engine::Routine Chip2x2Chip2x2MixEffect::MixEffect() {
  const engine::Ref<Slot> from = Launch(nullptr);
  // Set to the full count before the first launch: if flyer one lands while the others still wait,
  // the count is 2, not 0, and the piece stays.
  hoveringCount_ = 3;
  const engine::Ref<Chip2x2Chip2x2MixEffect> self(this);
  for (int i = 0; i < 3; ++i) {
    if (i > 0) co_await engine::Seconds{LAUNCH_INTERVAL};
    const bool flies = Chip2x2::HoveringChip(from.Get(), id, Powerup::None, [self](Slot*) {
      if (Chip2x2Chip2x2MixEffect* p = self.Get()) --p->hoveringCount_;
    }, nullptr);
    // A flyer that did not start will not land, so it is counted off here; otherwise the wait
    // below would never end.
    if (!flies) --hoveringCount_;
  }
  while (hoveringCount_ > 0) co_await engine::NextFrame{};
  destroingLock = false;
  StartRoutine(DestroyChipFunction(false));
}

void Chip2x2HVBombMixEffect::StartMixEffect() {
  bool isPaintJelly = false;
  Slot* from = Launch(&isPaintJelly);
  const engine::Ref<Chip2x2HVBombMixEffect> self(this);
  const bool flies = Chip2x2::HoveringChip(from, id, powerUp, [self, isPaintJelly](Slot* target) {
    if (Chip2x2HVBombMixEffect* p = self.Get()) p->StartRoutine(p->onCompleteHovering(target, isPaintJelly));
  }, nullptr);
  // Without a flyer no arrival will end the piece, so it is handed back at once.
  if (!flies) ReturnToBlocks();
}

engine::Routine Chip2x2HVBombMixEffect::onCompleteHovering(engine::Ref<Slot> targetSlot, bool isPaintJelly) {
  Slot* target = targetSlot.Get();
  if (target == nullptr) {
    ReturnToBlocks();
    co_return;
  }
  // Only the coordinates are used after the waits below, since the slot may be gone by then.
  const int sx = target->x;
  const int sy = target->y;
  CountEvent();
  if (id != -1) {
    engine::Entity* e = powerUp == Powerup::ColorHBomb ? SpawnStringEffect::GetSpawnEffectObjectHBombCrush(id)
                                                      : SpawnStringEffect::GetSpawnEffectObjectVBombCrush(id);
    ShowCrushEffect(e, target->GetTransform().Position(), 1.5f);
  }
  PlayCapSound(SFXIndex::HVBombMix);
  co_await engine::Seconds{0.15f};
  if (powerUp == Powerup::ColorVBomb || powerUp == Powerup::ColorHBomb) {
    co_await SweepLine(sx, sy, powerUp == Powerup::ColorVBomb, isPaintJelly);
  }
  co_await engine::Seconds{0.12f};
  CrushOwnCell(sx, sy, ScoreType::MixItem4x1to4x1);
  ReturnToBlocks();
}

void Chip2x2SimpleBombMixEffect::StartMixEffect() {
  bool isPaintJelly = false;
  Slot* from = Launch(&isPaintJelly);
  const engine::Ref<Chip2x2SimpleBombMixEffect> self(this);
  const bool flies = Chip2x2::HoveringChip(from, id, Powerup::SimpleBomb, [self, isPaintJelly](Slot* target) {
    if (Chip2x2SimpleBombMixEffect* p = self.Get()) p->StartRoutine(p->onCompleteHovering(target, isPaintJelly));
  }, nullptr);
  if (!flies) ReturnToBlocks();
}

engine::Routine Chip2x2SimpleBombMixEffect::onCompleteHovering(engine::Ref<Slot> targetSlot, bool isPaintJelly) {
  Slot* target = targetSlot.Get();
  if (target == nullptr) {
    ReturnToBlocks();
    co_return;
  }
  const int a = target->x;
  const int b = target->y;
  CountEvent();
  if (id != -1) {
    ShowCrushEffect(SpawnStringEffect::GetSpawnEffectObjectSimpleBombCrush(id), target->GetTransform().Position(),
                    1.5f);
  }
  PlayCapSound(SFXIndex::SimpleBombRemove);
  // The cells with |dx| + |dy| of at most 2: around (4, 4), cell (6, 4) or (5, 5) is hit, (6, 5)
  // is not. Offsets that fall off the board are dropped in SlotCrush.
  static constexpr int DIAMOND[13][2] = {{0, 0},  {1, 0},  {2, 0},  {-1, 0}, {-2, 0}, {0, 1},  {0, 2},
                                         {0, -1}, {0, -2}, {1, 1},  {1, -1}, {-1, 1}, {-1, -1}};
  for (const auto& o : DIAMOND) SlotCrush(a + o[0], b + o[1], isPaintJelly);
  CrushOwnCell(a, b, ScoreType::MixItem4x1to4x1);
  co_await engine::Seconds{0.8f};
  ReturnToBlocks();
}

void Chip2x2SimpleBombMixEffect::SlotCrush(int x, int y, bool isPaintJelly) {
  if (!Inside(x, y)) return;
  BoardManager* board = BoardManager::main.Get();
  const Slot* s = board->GetSlot(x, y);
  // Paint spreads from the launch cell, and a cell already painted passes it on for itself.
  const bool paint = isPaintJelly || (s != nullptr && s->IsPaintedJelly);
  board->SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, id, Side::Null, paint, -1, false);
}

}  // namespace game
