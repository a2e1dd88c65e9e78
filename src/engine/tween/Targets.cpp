/*
 * Builds the ready-made tweens for transforms, colours and plain values. Simple properties pair a
 * small accessor with ValueTweener, while rotations, punches and shakes have tweener classes of
 * their own. Each factory converts seconds to microseconds, sets up the core and launches it
 * together with the object it belongs to. The tweeners hold bare pointers to their transforms and
 * do not keep them alive. The kill and query functions at the end go through the TweenManager and
 * do nothing when there is none.
 */
#include "engine/tween/Targets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/time/Random.h"
#include "engine/tween/TweenManager.h"

namespace engine::tw {

namespace {

// Negative durations count as zero.
std::int64_t Us(float seconds) { return SecondsToMicros(std::max(0.0f, seconds)); }

// The accessor shape that ValueTweener is given: Get reads the property and Set writes it. The
// structs below follow the same pattern for other properties.
struct PositionAccess {
  Transform* t;
  Vec3 Get() const { return t->Position(); }
  void Set(Vec3 v) const { t->SetPosition(v); }
};

struct LocalPositionAccess {
  Transform* t;
  Vec3 Get() const { return t->LocalPosition(); }
  void Set(Vec3 v) const { t->SetLocalPosition(v); }
};

// One axis of the position; the other axes are read back on each write, so two one-axis tweens
// of the same object can run together.
template <int AXIS, bool WORLD>
struct AxisAccess {
  Transform* t;
  Vec3 Read() const { return WORLD ? t->Position() : t->LocalPosition(); }
  // AXIS 0 is x and any other value is y; z cannot be chosen.
  float Get() const { return AXIS == 0 ? Read().x : Read().y; }
  void Set(float v) const {
    Vec3 p = Read();
    (AXIS == 0 ? p.x : p.y) = v;
    if (WORLD) t->SetPosition(p);
    else t->SetLocalPosition(p);
  }
};

struct LocalScaleAccess {
  Transform* t;
  Vec3 Get() const { return t->LocalScale(); }
  void Set(Vec3 v) const { t->SetLocalScale(v); }
};

struct SizeDeltaAccess {
  RectTransform* t;
  Vec2 Get() const { return t->SizeDelta(); }
  void Set(Vec2 v) const { t->SetSizeDelta(v); }
};

struct AnchoredPositionAccess {
  RectTransform* t;
  Vec2 Get() const { return t->AnchoredPosition(); }
  void Set(Vec2 v) const { t->SetAnchoredPosition(v); }
};

// T comes from the end value and A from the accessor, so the end must have the type that the
// accessor's Get and Set use. The guard is the object the tween is launched for.
template <class T, class A>
Tween LaunchValue(A access, T end, float duration, const Object* guard) {
  return Tween::Launch(std::make_shared<ValueTweener<T, A>>(std::move(access), end, Us(duration)), guard);
}

// Turns a transform in one of two ways: Additive multiplies a growing rotation onto the starting
// one, and the other modes interpolate Euler angles component by component.
class RotateTweener final : public Tweener {
 public:
  RotateTweener(Transform& t, Vec3 euler, std::int64_t us, RotateMode mode, bool local)
      : Tweener(us), t_(&t), param_(euler), mode_(mode), local_(local) {}

 protected:
  void Startup() override {
    // Additive works on the local rotation whether the tween was made by Rotate or LocalRotate,
    // and does not look at `relative`.
    if (mode_ == RotateMode::Additive) {
      startRotation_ = t_->LocalRotation();
      return;
    }
    // At a root the local angles are the world ones and keep values past 360 as set.
    useLocal_ = local_ || !t_->Parent();
    start_ = useLocal_ ? t_->LocalEuler() : t_->Euler();
    end_ = relative ? start_ + param_ : param_;
    // Moves the end to the equivalent angle nearest the start. From 350 to 10, a difference of 20
    // gives an end of 370, so the interpolation crosses 360 instead of running back through 180.
    if (mode_ == RotateMode::Shortest) {
      end_ = {start_.x + DeltaAngle(start_.x, end_.x), start_.y + DeltaAngle(start_.y, end_.y),
              start_.z + DeltaAngle(start_.z, end_.z)};
    }
  }

