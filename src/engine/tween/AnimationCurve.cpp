/*
 * Builds a time-sorted list of keyframes and reads values between them. Keys go in through AddKey,
 * which keeps their times sorted and unique, and Evaluate relies on that for its binary search.
 * EvaluateNormalized rescales a 0 to 1 input to the keys' time range and hands it to Evaluate.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation)
    : interpolation_(interpolation) {
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Straight(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero; the slope is then 0, and AddKey leaves only the second key.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}}, Interpolation::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}, Interpolation::Hermite);
}

void AnimationCurve::AddKey(Keyframe key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) *it = key;
  else keys_.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The early returns leave times strictly between the first and last key, so hi is neither of
  // begin and end, and hi - 1 exists.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *hi;
  const Keyframe& k0 = *(hi - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  float s = (time - k0.time) / dt;
  if (interpolation_ == Interpolation::Linear) return k0.value + (k1.value - k0.value) * s;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

float AnimationCurve::EvaluateNormalized(float t) const {
  // An empty curve acts as the identity here, whereas Evaluate gives 0.
  if (keys_.empty()) return t;
  float t0 = StartTime(), t1 = EndTime();
  if (t <= 0.0f) return Evaluate(t0);
  if (t >= 1.0f) return Evaluate(t1);
  return Evaluate(t0 + (t1 - t0) * t);
}

}  // namespace engine
