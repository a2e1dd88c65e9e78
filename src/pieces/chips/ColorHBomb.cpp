/*
 * Gives this line bomb its chip type, its creation effect and its sweep. ShowCreateEffect attaches
 * the effect, keeps it in makeEffect_ and bars moves while WaitCreateEffect runs the shared wait.
 * Whichever comes first, the end of that wait or OnDespawn, clears the reference.
 */
#include "pieces/chips/ColorHBomb.h"

#include "board/live/MatchAnalysisChanges.h"
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "pieces/chips/ChipEffects.h"
#include "pieces/common/SpawnStringBlock.h"

namespace game {

void ColorHBomb::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::HBomb;
  aniType = IdleAnimationType::ColorHVBomb;
}

void ColorHBomb::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> /*prop*/) {
  Utils::PlayChildrenParticleSystem(&GetEntity());
}

void ColorHBomb::OnClick() { Chip::OnClick(); }

void ColorHBomb::ShowCreateEffect() {
  Chip::ShowCreateEffect();
  engine::Entity* effect = SpawnStringBlock::GetSpawnBlockObjectHBombMake(id);
  AttachMakeEffect(*this, effect);
  if (effect != nullptr) Utils::EnableAllSpriteRenderer(effect);
  makeEffect_ = effect;
  canMove = false;
  MatchAnalysisChanges::BumpChip(this);
  StartRoutine(WaitCreateEffect(engine::Ref<engine::Entity>(effect)));
}

engine::Routine ColorHBomb::WaitCreateEffect(engine::Ref<engine::Entity> objEffect) {
  co_await WaitLineBombCreateEffect(engine::Ref<Chip>(this), objEffect);
  // From here on OnDespawn finds no effect to return.
  makeEffect_.Reset();
}

engine::Routine ColorHBomb::DestroyChipFunction(bool /*isCombine*/) {
  // The flag is false here, where ColorVBomb passes true for its column sweep.
  co_await LineBombSweep(engine::Ref<Chip>(this), false);
}

void ColorHBomb::OnDespawn() {
  // A bomb crushed during its make-effect must not take the effect into the pool with it.
  if (engine::Entity* effect = makeEffect_.Get()) ReturnEffectToPool(effect, PoolManager::PoolGameBlocks());
  // Cleared before the base despawn, so the chip keeps no link to an effect already returned.
  makeEffect_.Reset();
  Chip::OnDespawn();
}

}  // namespace game
