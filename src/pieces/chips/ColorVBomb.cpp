/*
 * Gives the column bomb its chip type, its creation effect and its sweep. ShowCreateEffect starts
 * the effect and a routine that waits for it, with canMove off from the start. makeEffect_ is set
 * just for that span, which lets OnDespawn tell whether an effect still has to go back to the
 * pool.
 */
#include "pieces/chips/ColorVBomb.h"

#include "board/live/MatchAnalysisChanges.h"
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "pieces/chips/ChipEffects.h"
#include "pieces/common/SpawnStringBlock.h"

namespace game {

void ColorVBomb::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::VBomb;
  aniType = IdleAnimationType::ColorHVBomb;
}

void ColorVBomb::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> /*prop*/) {
  Utils::PlayChildrenParticleSystem(&GetEntity());
}

void ColorVBomb::OnClick() { Chip::OnClick(); }

void ColorVBomb::ShowCreateEffect() {
  Chip::ShowCreateEffect();
  engine::Entity* effect = SpawnStringBlock::GetSpawnBlockObjectVBombMake(id);
  AttachMakeEffect(*this, effect);
  if (effect != nullptr) Utils::EnableAllSpriteRenderer(effect);
  // Stored before the routine starts, because the routine ends by clearing it.
  makeEffect_ = effect;
  canMove = false;
  MatchAnalysisChanges::BumpChip(this);
  StartRoutine(WaitCreateEffect(engine::Ref<engine::Entity>(effect)));
}

engine::Routine ColorVBomb::WaitCreateEffect(engine::Ref<engine::Entity> objEffect) {
  co_await WaitLineBombCreateEffect(engine::Ref<Chip>(this), objEffect);
  makeEffect_.Reset();
}

engine::Routine ColorVBomb::DestroyChipFunction(bool /*isCombine*/) {
  // True selects the column; ColorHBomb calls the same routine with false.
  co_await LineBombSweep(engine::Ref<Chip>(this), true);
}

void ColorVBomb::OnDespawn() {
  // A bomb crushed during its make-effect must not take the effect into the pool with it.
  if (engine::Entity* effect = makeEffect_.Get()) ReturnEffectToPool(effect, PoolManager::PoolGameBlocks());
  makeEffect_.Reset();
  Chip::OnDespawn();
}

}  // namespace game
