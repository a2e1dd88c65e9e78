#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks played as one tween. The tweens put in belong to it: the
// manager no longer advances them, and their own delays shift them along the timeline. A nested
// tween reads its start values when the timeline first reaches it, so chained moves of one
// object follow on from each other. A nested tween whose target dies is skipped; the rest plays
// on. Loops (Restart or PingPong) replay the whole timeline, callbacks included. Its ease (Linear
// unless set) warps the timeline's time. A tween's place and length are taken when it is put in,
// so set it up (and fill a nested sequence) first; contents are fixed once the sequence starts.
class Sequence : public Tween {
 public:
  // An empty handle; use Create().
  Sequence() = default;
  static Sequence Create();

  // At the end of the timeline.
  Sequence& Then(Tween tween);
  // At the same time as the tween last put in by Then or At.
  Sequence& With(Tween tween);
  // At `time` seconds from the start.
  Sequence& At(float time, Tween tween);
  // Lengthens the timeline by an interval.
  Sequence& Wait(float seconds);
  // A callback at the current end of the timeline, or at `time`.
  Sequence& Call(std::function<void()> fn);
  Sequence& CallAt(float time, std::function<void()> fn);

  Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
  Sequence& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
  Sequence& SetEase(AnimationCurve curve) { return Chain(Tween::SetEase(std::move(curve))); }
  Sequence& SetLoops(int count, LoopType type = LoopType::Restart) { return Chain(Tween::SetLoops(count, type)); }
  Sequence& SetUnscaled(bool unscaled = true) { return Chain(Tween::SetUnscaled(unscaled)); }
  Sequence& SetKeepAlive(bool keepAlive = true) { return Chain(Tween::SetKeepAlive(keepAlive)); }
  Sequence& SetId(std::string id) { return Chain(Tween::SetId(std::move(id))); }
  Sequence& SetTarget(const Object* target) { return Chain(Tween::SetTarget(target)); }
  Sequence& OnStart(std::function<void()> fn) { return Chain(Tween::OnStart(std::move(fn))); }
  Sequence& OnUpdate(std::function<void()> fn) { return Chain(Tween::OnUpdate(std::move(fn))); }
  Sequence& OnStepComplete(std::function<void()> fn) { return Chain(Tween::OnStepComplete(std::move(fn))); }
  Sequence& OnComplete(std::function<void()> fn) { return Chain(Tween::OnComplete(std::move(fn))); }
  Sequence& OnKill(std::function<void()> fn) { return Chain(Tween::OnKill(std::move(fn))); }

 private:
  explicit Sequence(Tween t) : Tween(std::move(t)) {}
  Sequence& Chain(Tween&) { return *this; }
};

}  // namespace engine
