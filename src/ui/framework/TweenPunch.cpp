/*
 * Both tweeners turn a factor into an offset from `from` and write the sum to the transform; they
 * differ only in the property they drive. Begin goes through a shared starter that reuses or adds
 * the tweener, fills its endpoints and runs it. Each factor then passes through PunchAmplitude,
 * which works axis by axis and feeds the last amplitudes back in.
 */
#include "ui/framework/TweenPunch.h"

#include <cmath>
#include <numbers>

namespace game {

namespace {

// The sign of the target picks the case: a negative one makes the first half-swing go negative by
// the size of the gap, and 0 returns the previous amplitude unchanged.
float AxisAmplitude(float to, float gap, float previous, float f, float period) {
  if (to > 0) return Punch(gap, f, period);
  if (to < 0) return -Punch(std::fabs(gap), f, period);
  return previous;
}

template <class T>
T& Started(engine::Entity& go, float duration, engine::Vec3 current, engine::Vec3 target) {
  T* tweener = go.GetComponent<T>();
  if (tweener == nullptr) tweener = &go.AddComponent<T>();
  tweener->from = current;
  tweener->to = target;
  tweener->vecGap = target - current;
  // A reused tweener would otherwise carry its last swing into an axis whose new target is 0.
  tweener->vecAmplitude = {};
  tweener->duration = duration;
  // At factor 1 the punch is 0, so this leaves the object at its starting value, with no swing
  // seen.
  if (duration <= 0) {
    tweener->Sample(1, true);
    tweener->SetEnabled(false);
    return *tweener;
  }
  tweener->ResetToBeginning();
  tweener->PlayForward();
  return *tweener;
}

}  // namespace

float Punch(float amplitude, float f, float period) {
  // The ends are forced to 0 because the formula does not reach it: at f = 1 with period 0.3 it
  // would leave about 0.00085 of the amplitude.
  if (f == 0 || f == 1) return 0;
  // With amplitude 10 and period 0.3 the first peak is about 5.9 at f = 0.075, and the opposite
  // one about -2.1 at f = 0.225.
  return std::pow(2.0f, -10 * f) * amplitude * std::sin(f * 2 * std::numbers::pi_v<float> / period);
}

engine::Vec3 PunchAmplitude(engine::Vec3 to, engine::Vec3 gap, engine::Vec3 previous, float f, float period) {
  return {AxisAmplitude(to.x, gap.x, previous.x, f, period), AxisAmplitude(to.y, gap.y, previous.y, f, period),
          AxisAmplitude(to.z, gap.z, previous.z, f, period)};
}

TweenPunchPosition& TweenPunchPosition::Begin(engine::Entity& go, float duration, engine::Vec3 pos) {
  engine::Transform& t = go.GetTransform();
  return Started<TweenPunchPosition>(go, duration, t.LocalPosition(), pos);
}

engine::Vec3 TweenPunchPosition::Value() const {
  const engine::Transform& t = GetTransform();
  return worldSpace ? t.Position() : t.LocalPosition();
}

void TweenPunchPosition::SetValue(engine::Vec3 v) {
  engine::Transform& t = GetTransform();
  if (worldSpace) {
    t.SetPosition(v);
  } else {
    t.SetLocalPosition(v);
  }
}

void TweenPunchPosition::OnFactor(float f, bool /*finished*/) {
  // Recomputed at each factor, so a change to `from` or `to` during the run takes effect at the
  // next step.
  vecGap = to - from;
  vecAmplitude = PunchAmplitude(to, vecGap, vecAmplitude, f, m_fPeriod);
  SetValue(from + vecAmplitude);
}

void TweenPunchPosition::SetStartToCurrentValue() { from = Value(); }
void TweenPunchPosition::SetEndToCurrentValue() { to = Value(); }
void TweenPunchPosition::SetCurrentValueToStart() { SetValue(from); }
void TweenPunchPosition::SetCurrentValueToEnd() { SetValue(to); }

TweenPunchScale& TweenPunchScale::Begin(engine::Entity& go, float duration, engine::Vec3 scale) {
  return Started<TweenPunchScale>(go, duration, go.GetTransform().LocalScale(), scale);
}

void TweenPunchScale::OnFactor(float f, bool /*finished*/) {
  vecGap = to - from;
  vecAmplitude = PunchAmplitude(to, vecGap, vecAmplitude, f, m_fPeriod);
  GetTransform().SetLocalScale(from + vecAmplitude);
}

void TweenPunchScale::SetStartToCurrentValue() { from = GetTransform().LocalScale(); }
void TweenPunchScale::SetEndToCurrentValue() { to = GetTransform().LocalScale(); }
void TweenPunchScale::SetCurrentValueToStart() { GetTransform().SetLocalScale(from); }
void TweenPunchScale::SetCurrentValueToEnd() { GetTransform().SetLocalScale(to); }

}  // namespace game
