#pragma once

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  // Slopes (value per unit of time) arriving at and leaving the key; used by Hermite curves.
  float inTangent = 0;
  float outTangent = 0;
};

// A curve through keyframes, evaluated linearly or by cubic Hermite segments. Outside its keys it
// holds the first or last value.
class AnimationCurve {
 public:
  enum class Interpolation { Linear, Hermite };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation = Interpolation::Hermite);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Straight(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: starts and stops smoothly.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // Keeps the keys ordered by time; a key at an existing time replaces it.
  void AddKey(Keyframe key);
  const std::vector<Keyframe>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }
  Interpolation GetInterpolation() const { return interpolation_; }
  void SetInterpolation(Interpolation i) { interpolation_ = i; }
  float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  float Evaluate(float time) const;
  // t in [0, 1] mapped onto the keys' time range, so a curve authored over any span works as an ease.
  float EvaluateNormalized(float t) const;

 private:
  std::vector<Keyframe> keys_;
  Interpolation interpolation_ = Interpolation::Hermite;
};

}  // namespace engine
