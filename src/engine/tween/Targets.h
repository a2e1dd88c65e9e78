#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Entity;
class Transform;
class RectTransform;

enum class RotateMode {
  Shortest,  // each angle the short way round, never a whole turn
  Full,      // the angles as given: 0 to 720 makes two turns
  Additive,  // the angles added to the current local rotation, about the local axes
};

// Tween constructors. Each starts a tween at once (it first advances in this frame's tween phase
// if created before it) and reads its start value when its delay is over. The tween writes
// through the given object and dies silently with it.
namespace tw {

// World position.
Tween Move(Transform& t, Vec3 end, float duration);
Tween MoveX(Transform& t, float end, float duration);
Tween MoveY(Transform& t, float end, float duration);
Tween LocalMove(Transform& t, Vec3 end, float duration);
Tween LocalMoveX(Transform& t, float end, float duration);
Tween LocalMoveY(Transform& t, float end, float duration);

// Local scale; ScaleFrom jumps to `from` now and grows back to the current scale.
Tween Scale(Transform& t, Vec3 end, float duration);
Tween Scale(Transform& t, float end, float duration);
Tween ScaleFrom(Transform& t, Vec3 from, float duration);
Tween ScaleFrom(Transform& t, float from, float duration);

// Euler angles in degrees, world (Rotate) or local. At a root both are the local angles, which
// read back as set (720 stays 720).
Tween Rotate(Transform& t, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform& t, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);

Tween SizeDelta(RectTransform& t, Vec2 end, float duration);
Tween AnchoredPosition(RectTransform& t, Vec2 end, float duration);

// Any value read and written through functions: int, int64, float, double, Vec2, Vec3, Color, or
// a type given its own TweenTraits<T>. Integers are rounded. T comes from `end`. With a
// `target`, the tween dies with it (and the functions may safely capture it).
template <Tweenable T>
Tween Property(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set, T end,
               float duration, const Object* target = nullptr) {
  auto core = std::make_shared<ValueTweener<T, FunctionAccess<T>>>(FunctionAccess<T>{std::move(get), std::move(set)},
                                                                   end, SecondsToMicros(std::max(0.0f, duration)));
  return Tween::Launch(std::move(core), target);
}

// From a fixed start, only written.
Tween Value(float from, float to, float duration, std::function<void(float)> set, const Object* target = nullptr);

// Helpers for renderers and widgets written elsewhere: a colour, or only its alpha (the other
// channels are read back on each write, so a colour tween running alongside is kept).
Tween Color(std::function<engine::Color()> get, std::function<void(engine::Color)> set, engine::Color end,
            float duration, const Object* target = nullptr);
Tween Fade(std::function<engine::Color()> get, std::function<void(engine::Color)> set, float alpha, float duration,
           const Object* target = nullptr);

// A punch swings from the start towards start + amount and back, `oscillations` half-swings per
// second, damped to nothing at the end; elasticity (0-1) scales the swings past the start.
// Linear unless eased. Ends exactly at the start value.
Tween PunchScale(Transform& t, Vec3 amount, float duration, int oscillations = 10, float elasticity = 1);
Tween PunchPosition(Transform& t, Vec3 amount, float duration, int oscillations = 10, float elasticity = 1,
                    bool snapping = false);
Tween PunchRotation(Transform& t, Vec3 amount, float duration, int oscillations = 10, float elasticity = 1);

// Shakes the local position in the x-y plane: `oscillations` random kicks per second, each turned
// about 180 degrees from the last give or take `randomness` degrees, of up to `strength`, fading
// out unless asked not to. Draws from Random::Engine(). Ends exactly at the start value.
Tween Shake(Transform& t, float duration, float strength, int oscillations = 10, float randomness = 90,
            bool snapping = false, bool fadeOut = true);
Tween Shake(Transform& t, float duration, Vec2 strength, int oscillations = 10, float randomness = 90,
            bool snapping = false, bool fadeOut = true);
// The same for the local z angle, `strength` in degrees: kicks alternate sides, each shortened at
// random by up to randomness / 180 of its strength.
Tween ShakeRotation(Transform& t, float duration, float strength, int oscillations = 10, float randomness = 90,
                    bool fadeOut = true);

// Kill the running tweens of a target (matching the target or, for a component target, its
// entity), of everything in a subtree, or by id; each returns how many it killed. complete: jump
// them to their ends first, with callbacks.
int KillAll(const Object& target, bool complete = false);
int KillAllInTree(const Entity& root, bool complete = false);
int KillById(std::string_view id, bool complete = false);
bool IsTweening(const Object& target);

}  // namespace tw
}  // namespace engine
