/*
 * Moves named clips along a play head in whole microseconds, firing the events each step crosses
 * and then posing the entity. Play and Stop only change the play states; events and pose follow
 * when Advance runs. Both raise an epoch counter, which Advance and FireEvents compare after
 * calling out, so a handler that switches clips ends the running step. Enabling the player
 * registers it with the AnimationSystem, disabling removes it.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"

namespace engine {

void ClipState::SetTime(float seconds) { timeUs_ = std::max<std::int64_t>(0, SecondsToMicros(seconds)); }

// The play head is not wrapped, so a looping 2 s clip that has run 5 s gives 2.5. A clip without
// length gives 0 instead of dividing by zero.
float ClipState::NormalizedTime() const {
  std::int64_t len = clip_->LengthMicros();
  return len > 0 ? static_cast<float>(static_cast<double>(timeUs_) / static_cast<double>(len)) : 0.0f;
}

void ClipState::SetNormalizedTime(float normalized) {
  timeUs_ = std::max<std::int64_t>(
      0, std::llround(static_cast<double>(normalized) * static_cast<double>(clip_->LengthMicros())));
}

void ClipPlayer::AddClip(ClipRef c, std::string name) {
  if (!c) return;
  if (name.empty()) name = c->name;
  for (auto& s : states_) {
    if (s->name_ == name) {
      // Replaced in place: pointers from State() stay valid, and the play head, speed and enabled
      // flag carry over to the new clip.
      s->clip_ = std::move(c);
      s->wrapMode = s->clip_->wrapMode;
      return;
    }
  }
  auto s = std::make_unique<ClipState>();
  s->name_ = std::move(name);
  // Read before the move on the next line empties `c`.
  s->wrapMode = c->wrapMode;
  s->clip_ = std::move(c);
  states_.push_back(std::move(s));
}

ClipState* ClipPlayer::State(std::string_view name) {
  for (auto& s : states_) {
    if (s->name_ == name) return s.get();
  }
  return nullptr;
}

const ClipState* ClipPlayer::State(std::string_view name) const {
  for (const auto& s : states_) {
    if (s->name_ == name) return s.get();
  }
  return nullptr;
}

bool ClipPlayer::Play(std::string_view name) {
  if (name.empty()) {
    if (!clip) return false;
    if (!State(clip->name)) AddClip(clip);
    name = clip->name;
  }
  ClipState* target = State(name);
  if (!target) {
    LogWarning("ClipPlayer on " + GetTransform().Path() + ": no clip '" + std::string(name) + "'");
    return false;
  }
  // Reached only once the target is known, so an unknown name leaves the current clip playing.
  ++epoch_;
  for (auto& s : states_) {
    if (s.get() == target || !s->enabled) continue;
    s->enabled = false;
    s->weight = 0;
    s->timeUs_ = 0;
  }
  if (!target->enabled) {
    target->enabled = true;
    target->weight = 1;
    target->timeUs_ = 0;
    // Makes the first Advance include the span's start; without it, events at time 0 would be
    // skipped.
    target->entering_ = true;
  }
  return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float /*fadeLength*/) { return Play(name); }

void ClipPlayer::Stop() {
  ++epoch_;
  for (auto& s : states_) {
    s->enabled = false;
    s->weight = 0;
    s->timeUs_ = 0;
  }
}

void ClipPlayer::Stop(std::string_view name) {
  if (ClipState* s = State(name)) {
    ++epoch_;
    s->enabled = false;
    s->weight = 0;
    s->timeUs_ = 0;
  }
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  for (const auto& s : states_) {
    if (s->enabled && (name.empty() || s->name_ == name)) return true;
  }
  return false;
}

void ClipPlayer::Sample() {
  for (size_t i = 0; i < states_.size(); ++i) {
    ClipState& s = *states_[i];
    if (s.enabled) s.clip_->Sample(GetEntity(), s.clip_->LocalTime(s.timeUs_, s.wrapMode));
  }
}

// Returns false when the caller must stop, because a handler destroyed or disabled the player or
// called Play or Stop. `self` is tested first, as the other checks read members.
bool ClipPlayer::FireEvents(ClipState& s, std::int64_t fromUs, std::int64_t toUs, bool includeFrom) {
  if (s.clip_->Events().empty()) return true;
  ClipRef held = s.clip_;  // a handler may replace the clip under this name
  const std::uint64_t epoch = epoch_;
  Ref<ClipPlayer> self(this);
  return held->ForEachEventBetween(fromUs, toUs, includeFrom, s.wrapMode, [&](const AnimationEvent& ev) {
    anim_detail::SendEvent(GetEntity(), ev, held->name);
    return self && epoch_ == epoch && IsActiveAndEnabled();
  });
}

void ClipPlayer::Advance(std::int64_t deltaUs) {
  Ref<ClipPlayer> self(this);
  const std::uint64_t epoch = epoch_;
  // Clips added by a handler during this step wait for the next one.
  const size_t count = states_.size();
  for (size_t i = 0; i < count; ++i) {
    ClipState& s = *states_[i];
    if (!s.enabled) continue;
    const std::int64_t from = s.timeUs_;
    const double step = static_cast<double>(deltaUs) * static_cast<double>(s.speed);
    // At speed 0.5 a step of 16667 us moves the head by 8334. A negative speed runs back to 0 and
    // stays there.
    s.timeUs_ = std::max<std::int64_t>(0, from + std::llround(step));
    const bool entering = std::exchange(s.entering_, false);
    // Events fire only on forward movement or on entry; the max keeps the span from running
    // backwards when a clip enters with a negative speed.
    if ((s.timeUs_ > from || entering) && !FireEvents(s, from, std::max(from, s.timeUs_), entering)) return;
    s.clip_->Sample(GetEntity(), s.clip_->LocalTime(s.timeUs_, s.wrapMode));
    // Checked before `s` is touched again, since the state dies with the player.
    if (!self || epoch_ != epoch || !IsActiveAndEnabled()) return;
    if (s.wrapMode == WrapMode::Once && s.timeUs_ >= s.clip_->LengthMicros()) {
      s.enabled = false;
      s.weight = 0;
      s.timeUs_ = 0;
    }
  }
}

void ClipPlayer::OnEnable() {
  if (AnimationSystem* sys = AnimationSystem::Find()) sys->Add(*this);
  autoPlayDue_ = false;
  if (!playAutomatically) return;
  if (!clip) {
    autoPlayDue_ = true;
    return;
  }
  // A pooled effect coming back must start over, not resume where it was put away.
  Stop();
  Play();
}

void ClipPlayer::OnStart() {
  // The exchange clears the flag even if nothing starts, and a clip already started by hand is
  // left alone.
  if (std::exchange(autoPlayDue_, false) && playAutomatically && clip && !IsPlaying()) Play();
}

void ClipPlayer::OnDisable() {
  if (AnimationSystem* sys = AnimationSystem::Find()) sys->Remove(*this);
}

}  // namespace engine
