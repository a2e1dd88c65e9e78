/*
 * Gives each board decoration its idle kind on creation and its own way of playing that idle:
 * child particles, restarted tweens or an animator trigger. The kind has to be set in OnCreate
 * because the base set-up, run on the first frame, reads it to decide whether to freeze the piece.
 * Most idles start at once; the figures under tiles can instead run a routine that spaces its
 * triggers through a counter in the shared AnimationProperty.
 */
#include "pieces/common/BoardDecorations.h"

#include <string>
#include <vector>

#include "data/util/Utils.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/FactorTweener.h"
#include "engine/tween/TweenPlayer.h"

namespace game {

namespace {

constexpr const char* ROTATION_STATE = "Rotation_90";

void SetIdleTrigger(const engine::Ref<engine::Animator>& animator) {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(AnimationController::IdleAnimationName);
}

}  // namespace

void RestartChildrenTweens(engine::Entity& root) {
  std::vector<engine::TweenPlayer*> players;
  // Inactive children are left out. Factor tweeners are rewound before they are enabled, so one
  // that has already run starts again from its beginning.
  root.CollectInChildren(players, false);
  for (engine::TweenPlayer* player : players) player->Play();
  std::vector<engine::FactorTweener*> tweeners;
  root.CollectInChildren(tweeners, false);
  for (engine::FactorTweener* tweener : tweeners) {
    tweener->ResetToBeginning();
    tweener->SetEnabled(true);
  }
}

void AnimationBoardLine::OnCreate() { aniType = IdleAnimationType::BoardLine; }
void AnimationBoardLine::PlayIdleAnimation(IdleAnimationType, std::shared_ptr<AnimationProperty>) {
  Utils::PlayChildrenParticleSystem(&GetEntity());
}

void AnimationBringdownEntry::OnCreate() { aniType = IdleAnimationType::BringdownEntryExit; }
void AnimationBringdownEntry::PlayIdleAnimation(IdleAnimationType, std::shared_ptr<AnimationProperty>) {
  RestartChildrenTweens(GetEntity());
}

void AnimationBringdownExit::OnCreate() { aniType = IdleAnimationType::BringdownEntryExit; }
void AnimationBringdownExit::PlayIdleAnimation(IdleAnimationType, std::shared_ptr<AnimationProperty>) {
  RestartChildrenTweens(GetEntity());
}

void AnimationGingermanUnderTile::OnCreate() { aniType = IdleAnimationType::GingermanUnderTile; }

void AnimationGingermanUnderTile::PlayIdleAnimation(IdleAnimationType, std::shared_ptr<AnimationProperty> prop) {
  if (!prop) return;
  // A numOfAniObj of -1 triggers this figure at once, without touching the shared count. With no
  // animator the call falls through to the routine, which ends immediately.
  if (prop->numOfAniObj == -1 && animator) {
    SetTriggerIdleAnimation();
    return;
  }
  StartRoutine(ProcessIdleAnimation(prop));
}

void AnimationGingermanUnderTile::SetTriggerIdleAnimation() {
  engine::Animator* a = animator.Get();
  if (a == nullptr) return;
  if (a->CurrentState(0) == ROTATION_STATE) return;
  a->SetTrigger(AnimationController::IdleAnimationName);
}

// Takes the pointer by value so the shared entry outlives each wait.
engine::Routine AnimationGingermanUnderTile::ProcessIdleAnimation(std::shared_ptr<AnimationProperty> prop) {
  if (!animator || !prop) co_return;
  for (int i = 0; i < prop->numOfAni; ++i) {
    // Each wait counts from this figure's previous trigger and grows with the shared count. With
    // the count at 0, two figures started in turn and numOfAni 2, the first waits 1 term and the
    // second 2; the first then takes count 3 and triggers again at 1 + 3 = 4 terms, the second
    // takes 4 and triggers at 6.
    prop->aniCount += 1;
    const float wait = AnimationController::AnimationTerm * static_cast<float>(prop->aniCount);
    co_await engine::Seconds{wait};
    SetTriggerIdleAnimation();
  }
}

void AnimationMilk::OnCreate() { aniType = IdleAnimationType::MIlk; }

void AnimationMilk::OnStart() {
  // The base takes the animator first. The pass below then stills the milk particles whatever the
  // base decided about the kind, inactive ones included.
  AnimationObject::OnStart();
  engine::Entity* holder = milk.Get();
  if (holder == nullptr) return;
  std::vector<engine::ParticleSystem*> systems;
  holder->CollectInChildren(systems, true);
  for (engine::ParticleSystem* system : systems) {
    system->main.playOnEnable = false;
    system->main.loop = false;
    system->Stop(false);
  }
}

void AnimationMilk::PlayIdleAnimation(IdleAnimationType, std::shared_ptr<AnimationProperty>) {
  Utils::PlayChildrenParticleSystem(&GetEntity());
}

void AnimationRailPortal::OnCreate() { aniType = IdleAnimationType::RailPortal; }
void AnimationRailPortal::PlayIdleAnimation(IdleAnimationType, std::shared_ptr<AnimationProperty>) {
  Utils::PlayChildrenParticleSystem(&GetEntity());
}

void AnimationLurivanExit::OnCreate() { aniType = IdleAnimationType::LurivanExit; }
void AnimationLurivanExit::PlayIdleAnimation(IdleAnimationType, std::shared_ptr<AnimationProperty>) {
  SetIdleTrigger(animator);
}

}  // namespace game
