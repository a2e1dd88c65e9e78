/*
 * Gives the rainbow bomb its idle animation and the effect shown when it is made. ShowCreateEffect
 * attaches a pooled effect, holds the bomb still and hands over to WaitCreateEffect, which first
 * lets the bomb move and later returns the effect. Between the two, makeEffect_ remembers the
 * effect so that a despawn can return it.
 */
#include "pieces/chips/RainbowBomb.h"

#include "board/live/MatchAnalysisChanges.h"
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "pieces/chips/ChipEffects.h"
#include "pieces/common/AnimationController.h"
#include "pieces/common/SpawnStringBlock.h"
#include "play/GameMain.h"

namespace game {

void RainbowBomb::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::RainbowBomb;
  aniType = IdleAnimationType::Rainbow;
}

void RainbowBomb::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> prop) {
  // A null property counts as a single play with a time of 0, so StopAnimation is started without
  // a delay.
  const bool loop = prop != nullptr && prop->isLoop;
  if (engine::Animator* a = aniController.Get()) {
    a->SetTrigger(AnimationController::IdleAnimationName);
    if (!loop) StartRoutine(StopAnimation(prop != nullptr ? prop->time : 0.0f));
  }
  if (!loop) Utils::PlayChildrenParticleSystem(&GetEntity());
}

engine::Routine RainbowBomb::StopAnimation(float time) {
  co_await engine::Seconds{time};
  if (engine::Animator* a = aniController.Get()) a->SetTrigger(AnimationController::IdleStopAnimationName);
}

void RainbowBomb::ShowCreateEffect() {
  Chip::ShowCreateEffect();
  engine::Entity* effect = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowBombMake);
  AttachMakeEffect(*this, effect);
  makeEffect_ = effect;
  canMove = false;
  MatchAnalysisChanges::BumpChip(this);
  StartRoutine(WaitCreateEffect(engine::Ref<engine::Entity>(effect)));
}

engine::Routine RainbowBomb::WaitCreateEffect(engine::Ref<engine::Entity> objEffect) {
  co_await engine::Seconds{GameMain::BlockDropDelayTime};
  canMove = true;
  MatchAnalysisChanges::BumpChip(this);
  // The two waits add up to MAKE_EFFECT_TIME: a drop delay of 0.2, say, would leave 0.5 here.
  co_await engine::Seconds{MAKE_EFFECT_TIME - GameMain::BlockDropDelayTime};
  ReturnEffectToPool(objEffect.Get(), PoolManager::PoolGameBlocks());
  // Forgotten once returned, or OnDespawn would return the same effect a second time.
  makeEffect_.Reset();
  Utils::EnableAllSpriteRenderer(&GetEntity());
}

void RainbowBomb::OnDespawn() {
  // A bomb crushed during its make-effect must not take the effect into the pool with it.
  if (engine::Entity* effect = makeEffect_.Get()) ReturnEffectToPool(effect, PoolManager::PoolGameBlocks());
  makeEffect_.Reset();
  Chip::OnDespawn();
}

}  // namespace game
