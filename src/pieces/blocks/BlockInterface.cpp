/*
 * Carries the life of a slot-bound block from its first pooled effect to its removal. A hit passes
 * the once-per-event gate in the derived class, which ends the block through CommonRemove or
 * through Crush and ReleaseSlot separately. Crush updates the board data, while ReleaseSlot
 * updates the live slot, so both are needed before a cell is really free.
 */
#include "pieces/blocks/BlockInterface.h"

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotGravity.h"
#include "board/model/MapBoardData.h"
#include "data/util/PoolManager.h"
#include "engine/render/SpriteRenderer.h"
#include "pieces/common/PieceSpawn.h"
#include "play/GameMain.h"

namespace game {

Slot* BlockInterface::GetSlot() const { return slot.Get(); }

int BlockInterface::CurrentEventCount() {
  GameMain* gm = GameMain::main.Get();
  return gm != nullptr ? gm->eventCount : 0;
}

// A block born at count 7 refuses hits while the count is 7; the first hit at 8 is accepted and
// stores 8, so a second one in that event is refused.
bool BlockInterface::AcceptHitOncePerEvent(std::int32_t& eventCountBorn) {
  const int now = CurrentEventCount();
  if (eventCountBorn == now) return false;
  eventCountBorn = now;
  return true;
}

// The flag is set even without a slot or a board; only the grid update depends on them.
void BlockInterface::Crush() {
  destroying = true;
  Slot* s = slot.Get();
  if (s == nullptr) return;
  BoardManager* board = BoardManager::main.Get();
  if (board != nullptr && board->boardData != nullptr) board->boardData->SetBlock(s->x, s->y, IBlockType::None);
}

engine::Entity* BlockInterface::GetCrushPoolObject() {
  if (PrefabCrushPoolObject.empty()) return nullptr;
  return SpawnPieceFromPool(engine::Pools::Get(CRUSH_POOL), PrefabCrushPoolObject);
}

void BlockInterface::DespawnCrushPoolObject(engine::Entity* despawnObj, float despawnTime) {
  if (despawnObj == nullptr || PrefabCrushPoolObject.empty()) return;
  engine::Pools::Get(CRUSH_POOL).Despawn(*despawnObj, despawnTime > 0.0f ? despawnTime : 0.0f);
}

// Undoes the destroying mark and any tint, so the next use of a pooled block starts fresh.
void BlockInterface::OnDespawn() {
  destroying = false;
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->color = engine::Color{1, 1, 1, 1};
}

void BlockInterface::OnCreate() {
  if (PrefabCrushPoolObject.empty()) return;
  // The pool keeps the crush effects of the whole level; later sub-boards find them there.
  BoardManager* board = BoardManager::main.Get();
  if (board != nullptr && board->CurrentMapIndex > 0) return;
  engine::Pool& pool = engine::Pools::Get(CRUSH_POOL);
  // Spawning and despawning at once leaves a copy waiting in the pool.
  if (engine::Entity* copy = SpawnPieceFromPool(pool, PrefabCrushPoolObject)) pool.Despawn(*copy);
}

void BlockInterface::ReleaseSlot() {
  Slot* s = slot.Get();
  if (s == nullptr) return;
  s->gravity = true;
  MatchAnalysisChanges::Bump();
  // Another block may already stand here, and it must not be taken off.
  if (s->block.SameTarget(this)) s->SetBlock(nullptr);
  SlotGravity::Reshading();
}

void BlockInterface::CommonRemove(float destroyDelay) {
  Crush();
  ReleaseSlot();
  ReturnToOwnPool(GetEntity(), destroyDelay);
}

// The shared aniCount spreads triggers out: one block with numOfAni 3, starting from 0, waits 1, 2
// and 3 terms, so it triggers after 1, 3 and 6. The block can vanish during a wait, hence the Ref
// and the second check.
engine::Routine BlockInterface::CountedIdleRoutine(engine::Ref<BlockInterface> block,
                                                   std::shared_ptr<AnimationProperty> prop) {
  for (int i = 0; i < prop->numOfAni; ++i) {
    BlockInterface* b = block.Get();
    if (b == nullptr || b->animator.Get() == nullptr) co_return;
    prop->aniCount += 1;
    co_await engine::Seconds{AnimationController::AnimationTerm * static_cast<float>(prop->aniCount)};
    b = block.Get();
    if (b == nullptr || b->animator.Get() == nullptr) co_return;
    b->animator.Get()->SetTrigger(AnimationController::IdleAnimationName);
  }
}

void BlockInterface::PlayCountedIdleAnimation(std::shared_ptr<AnimationProperty> prop) {
  if (prop == nullptr) return;
  if (prop->numOfAniObj == -1) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(AnimationController::IdleAnimationName);
    return;
  }
  StartRoutine(CountedIdleRoutine(engine::Ref<BlockInterface>(this), std::move(prop)));
}

}  // namespace game
