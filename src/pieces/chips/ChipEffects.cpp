/*
 * Carries the effect handling shared by the special chips and the timed routines of the line
 * bombs. Effects are placed on a chip or at a position and later go back to their pool.
 * LineBombSweep hides the bomb, takes it off the board, crushes outward along both arms and
 * finally despawns it. Its waits let the board and the bomb change or vanish, so both are looked
 * up again after each one.
 */
#include "pieces/chips/ChipEffects.h"

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/model/MapBoardData.h"
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "engine/time/Random.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "play/ScoreManager.h"

namespace game {

namespace {

constexpr float LINE_BOMB_SHOW_DELAY = 0.3f;
constexpr float LINE_BOMB_CRUSH_EFFECT_TIME = 1.2f;
// A coloured bomb lets its crush effect open before the sweep starts.
constexpr float LINE_BOMB_EFFECT_LEAD = 0.2f;
// A row of 9 cells takes 8 steps, so its sweep lasts about 0.32 s.
constexpr float LINE_BOMB_STEP_TIME = 0.04f;

void CrushLineCell(BoardManager& board, int x, int y, int fromCrushId, Side crushDir, bool paint) {
  board.SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, fromCrushId, crushDir, paint, -1, false);
}

}  // namespace

void AttachMakeEffect(Chip& chip, engine::Entity* effect) {
  if (effect == nullptr) return;
  engine::Transform& t = effect->GetTransform();
  t.SetPosition(chip.GetTransform().Position());
  // Parenting comes before the scale, because the local scale is relative to the chip and must be
  // set once the chip is the parent.
  t.SetParent(&chip.GetTransform(), true);
  t.SetLocalScale(engine::Vec3{1, 1, 1});
}

void ReturnEffectToPool(engine::Entity* effect, engine::Pool& pool) {
  if (effect == nullptr) return;
  effect->GetTransform().SetParent(&pool.GetTransform(), true);
  // Both a chip's creation routine and its OnDespawn may hand in the same effect; the ownership
  // test makes the second call do no second despawn.
  if (pool.Owns(*effect)) pool.Despawn(*effect);
}

void ShowCrushEffect(engine::Entity* effect, engine::Vec3 position, float returnAfter) {
  if (effect == nullptr) return;
  effect->GetTransform().SetPosition(position);
  ReturnToOwnPool(*effect, returnAfter);
}

void PlayCapSound(SFXIndex index) {
  if (auto& play = PlayHooks::Get().playCap) play(index);
}

engine::Routine WaitLineBombCreateEffect(engine::Ref<Chip> chip, engine::Ref<engine::Entity> effect) {
  co_await engine::Seconds{GameMain::BlockDropDelayTime};
  // The bomb may have gone during the wait, so it is resolved from its Ref each time and not kept
  // across a co_await.
  if (Chip* c = chip.Get()) c->canMove = true;
  MatchAnalysisChanges::BumpChip(chip.Get());
  co_await engine::Seconds{LINE_BOMB_SHOW_DELAY};
  ReturnEffectToPool(effect.Get(), PoolManager::PoolGameBlocks());
  Chip* c = chip.Get();
  // A bomb crushed during the wait has had its sprites hidden by the sweep; showing them again
  // would bring it back into view.
  if (c != nullptr && !c->destroing) Utils::EnableAllSpriteRenderer(&c->GetEntity());
}

