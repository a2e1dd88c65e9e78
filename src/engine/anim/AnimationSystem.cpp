/*
 * Keeps the lists of running animators and clip players and steps them when the animation phase
 * hook calls Update. Animators add themselves on enable and leave on disable. Each pass hands an
 * item its scaled or unscaled delta and goes through references that turn null once their object
 * is gone, so a destroyed item is skipped and then dropped.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  for (const auto& r : list) {
    if (r.Get() == &item) return;
  }
  list.emplace_back(&item);
}

// Dead references go out in the same sweep; an item that is not listed changes nothing else.
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, const T& item) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Ref<T>& r) {
                              T* p = r.Get();
                              return !p || p == &item;
                            }),
             list.end());
}

// Runs over a snapshot: a handler may enable or disable others while the pass runs.
template <class T, class F>
void Advance(std::vector<Ref<T>>& list, F step) {
  // An item added during the pass is not in this copy and waits for the next pass.
  const auto snapshot = list;
  bool dead = false;
  for (const auto& r : snapshot) {
    T* item = r.Get();
    if (!item) {
      dead = true;
      continue;
    }
    // Checked at its turn, since an earlier step may have disabled this item after the copy was
    // taken.
    if (item->IsActiveAndEnabled()) step(*item);
  }
  if (dead) list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

}  // namespace

AnimationSystem::AnimationSystem() {
  // The runtime clears its hooks before it destroys its services.
  if (Runtime* rt = Runtime::Installed()) rt->AddHook(Phase::Animation, [this]() { Update(); });
}

AnimationSystem* AnimationSystem::Find() {
  Runtime* rt = Runtime::Installed();
  return rt ? &rt->Service<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Animator& a) { AddOnce(animators_, a); }
void AnimationSystem::Remove(const Animator& a) { RemoveItem(animators_, a); }
void AnimationSystem::Add(ClipPlayer& p) { AddOnce(players_, p); }
void AnimationSystem::Remove(const ClipPlayer& p) { RemoveItem(players_, p); }

void AnimationSystem::Update() {
  const TimeState& t = Time::State();
  Advance(animators_, [&](Animator& a) { a.Advance(a.updateUnscaled ? t.unscaledDeltaUs : t.deltaUs); });
  // This list is copied only after the animators have stepped, so a clip player added by one of
  // them still moves in this update.
  Advance(players_, [&](ClipPlayer& p) { p.Advance(p.updateUnscaled ? t.unscaledDeltaUs : t.deltaUs); });
}

}  // namespace engine
