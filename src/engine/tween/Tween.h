#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// A copyable handle to a tween run by the current Runtime's TweenManager; every copy names the
// same tween. Setters chain and belong right after creation. An empty handle ignores everything
// and reads as done, so awaiting it never hangs. A routine can `co_await tween;` and resumes in
// the routine phase after the tween completes or is killed.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  // Hands a new tween to the current Runtime's manager. `guard` is the object the tween writes
  // to: once it is destroyed or despawned the tween dies silently. For target constructors
  // (tw:: and modules adding their own).
  static Tween Launch(std::shared_ptr<TweenCore> core, const Object* guard = nullptr);

  // Waits this long before starting; start values are read when the delay is over.
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // The curve over its keys' time range replaces the ease; an empty curve restores Linear.
  Tween& SetEase(AnimationCurve curve);
  // count passes (-1: forever); PingPong runs every second pass backwards.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Runs on the unscaled delta: time scale 0 does not stop it.
  Tween& SetUnscaled(bool unscaled = true);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Rounds values in between to whole numbers; the ends land exactly.
  Tween& SetSnapping(bool snapping = true);
  // A finished tween stays (done, not killed) so that Restart() can replay it; kill it yourself.
  Tween& SetKeepAlive(bool keepAlive = true);
  Tween& SetId(std::string id);
  // What KillAll matches, if not the object written to; its death kills the tween as well.
  Tween& SetTarget(const Object* target);
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  // After each pass (loop), before OnComplete.
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  // When killed for any reason but a dead target or a failure: after OnComplete on completion.
  Tween& OnKill(std::function<void()> fn);

  // complete: jump to the end first, firing the callbacks on the way.
  void Kill(bool complete = false) const;
  // From the start, delay included, with the start values read the first time.
  void Restart() const;
  void Pause() const;
  void Play() const;
  // Jumps to the end (an endless tween: the end of its current pass), firing callbacks.
  void Complete() const;

  bool IsPlaying() const;
  // Not killed (a finished keep-alive tween is still active).
  bool IsActive() const;
  // Completed or killed.
  bool IsDone() const;
  bool IsComplete() const;
  // Seconds played, delay excluded; without loops, within the current pass.
  float Elapsed(bool includeLoops = true) const;
  // Infinity for endless loops when loops are included.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  const std::string& Id() const;

  bool Valid() const { return core_ != nullptr; }
  TweenCore* Core() const { return core_.get(); }
  const std::shared_ptr<TweenCore>& SharedCore() const { return core_; }

 protected:
  std::shared_ptr<TweenCore> core_;
};

}  // namespace engine