engine::Routine LineBombSweep(engine::Ref<Chip> bomb, bool vertical) {
  Chip* c = bomb.Get();
  if (c == nullptr) co_return;
  c->canMove = false;
  MatchAnalysisChanges::BumpChip(c);
  c->IsMatching(true);
  Slot* slot = c->GetSlot();
  BoardManager* board = BoardManager::main.Get();
  if (slot == nullptr || board == nullptr || board->boardData == nullptr) {
    // Nothing to sweep without a cell on a board; the bomb still leaves.
    c->IsMatching(false);
    ReturnToOwnPool(c->GetEntity());
    co_return;
  }
  // Cell, paint and colour are copied now, because the bomb leaves its slot before the sweep and
  // can no longer be asked for them.
  const int sx = slot->x;
  const int sy = slot->y;
  const bool paintRoot = slot->IsPaintedJelly;
  const int colour = c->id;

  PlayCapSound(engine::Random::Engine().Range(0, 2) == 0 ? SFXIndex::HVBombRemoveRand1of2
                                                         : SFXIndex::HVBombRemoveRand2of2);
  Utils::DisableAllSpriteRenderer(&c->GetEntity());
  // A bomb with id -1 has no coloured crush effect and so starts its sweep without the lead time.
  if (colour != -1) {
    ShowCrushEffect(vertical ? SpawnStringEffect::GetSpawnEffectObjectVBombCrush(colour)
                             : SpawnStringEffect::GetSpawnEffectObjectHBombCrush(colour),
                    c->GetTransform().Position(), LINE_BOMB_CRUSH_EFFECT_TIME);
    co_await engine::Seconds{LINE_BOMB_EFFECT_LEAD};
    c = bomb.Get();
    if (c == nullptr) co_return;
  }
  // Taken off before the first step, so the cell is open to falling chips while the arms are still
  // running.
  c->ParentRemoveFromBoard();

  board = BoardManager::main.Get();
  // A board that vanished during the lead gives length 0, which skips the loop and goes straight
  // to the clean-up.
  const int length = board != nullptr && board->boardData != nullptr
                         ? (vertical ? board->boardData->height : board->boardData->width)
                         : 0;
  const Side lowSide = vertical ? Side::Bottom : Side::Left;
  const Side highSide = vertical ? Side::Top : Side::Right;
  // Each arm keeps its own paint flag, so paint met on the left does not colour the right. Both
  // start painted if the bomb stood on paint.
  bool paintLow = paintRoot;
  bool paintHigh = paintRoot;
  // Always length - 1 steps, also when one arm has left the board: the sweep's length does not
  // depend on where the bomb stands.
  for (int i = 1; i < length; ++i) {
    board = BoardManager::main.Get();
    if (board == nullptr) break;
    const int low = (vertical ? sy : sx) - i;
    const int high = (vertical ? sy : sx) + i;
    Slot* lowSlot = vertical ? board->GetSlot(sx, low) : board->GetSlot(low, sy);
    Slot* highSlot = vertical ? board->GetSlot(sx, high) : board->GetSlot(high, sy);
    // Paint met on the way spreads to every later cell of that arm.
    if (lowSlot != nullptr && lowSlot->IsPaintedJelly) paintLow = true;
    if (highSlot != nullptr && highSlot->IsPaintedJelly) paintHigh = true;
    // In a row of 9 with the bomb at x = 2, the low arm crushes 1 and 0 and is then out of range,
    // while the high arm goes on from 3 to 8.
    if (low >= 0 && low < length) {
      CrushLineCell(*board, vertical ? sx : low, vertical ? low : sy, colour, lowSide, paintLow);
    }
    if (high >= 0 && high < length) {
      CrushLineCell(*board, vertical ? sx : high, vertical ? high : sy, colour, highSide, paintHigh);
    }
    co_await engine::Seconds{LINE_BOMB_STEP_TIME};
    // If the bomb is gone the routine ends at once, and the rest of the row is not crushed.
    if (bomb.Get() == nullptr) co_return;
  }

  c = bomb.Get();
  if (c == nullptr) co_return;
  c->IsMatching(false);
  // Blocks and layers of the bomb's own cell; a chip that fell in meanwhile stays.
  if (BoardManager* b = BoardManager::main.Get()) {
    b->SlotCrush(sx, sy, false, ScoreType::ChipCrushByItemBlock, false, 0, -1, Side::Null, false, -1, false);
  }
  engine::Pool& blocks = PoolManager::PoolGameBlocks();
  // Despawned only while the pool still counts it as spawned, since the crush above or other code
  // may already have returned it.
  if (blocks.Owns(c->GetEntity())) blocks.Despawn(c->GetEntity());
}

}  // namespace game