  void Apply(float f) override {
    if (mode_ == RotateMode::Additive) {
      // Worked out from the stored start each time, not from the last frame, so rounding does not
      // build up. With param_ at 90 degrees, f = 0.5 turns by 45.
      t_->SetLocalRotation(f == 0.0f ? startRotation_ : startRotation_ * Quat::Euler(param_ * f));
      return;
    }
    // Both ends are written as stored rather than through Lerp, so no rounding creeps into the
    // final angles.
    Vec3 v = f == 1.0f ? end_ : f == 0.0f ? start_ : Vec3::Lerp(start_, end_, f);
    if (useLocal_) t_->SetLocalEuler(v);
    else t_->SetEuler(v);
  }

 private:
  Transform* t_;
  Vec3 param_;
  RotateMode mode_;
  bool local_;
  // Chosen in Startup and kept from then on; a change of parent during the tween does not switch
  // the space.
  bool useLocal_ = true;
  Vec3 start_, end_;
  Quat startRotation_;
};

// Selects the property that a punch or shake moves, so one tweener class serves all three.
enum class Channel { LocalPosition, LocalScale, LocalEuler };

Vec3 Read(const Transform& t, Channel c) {
  switch (c) {
    case Channel::LocalPosition: return t.LocalPosition();
    case Channel::LocalScale: return t.LocalScale();
    case Channel::LocalEuler: return t.LocalEuler();
  }
  return {};
}

void Write(Transform& t, Channel c, Vec3 v) {
  switch (c) {
    case Channel::LocalPosition: t.SetLocalPosition(v); break;
    case Channel::LocalScale: t.SetLocalScale(v); break;
    case Channel::LocalEuler: t.SetLocalEuler(v); break;
  }
}

Vec3 Snap(Vec3 v) { return TweenTraits<Vec3>::Snap(v); }

// Whole swings (or kicks) over the duration at `perSecond`, at least `least`.
int CountOver(std::int64_t us, int perSecond, int least) {
  // 10 a second over 250000 microseconds is 2.5, rounded to 3. A zero duration gives 0, which is
  // raised to `least`.
  return std::max(least, static_cast<int>(std::lround(static_cast<double>(perSecond) * static_cast<double>(us) / 1e6)));
}

// An offset from the start value as a function of the fraction, zero at both ends, so the value
// returns exactly to the start.
class OffsetTweener : public Tweener {
 public:
  OffsetTweener(Transform& t, Channel channel, std::int64_t us) : Tweener(us), t_(&t), channel_(channel) {
    // The offset function already shapes the motion, so time runs evenly unless the caller sets
    // another ease.
    ease = Ease::Linear;
  }

 protected:
  // Apply asks for this only with f strictly between 0 and 1.
  virtual Vec3 Offset(float f) const = 0;
  // The start is read at startup, not at construction, so the offset is added to wherever the
  // object is by then.
  void Startup() override { start_ = Read(*t_, channel_); }
  void Apply(float f) override {
    // Writes the stored start itself, so the object comes back exactly even where Offset would
    // leave a small remainder, as a sine does.
    if (f <= 0.0f || f >= 1.0f) {
      Write(*t_, channel_, start_);
      return;
    }
    Vec3 o = Offset(f);
    // Only the offset is snapped; the start value is added as it is.
    Write(*t_, channel_, start_ + (snapping ? Snap(o) : o));
  }

