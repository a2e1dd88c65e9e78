#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
  Restart,   // every pass runs start to end
  PingPong,  // every second pass runs backwards
};

class SequenceCore;

// The state behind a Tween handle, kept alive by the TweenManager (or by the sequence that owns
// it) and by every handle. Positions are whole microseconds of the frame clock, so a tween of
// n/fps seconds ends on exactly the n-th frame, like routine waits.
//
// A position p in [0, loops * duration] is split into a loop index and a time in that loop; the
// loop's direction turns it into the inner time that subclasses render. Moving from one position
// to another "sweeps" the loops in between so that loop rewinds, step callbacks and a sequence's
// callbacks happen once each and in order, however large the step.
class TweenCore {
 public:
  static constexpr std::int64_t INFINITE_US = std::numeric_limits<std::int64_t>::max();

  explicit TweenCore(std::int64_t durationUs);
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Settings, written through the Tween handle before the tween runs.
  std::int64_t durationUs = 0;
  Ease ease = DEFAULT_EASE;
  std::shared_ptr<const AnimationCurve> curve;
  bool unscaled = false;
  bool relative = false;
  bool keepAlive = false;
  bool snapping = false;
  std::string id;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  void SetDelay(std::int64_t us);
  std::int64_t DelayUs() const { return delayUs_; }
  void SetLoops(int count, LoopType type);
  int Loops() const { return loops_; }
  LoopType GetLoopType() const { return loopType_; }

  // The guard is the object whose members the tween writes (set by the target constructors); a
  // dead guard, or a dead entity of a guard component, kills the tween before anything is
  // written. The target is what KillAll matches; it is the guard unless set, and its death kills
  // the tween too.
  void SetGuard(const Object* guard);
  void SetTarget(const Object* target);
  // Asked of every tween every frame, so inline. The entity is checked as well because a despawn
  // may retire only the entity's handles.
  bool TargetAlive() const {
    if (hasGuard_ && !guard_.Get()) return false;
    if (hasGuardEntity_ && !guardEntity_.Get()) return false;
    if (hasTarget_ && !target_.Get()) return false;
    if (hasTargetEntity_ && !targetEntity_.Get()) return false;
    return true;
  }
  // The target (or its entity, when the target is a component) is `o`.
  bool MatchesTarget(const Object& o) const;
  // Null when no target was set or it is dead.
  Object* TargetObject() const;

  bool Killed() const { return killed_; }
  bool IsComplete() const { return complete_; }
  bool Started() const { return started_; }
  bool Playing() const { return playing_; }
  bool Nested() const { return parent_ != nullptr; }
  std::int64_t PositionUs() const { return posUs_; }
  std::int64_t LoopPositionUs() const;
  std::int64_t TotalUs() const;
  int CompletedLoops() const;
  std::string Describe() const;

  // Root control. A nested tween belongs to its sequence: these refuse it with a warning.
  // Callbacks that throw are logged and kill the tween; nothing propagates to the caller.
  void Advance(std::int64_t dtUs);
  void Kill(bool complete);
  void Complete();
  void Restart();
  void SetPlaying(bool playing);
  // Kills without any callback (dead target, failure, shutdown).
  void KillSilently();
  void Fail(const char* what);

  // The manager does not advance the tween in this frame (it was created or restarted during or
  // after the tween phase, so it first advances in the next frame).
  int holdFrame = -1;

 protected:
  friend class SequenceCore;

  // Called once, when the tween first reaches position 0 after its delay: read start values.
  virtual void Startup() {}
  // Renders inner time `to` in [0, duration], having come from inner time `from`. `forward` is the
  // direction when the two are equal (a zero-length tween). `inclusive` means the point `from`
  // was reached by a jump and its callbacks have not fired yet.
  virtual void Render(std::int64_t from, std::int64_t to, bool fire, bool inclusive, bool forward) = 0;
  // Silently shows inner time 0 or inner time `duration` (loop rewinds).
  virtual void RenderStart() = 0;
  virtual void RenderEnd() = 0;
  // Drops the callbacks once killed: a callback holding its own tween's handle would otherwise
  // keep the tween alive for ever.
  virtual void Release();

  // Eased fraction at an inner time, and at a plain fraction of the duration (every render of
  // every tween asks, so they are inline).
  float Fraction(std::int64_t inner) const {
    if (durationUs <= 0) return FractionAt(1.0f);
    return FractionAt(static_cast<float>(static_cast<double>(inner) / static_cast<double>(durationUs)));
  }
  float FractionAt(float t) const { return curve ? curve->EvaluateNormalized(t) : EaseValue(ease, t); }
  // Moves to a position (see the class comment), firing callbacks when `fire`.
  void GotoFull(std::int64_t to, bool fire, bool forward);
  // Silently back to position 0, showing the start.
  void Rewind();
  // Silently to the end of the last loop, showing it.
  void JumpToEnd();
  bool Halted() const;
  void Call(std::function<void()>& fn);
  TweenCore* Root();

  TweenCore* parent_ = nullptr;  // the owning sequence

