#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

namespace engine {

TweenManager::TweenManager() {
  // The runtime owns this service and clears its hooks before destroying it.
  if (Runtime* rt = Runtime::Installed()) rt->AddHook(Phase::Tweens, [this]() { Update(); });
}

TweenManager::~TweenManager() {
  // Runtime::Shutdown has cleared the hooks and torn the world down before services go; only
  // the tween state is freed here, without callbacks.
  for (auto& t : tweens_) t->KillSilently();
}

TweenManager& TweenManager::Get() { return Runtime::Current().Service<TweenManager>(); }

TweenManager* TweenManager::Find() {
  Runtime* rt = Runtime::Installed();
  return rt ? &rt->Service<TweenManager>() : nullptr;
}

void TweenManager::Add(std::shared_ptr<TweenCore> core) {
  if (core) tweens_.push_back(std::move(core));
}

void TweenManager::Update() {
  const TimeState& time = Time::State();
  const int frame = time.frameCount;
  ++updating_;
  // Tweens added by callbacks during this pass wait for the next frame. Raw pointers stay valid:
  // the vector only grows while the pass runs.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore* t = tweens_[i].get();
    if (t->Killed() || t->Nested()) {
      dirty_ = true;
      continue;
    }
    if (!t->TargetAlive()) {
      t->KillSilently();
      dirty_ = true;
      continue;
    }
    if (t->holdFrame == frame || !t->Playing() || t->IsComplete()) continue;
    t->Advance(t->unscaled ? time.unscaledDeltaUs : time.deltaUs);
    if (t->Killed()) dirty_ = true;
  }
  --updating_;
  if (dirty_ && updating_ == 0) Compact();
}

void TweenManager::Compact() {
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::shared_ptr<TweenCore>& t) { return t->Killed() || t->Nested(); }),
                tweens_.end());
  dirty_ = false;
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenCore>& t) {
    return !t->Killed() && !t->Nested();
  }));
}

template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
  // Matches are collected first: completing one runs callbacks that may add or kill tweens.
  std::vector<std::shared_ptr<TweenCore>> hits;
  for (const auto& t : tweens_) {
    if (!t->Killed() && !t->Nested() && pred(*t)) hits.push_back(t);
  }
  int killed = 0;
  for (auto& t : hits) {
    if (t->Killed()) continue;
    t->Kill(complete);
    if (t->Killed()) ++killed;
  }
  if (killed > 0) dirty_ = true;
  return killed;
}

int TweenManager::KillTarget(const Object& target, bool complete) {
  return KillWhere([&target](const TweenCore& t) { return t.MatchesTarget(target); }, complete);
}

int TweenManager::KillInTree(const Transform& root, bool complete) {
  return KillWhere(
      [&root](const TweenCore& t) {
        Object* o = t.TargetObject();
        if (auto* c = ObjectCast<Component>(o)) return c->GetTransform().IsChildOf(&root);
        if (auto* e = ObjectCast<Entity>(o)) return e->GetTransform().IsChildOf(&root);
        return false;
      },
      complete);
}

int TweenManager::KillId(std::string_view id, bool complete) {
  return KillWhere([id](const TweenCore& t) { return t.id == id; }, complete);
}

int TweenManager::KillEverything(bool complete) {
  return KillWhere([](const TweenCore&) { return true; }, complete);
}

bool TweenManager::IsTweening(const Object& target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&target](const std::shared_ptr<TweenCore>& t) {
    return !t->Killed() && !t->Nested() && !t->IsComplete() && t->MatchesTarget(target);
  });
}

}  // namespace engine