 private:
  Transform* t_;
  Channel channel_;
  Vec3 start_;
};

// A sine swing along `amount` that dies away linearly. The count is of half swings, each one a
// push to one side and back to the start value.
class PunchTweener final : public OffsetTweener {
 public:
  PunchTweener(Transform& t, Channel channel, Vec3 amount, std::int64_t us, int oscillations, float elasticity)
      : OffsetTweener(t, channel, us),
        amount_(amount),
        halfSwings_(CountOver(us, std::max(1, oscillations), 1)),
        elasticity_(Clamp01(elasticity)) {}

 protected:
  Vec3 Offset(float f) const override {
    // With 5 half swings and elasticity 0.5, f = 0.1 gives w = 1 and an offset of 0.9 * amount; f
    // = 0.3 gives w = -1, halved, and so -0.35 * amount.
    float w = std::sin(PI * static_cast<float>(halfSwings_) * f);
    // Elasticity scales only the swings to the far side: 0 removes them and 1 leaves them at full
    // size.
    if (w < 0.0f) w *= elasticity_;
    return amount_ * ((1.0f - f) * w);
  }

 private:
  Vec3 amount_;
  int halfSwings_;
  float elasticity_;
};

// Moves through a list of random offsets prepared in the constructor. There is one kick fewer than
// there are segments, as the last segment leads back to the start; the minimum of two segments
// guarantees at least one kick.
class ShakeTweener final : public OffsetTweener {
 public:
  // The kicks are drawn now, so a seeded generator reproduces the shake whenever it starts. A
  // shake in the x-y plane turns each kick about 180 degrees from the last, give or take
  // `randomness`; a shake along z alone (an angle) alternates sides and shortens a kick by up to
  // randomness / 180 of its strength.
  ShakeTweener(Transform& t, Channel channel, Vec3 strength, std::int64_t us, int oscillations, float randomness,
               bool fadeOut)
      : OffsetTweener(t, channel, us), segments_(CountOver(us, std::max(1, oscillations), 2)) {
    Random& rng = Random::Engine();
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    // Any x or y strength selects the planar shake, which leaves z at 0. Otherwise only z moves.
    const bool planar = strength.x != 0.0f || strength.y != 0.0f;
    // The angle and the side are both drawn whichever kind of shake follows. Adding, removing or
    // reordering draws changes what a given seed produces.
    float angle = rng.Range(0.0f, 360.0f);
    float side = rng.Chance(0.5f) ? 1.0f : -1.0f;
    const int kicks = segments_ - 1;
    kicks_.reserve(static_cast<size_t>(kicks));
    for (int i = 0; i < kicks; ++i) {
      // With 4 kicks the strengths are 1, 0.75, 0.5 and 0.25. None reaches 0; the last segment
      // covers the rest of the way.
      const float s = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(kicks) : 1.0f;
      if (planar) {
        // A randomness of 90 turns the direction by 90 to 270 degrees from the previous kick; 0
        // makes the kicks go back and forth along one line.
        if (i > 0) angle += 180.0f + rng.Range(-randomness, randomness);
        kicks_.push_back({std::cos(angle * DEG2RAD) * strength.x * s, std::sin(angle * DEG2RAD) * strength.y * s, 0});
      } else {
        // A randomness of 90 gives lengths between 0.5 and 1.
        const float length = 1.0f - rng.Range(0.0f, randomness / 180.0f);
        kicks_.push_back({0, 0, side * length * strength.z * s});
        side = -side;
      }
    }
  }

 protected:
  // Straight lines from the start through each kick and back to the start.
  Vec3 Offset(float f) const override {
    // With 5 segments, f = 0.3 gives seg = 1.5, which is segment 1 at its middle, halfway between
    // kicks 0 and 1.
    float seg = f * static_cast<float>(segments_);
    // For f just below 1 the product may round up to segments_, which would index past the last
    // kick.
    int i = std::min(static_cast<int>(seg), segments_ - 1);
    float u = seg - static_cast<float>(i);
    Vec3 a = i == 0 ? Vec3{} : kicks_[static_cast<size_t>(i - 1)];
    Vec3 b = i == segments_ - 1 ? Vec3{} : kicks_[static_cast<size_t>(i)];
    return Vec3::Lerp(a, b, u);
  }