 private:
  struct LoopPoint {
    std::int64_t loop;
    std::int64_t time;
  };
  // On a loop boundary, `endOfLoop` picks the end of the earlier loop over the start of the next.
  LoopPoint Split(std::int64_t pos, bool endOfLoop) const;
  std::int64_t Inner(std::int64_t loop, std::int64_t time) const;
  bool LoopForward(std::int64_t loop) const;
  void SweepForward(std::int64_t from, std::int64_t to, bool fire, int& steps);
  void SweepBackward(std::int64_t from, std::int64_t to, bool fire);
  void DoComplete();
  void DoRestart();
  void KillNow();
  void FinishRootStep();
  template <class F>
  void Guarded(F&& f);

  std::int64_t delayUs_ = 0;
  std::int64_t delayLeftUs_ = 0;
  std::int64_t posUs_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ref<Object> guard_, guardEntity_, target_, targetEntity_;
  bool hasGuard_ = false, hasGuardEntity_ = false, hasTarget_ = false, hasTargetEntity_ = false;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
  bool playing_ = true;
  // The current position was reached by a jump (creation, rewind): its callbacks are still due.
  bool jumped_ = true;
  int busy_ = 0;
  bool completeRequested_ = false, restartRequested_ = false, killRequested_ = false;
};

// How the generic tween interpolates a type. Give another type its own TweenTraits<T> to tween
// it through tw::Property.
template <class T>
struct TweenTraits;

template <>
struct TweenTraits<float> {
  static float Lerp(float a, float b, float f) { return a + (b - a) * f; }
  static float Add(float a, float b) { return a + b; }
  static float Snap(float v) { return std::round(v); }
};
template <>
struct TweenTraits<double> {
  static double Lerp(double a, double b, float f) { return a + (b - a) * static_cast<double>(f); }
  static double Add(double a, double b) { return a + b; }
  static double Snap(double v) { return std::round(v); }
};
template <>
struct TweenTraits<int> {
  static int Lerp(int a, int b, float f) {
    return static_cast<int>(std::llround(a + (static_cast<double>(b) - a) * static_cast<double>(f)));
  }
  static int Add(int a, int b) { return a + b; }
  static int Snap(int v) { return v; }
};
template <>
struct TweenTraits<std::int64_t> {
  static std::int64_t Lerp(std::int64_t a, std::int64_t b, float f) {
    auto da = static_cast<double>(a);
    return static_cast<std::int64_t>(std::llround(da + (static_cast<double>(b) - da) * static_cast<double>(f)));
  }
  static std::int64_t Add(std::int64_t a, std::int64_t b) { return a + b; }
  static std::int64_t Snap(std::int64_t v) { return v; }
};
template <>
struct TweenTraits<Vec2> {
  static Vec2 Lerp(Vec2 a, Vec2 b, float f) { return Vec2::Lerp(a, b, f); }
  static Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
  static Vec2 Snap(Vec2 v) { return {std::round(v.x), std::round(v.y)}; }
};
template <>
struct TweenTraits<Vec3> {
  static Vec3 Lerp(Vec3 a, Vec3 b, float f) { return Vec3::Lerp(a, b, f); }
  static Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
  static Vec3 Snap(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
};
template <>
struct TweenTraits<Color> {
  static Color Lerp(Color a, Color b, float f) { return Color::Lerp(a, b, f); }
  static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static Color Snap(Color v) { return v; }
};

template <class T>
concept Tweenable = requires(T a, T b, float f) {
  { TweenTraits<T>::Lerp(a, b, f) } -> std::same_as<T>;
  { TweenTraits<T>::Add(a, b) } -> std::same_as<T>;
  { TweenTraits<T>::Snap(a) } -> std::same_as<T>;
};

// A tween that writes one value per frame.
class Tweener : public TweenCore {
 public:
  using TweenCore::TweenCore;

 protected:
  // `fraction` is the eased fraction: exactly 0 at the start and 1 at the end (a curve may differ).
  virtual void Apply(float fraction) = 0;
  void Render(std::int64_t from, std::int64_t to, bool fire, bool inclusive, bool forward) override;
  void RenderStart() override;
  void RenderEnd() override;
};

// Reads and writes the tweened value through functions.
template <class T>
struct FunctionAccess {
  std::function<T()> get;
  std::function<void(T)> set;
  T Get() const { return get ? get() : T{}; }
  void Set(T v) const {
    if (set) set(v);
  }
};

// From a start value to an end value through an accessor (an object with T Get() and Set(T)).
template <Tweenable T, class Access>
class ValueTweener final : public Tweener {
 public:
  using Traits = TweenTraits<T>;
  ValueTweener(Access a, T end, std::int64_t us) : Tweener(us), access(std::move(a)), endParam(end) {}

  Access access;
  T endParam;
  T startValue{};
  T endValue{};
  // The start is given (Value, ScaleFrom) instead of read when the tween begins.
  bool fixedStart = false;

 protected:
  void Startup() override {
    if (!fixedStart) startValue = access.Get();
    endValue = relative && !fixedStart ? Traits::Add(startValue, endParam) : endParam;
  }
  void Apply(float f) override {
    // The ends are written as given, not as a lerp that may miss them by an ulp.
    if (f == 1.0f) access.Set(endValue);
    else if (f == 0.0f) access.Set(startValue);
    else if (snapping) access.Set(Traits::Snap(Traits::Lerp(startValue, endValue, f)));
    else access.Set(Traits::Lerp(startValue, endValue, f));
  }
};

}  // namespace engine
