#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/tween/FactorTweener.h"

namespace game {

// The wobble of a punch: 0 at the ends, else a sine of period `period` (in factor units) decaying
// by 2^(-10 f), scaled by `amplitude`.
float Punch(float amplitude, float f, float period);

// A punch towards a target: the value swings round `from` by up to the gap to `to`, decaying,
// and is back at `from` when the tween ends. An axis whose target is exactly 0 keeps its swing
// (none unless set before).
class TweenPunchPosition : public engine::FactorTweener {
 public:
  engine::Vec3 from{};
  engine::Vec3 to{};
  bool worldSpace = false;
  engine::Vec3 vecGap{};
  engine::Vec3 vecAmplitude{};
  float m_fPeriod = 0.3f;

  // Starts the punch on `go` (the tweener made when it has none) from its current position
  // towards `pos`; with no duration the end applies at once and the tweener stops.
  static TweenPunchPosition& Begin(engine::Entity& go, float duration, engine::Vec3 pos);
  void SetStartToCurrentValue();
  void SetEndToCurrentValue();
  void SetCurrentValueToStart();
  void SetCurrentValueToEnd();

 protected:
  void OnFactor(float f, bool finished) override;

 private:
  engine::Vec3 Value() const;
  void SetValue(engine::Vec3 v);
};

// The same on the local scale.
class TweenPunchScale : public engine::FactorTweener {
 public:
  engine::Vec3 from{1, 1, 1};
  engine::Vec3 to{1, 1, 1};
  engine::Vec3 vecGap{};
  engine::Vec3 vecAmplitude{};
  float m_fPeriod = 0.3f;

  static TweenPunchScale& Begin(engine::Entity& go, float duration, engine::Vec3 scale);
  void SetStartToCurrentValue();
  void SetEndToCurrentValue();
  void SetCurrentValueToStart();
  void SetCurrentValueToEnd();

 protected:
  void OnFactor(float f, bool finished) override;
};

// The amplitudes of a punch at factor f, per axis, from the previous ones.
engine::Vec3 PunchAmplitude(engine::Vec3 to, engine::Vec3 gap, engine::Vec3 previous, float f, float period);

}  // namespace game