 private:
  int segments_;
  std::vector<Vec3> kicks_;
};

Tween LaunchShake(Transform& t, Channel channel, Vec3 strength, float duration, int oscillations, float randomness,
                  bool snapping, bool fadeOut) {
  auto core = std::make_shared<ShakeTweener>(t, channel, strength, Us(duration), oscillations, randomness, fadeOut);
  // Set on the core before it is launched, while its concrete type is still at hand.
  core->snapping = snapping;
  return Tween::Launch(std::move(core), &t);
}

Tween LaunchPunch(Transform& t, Channel channel, Vec3 amount, float duration, int oscillations, float elasticity,
                  bool snapping) {
  auto core = std::make_shared<PunchTweener>(t, channel, amount, Us(duration), oscillations, elasticity);
  core->snapping = snapping;
  return Tween::Launch(std::move(core), &t);
}

}  // namespace

Tween Move(Transform& t, Vec3 end, float duration) { return LaunchValue(PositionAccess{&t}, end, duration, &t); }
Tween MoveX(Transform& t, float end, float duration) { return LaunchValue(AxisAccess<0, true>{&t}, end, duration, &t); }
Tween MoveY(Transform& t, float end, float duration) { return LaunchValue(AxisAccess<1, true>{&t}, end, duration, &t); }
Tween LocalMove(Transform& t, Vec3 end, float duration) {
  return LaunchValue(LocalPositionAccess{&t}, end, duration, &t);
}
Tween LocalMoveX(Transform& t, float end, float duration) {
  return LaunchValue(AxisAccess<0, false>{&t}, end, duration, &t);
}
Tween LocalMoveY(Transform& t, float end, float duration) {
  return LaunchValue(AxisAccess<1, false>{&t}, end, duration, &t);
}

Tween Scale(Transform& t, Vec3 end, float duration) { return LaunchValue(LocalScaleAccess{&t}, end, duration, &t); }
Tween Scale(Transform& t, float end, float duration) { return Scale(t, Vec3{end, end, end}, duration); }

Tween ScaleFrom(Transform& t, Vec3 from, float duration) {
  // The end is the scale the object has at the moment of the call, so it must be read before
  // SetLocalScale below overwrites it.
  auto core = std::make_shared<ValueTweener<Vec3, LocalScaleAccess>>(LocalScaleAccess{&t}, t.LocalScale(), Us(duration));
  // Keeps the tween from reading its start from the object, whose scale may change before the
  // tween begins.
  core->fixedStart = true;
  core->startValue = from;
  // Shows the starting scale at once, also while a delay is still running.
  t.SetLocalScale(from);
  return Tween::Launch(std::move(core), &t);
}
Tween ScaleFrom(Transform& t, float from, float duration) { return ScaleFrom(t, Vec3{from, from, from}, duration); }

// The angles are in world space, except for a transform without a parent, where RotateTweener uses
// the local ones.
Tween Rotate(Transform& t, Vec3 euler, float duration, RotateMode mode) {
  return Tween::Launch(std::make_shared<RotateTweener>(t, euler, Us(duration), mode, false), &t);
}
Tween LocalRotate(Transform& t, Vec3 euler, float duration, RotateMode mode) {
  return Tween::Launch(std::make_shared<RotateTweener>(t, euler, Us(duration), mode, true), &t);
}

Tween SizeDelta(RectTransform& t, Vec2 end, float duration) {
  return LaunchValue(SizeDeltaAccess{&t}, end, duration, &t);
}
Tween AnchoredPosition(RectTransform& t, Vec2 end, float duration) {
  return LaunchValue(AnchoredPositionAccess{&t}, end, duration, &t);
}

Tween Value(float from, float to, float duration, std::function<void(float)> set, const Object* target) {
  // There is no getter, so the start must be fixed to `from`. The target plays no part in the
  // values; it is only what the tween is launched for.
  auto core = std::make_shared<ValueTweener<float, FunctionAccess<float>>>(FunctionAccess<float>{nullptr, std::move(set)},
                                                                           to, Us(duration));
  core->fixedStart = true;
  core->startValue = from;
  return Tween::Launch(std::move(core), target);
}

// The type is written engine::Color because this function's own name hides it inside the
// namespace.
Tween Color(std::function<engine::Color()> get, std::function<void(engine::Color)> set, engine::Color end,
            float duration, const Object* target) {
  return Property<engine::Color>(std::move(get), std::move(set), end, duration, target);
}

Tween Fade(std::function<engine::Color()> get, std::function<void(engine::Color)> set, float alpha, float duration,
           const Object* target) {
  // Both lambdas hold their own copy of `get`, so the caller's function objects need not outlive
  // this call. Without a getter the alpha reads as 0.
  auto read = [get]() { return get ? get().a : 0.0f; };
  auto write = [get, set](float a) {
    // Reads the whole colour again on each write, so red, green and blue may be changed by others
    // during the fade. Nothing is written unless both functions are present.
    if (get && set) set(get().WithAlpha(a));
  };
  return Property<float>(std::move(read), std::move(write), alpha, duration, target);
}

Tween PunchScale(Transform& t, Vec3 amount, float duration, int oscillations, float elasticity) {
  return LaunchPunch(t, Channel::LocalScale, amount, duration, oscillations, elasticity, false);
}
Tween PunchPosition(Transform& t, Vec3 amount, float duration, int oscillations, float elasticity, bool snapping) {
  return LaunchPunch(t, Channel::LocalPosition, amount, duration, oscillations, elasticity, snapping);
}
// Punches the local Euler angles, so `amount` is in degrees about each axis.
Tween PunchRotation(Transform& t, Vec3 amount, float duration, int oscillations, float elasticity) {
  return LaunchPunch(t, Channel::LocalEuler, amount, duration, oscillations, elasticity, false);
}

Tween Shake(Transform& t, float duration, float strength, int oscillations, float randomness, bool snapping,
            bool fadeOut) {
  return Shake(t, duration, Vec2{strength, strength}, oscillations, randomness, snapping, fadeOut);
}
Tween Shake(Transform& t, float duration, Vec2 strength, int oscillations, float randomness, bool snapping,
            bool fadeOut) {
  // With z at 0, a strength in x or y takes the planar path in ShakeTweener, and the kicks lie on
  // an ellipse with the two strengths as radii.
  return LaunchShake(t, Channel::LocalPosition, Vec3{strength.x, strength.y, 0}, duration, oscillations, randomness,
                     snapping, fadeOut);
}
Tween ShakeRotation(Transform& t, float duration, float strength, int oscillations, float randomness, bool fadeOut) {
  // x and y are 0, which selects the alternating shake about z. Angles are never snapped.
  return LaunchShake(t, Channel::LocalEuler, Vec3{0, 0, strength}, duration, oscillations, randomness, false, fadeOut);
}

int KillAll(const Object& target, bool complete) {
  // Find may give null, which means there is nothing to kill, so the count is 0. The other
  // functions below handle it the same way.
  TweenManager* m = TweenManager::Find();
  return m ? m->KillTarget(target, complete) : 0;
}

int KillAllInTree(const Entity& root, bool complete) {
  TweenManager* m = TweenManager::Find();
  // Hands over the root's transform, from which the manager works out which tweens belong to the
  // tree.
  return m ? m->KillInTree(root.GetTransform(), complete) : 0;
}

int KillById(std::string_view id, bool complete) {
  TweenManager* m = TweenManager::Find();
  return m ? m->KillId(id, complete) : 0;
}

bool IsTweening(const Object& target) {
  TweenManager* m = TweenManager::Find();
  return m && m->IsTweening(target);
}

}  // namespace engine::tw
