/*
 * Forwards calls on a tween handle to the TweenCore it shares with its copies, so a change through
 * one copy shows in the others. Launch ties the core to its guard and hands it to the manager;
 * setters then store settings on it, and controls and queries act on the same core. Times are
 * seconds here and whole microseconds in the core. With no core, setters and controls do nothing
 * and queries return fixed defaults.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Tween Tween::Launch(std::shared_ptr<TweenCore> core, const Object* guard) {
  if (!core) return {};
  core->SetGuard(guard);
  if (TweenManager* m = TweenManager::Find()) {
    m->Add(core);
  } else {
    LogError("a tween was created with no Runtime running; it will never play");
    // Killed here, the tween reads as done at once, and an OnKill set on the handle afterwards
    // never fires.
    core->KillSilently();
  }
  return Tween(std::move(core));
}

Tween& Tween::SetDelay(float seconds) {
  if (core_) core_->SetDelay(SecondsToMicros(std::max(0.0f, seconds)));
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (core_) {
    core_->ease = ease;
    // A curve left in place would still override the new ease.
    core_->curve = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  if (core_) {
    core_->ease = Ease::Linear;
    core_->curve = curve.Empty() ? nullptr : std::make_shared<const AnimationCurve>(std::move(curve));
  }
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (core_) core_->SetLoops(count, type);
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (core_) core_->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (core_) core_->relative = relative;
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  if (core_) core_->snapping = snapping;
  return *this;
}

Tween& Tween::SetKeepAlive(bool keepAlive) {
  if (core_) core_->keepAlive = keepAlive;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (core_) core_->id = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (core_) core_->SetTarget(target);
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  // Replaces the earlier callback; handlers do not add up.
  if (core_) core_->onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (core_) core_->onStepComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  if (core_) core_->onKill = std::move(fn);
  return *this;
}

// Each control holds its own reference: a callback may drop the handle it was reached through.
void Tween::Kill(bool complete) const {
  // From inside the tween's own callbacks a plain kill acts at once, while a completing one waits
  // until the running step has settled.
  if (auto keep = core_) keep->Kill(complete);
}

void Tween::Restart() const {
  if (auto keep = core_) keep->Restart();
}

void Tween::Pause() const {
  // Needs no extra reference: SetPlaying runs no callbacks.
  if (core_) core_->SetPlaying(false);
}

void Tween::Play() const {
  if (core_) core_->SetPlaying(true);
}

void Tween::Complete() const {
  if (auto keep = core_) keep->Complete();
}

bool Tween::IsPlaying() const { return core_ && !core_->Killed() && !core_->IsComplete() && core_->Playing(); }
bool Tween::IsActive() const { return core_ && !core_->Killed(); }
bool Tween::IsDone() const { return !core_ || core_->Killed() || core_->IsComplete(); }
bool Tween::IsComplete() const { return core_ && core_->IsComplete(); }

float Tween::Elapsed(bool includeLoops) const {
  if (!core_) return 0.0f;
  // On a pass boundary the pass just finished counts: 2 s into a looping 1 s tween gives 1 without
  // loops, not 0.
  return MicrosToSeconds(includeLoops ? core_->PositionUs() : core_->LoopPositionUs());
}

float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0.0f;
  if (!includeLoops) return MicrosToSeconds(core_->durationUs);
  std::int64_t total = core_->TotalUs();
  // Three passes of 2 s give 6. A zero duration gives 0 even when endless, since TotalUs tests it
  // first.
  return total == TweenCore::INFINITE_US ? std::numeric_limits<float>::infinity() : MicrosToSeconds(total);
}

int Tween::CompletedLoops() const { return core_ ? core_->CompletedLoops() : 0; }

const std::string& Tween::Id() const {
  // Static, so the reference returned for an empty handle stays valid.
  static const std::string none;
  return core_ ? core_->id : none;
}

}  // namespace engine
