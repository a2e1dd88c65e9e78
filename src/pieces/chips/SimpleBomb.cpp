#include "pieces/chips/SimpleBomb.h"

#include <cstdlib>

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/model/MapBoardData.h"
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "engine/time/Random.h"
#include "pieces/chips/ChipEffects.h"
#include "pieces/common/SpawnStringBlock.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/ScoreManager.h"

namespace game {

namespace {

constexpr float MAKE_EFFECT_TIME = 0.5f;
constexpr float CRUSH_EFFECT_TIME = 1.0f;

// The diamond, arm by arm: the cells of one straight arm share the jelly flag, so paint found on
// the inner cell carries to the outer one.
struct Offset {
  int dx;
  int dy;
};
struct Arm {
  Offset cells[2];
  int count;
};
constexpr Arm DIAMOND[] = {
    {{{0, 0}}, 1},           {{{1, 0}, {2, 0}}, 2}, {{{-1, 0}, {-2, 0}}, 2}, {{{0, 1}, {0, 2}}, 2},
    {{{0, -1}, {0, -2}}, 2}, {{{1, 1}}, 1},         {{{1, -1}}, 1},          {{{-1, 1}}, 1},
    {{{-1, -1}}, 1},
};

}  // namespace

void SimpleBomb::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::SimpleBomb;
  aniType = IdleAnimationType::SimpleBomb;
}

void SimpleBomb::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> /*prop*/) {
  Utils::PlayChildrenParticleSystem(&GetEntity());
}

void SimpleBomb::ShowCreateEffect() {
  Chip::ShowCreateEffect();
  engine::Entity* effect = SpawnStringBlock::GetSpawnBlockObjectBombMake(id);
  AttachMakeEffect(*this, effect);
  makeEffect_ = effect;
  canMove = false;
  MatchAnalysisChanges::BumpChip(this);
  StartRoutine(WaitCreateEffect(engine::Ref<engine::Entity>(effect)));
}

engine::Routine SimpleBomb::WaitCreateEffect(engine::Ref<engine::Entity> objEffect) {
  // The bomb may fall while its make-effect plays.
  canMove = true;
  MatchAnalysisChanges::BumpChip(this);
  co_await engine::Seconds{MAKE_EFFECT_TIME};
  ReturnEffectToPool(objEffect.Get(), PoolManager::PoolGameBlocks());
  makeEffect_.Reset();
  Utils::EnableAllSpriteRenderer(&GetEntity());
}

engine::Routine SimpleBomb::DestroyChipFunction(bool /*isCombine*/) {
  canMove = false;
  MatchAnalysisChanges::BumpChip(this);
  IsMatching(true);
  Slot* slot = GetSlot();
  const int sx = slot != nullptr ? slot->x : 0;
  const int sy = slot != nullptr ? slot->y : 0;
  const bool onBoard = slot != nullptr;
  isPaintJelly = isPaintJellyRoot = slot != nullptr && slot->IsPaintedJelly;
  ParentRemoveFromBoard();
  co_await engine::NextFrame{};

  PlayCapSound(SFXIndex::SimpleBombRemove);
  Utils::DisableAllSpriteRenderer(&GetEntity());
  if (id != -1) {
    ShowCrushEffect(SpawnStringEffect::GetSpawnEffectObjectSimpleBombCrush(id), GetTransform().Position(),
                    CRUSH_EFFECT_TIME);
  }
  ParentRemoveFromBoard();
  IsMatching(false);
  // Back to the pool now: the crushes below need nothing of the chip but its colour, and the
  // despawn itself waits for the frame's end.
  engine::Pool& blocks = PoolManager::PoolGameBlocks();
  if (blocks.Owns(GetEntity())) blocks.Despawn(GetEntity());
  if (!onBoard) co_return;

  for (const Arm& arm : DIAMOND) {
    isPaintJelly = isPaintJellyRoot;
    for (int i = 0; i < arm.count; ++i) {
      const Offset o = arm.cells[i];
      SlotCrush(sx + o.dx, sy + o.dy, o.dx, o.dy);
    }
  }
  // The bomb's own cell once more, without its chip: its blocks and slot layers.
  if (BoardManager* board = BoardManager::main.Get()) {
    board->SlotCrush(sx, sy, false, ScoreType::ChipCrushByItemBlock, false, 0, -1, Side::Null, false, -1, false);
  }
}

void SimpleBomb::SlotCrush(int x, int y, int dx, int dy) {
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr) return;
  Slot* slot = board->GetSlot(x, y);
  if (slot != nullptr && slot->IsPaintedJelly) isPaintJelly = true;
  const MapBoardData* data = board->boardData;
  if (data == nullptr || x < 0 || x >= data->width || y < 0 || y >= data->height) return;
  board->SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, id, FindRollingDirection(dx, dy),
                   isPaintJelly, -1, false);
}

Side SimpleBomb::FindRollingDirection(int dx, int dy) {
  const Side xSide = dx > 0 ? Side::Right : (dx < 0 ? Side::Left : Side::Null);
  const Side ySide = dy > 0 ? Side::Top : (dy < 0 ? Side::Bottom : Side::Null);
  const int ax = std::abs(dx);
  const int ay = std::abs(dy);
  if (ax == ay) return engine::Random::Engine().Range(0, 2) == 0 ? xSide : ySide;
  return ax < ay ? ySide : xSide;
}

void SimpleBomb::OnDespawn() {
  // A bomb crushed during its make-effect must not take the effect into the pool with it.
  if (engine::Entity* effect = makeEffect_.Get()) ReturnEffectToPool(effect, PoolManager::PoolGameBlocks());
  makeEffect_.Reset();
  Chip::OnDespawn();
}

}  // namespace game
