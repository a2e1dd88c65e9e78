/*
 * Advances a 0 to 1 factor by each frame's time and passes it, shaped by the optional curve, to
 * OnFactor. Play sets the direction and enables the component; OnUpdate then uses up the delay,
 * moves the factor and applies the end rule of the style. Time is counted in whole microseconds,
 * and what a frame has left after the delay goes into the factor.
 */
#include "engine/tween/FactorTweener.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Frame deltas are whole microseconds: a sum that is 1 in exact arithmetic may land a hair short.
constexpr double SNAP = 1e-9;
}  // namespace

void FactorTweener::ResetToBeginning() {
  armed_ = false;
  // Uses the direction as it stands, so set it first when restarting the other way.
  factor_ = direction_ < 0 ? 1.0 : 0.0;
  Sample(Factor(), false);
}

void FactorTweener::Play(bool forward) {
  direction_ = forward ? 1 : -1;
  SetEnabled(true);
}

void FactorTweener::Sample(float factor, bool finished) {
  float f = std::clamp(factor, 0.0f, 1.0f);
  try {
    OnFactor(curve.Empty() ? f : curve.EvaluateNormalized(f), finished);
  } catch (const std::exception& e) {
    LogError("tweener on " + GetTransform().Path() + " failed: " + e.what());
    // Disabled after a failure, so that it does not throw and log again on the next frame.
    SetEnabled(false);
  }
}

void FactorTweener::OnUpdate() {
  const TimeState& time = Time::State();
  std::int64_t dt = ignoreTimeScale ? time.unscaledDeltaUs : time.deltaUs;
  // The delay is read on the first update after arming; changing it later has no effect until
  // ResetToBeginning.
  if (!armed_) {
    armed_ = true;
    delayLeftUs_ = SecondsToMicros(std::max(0.0f, delay));
  }
  if (delayLeftUs_ > 0) {
    if (dt < delayLeftUs_) {
      delayLeftUs_ -= dt;
      return;
    }
    // With 10 ms of delay left, a 16 ms frame moves the factor by 6 ms.
    dt -= delayLeftUs_;
    delayLeftUs_ = 0;
  }
  const std::int64_t durUs = SecondsToMicros(std::max(0.0f, duration));
  const double step = durUs > 0 ? static_cast<double>(dt) / static_cast<double>(durUs) : 1.0;
  factor_ += step * direction_;
  if (std::fabs(factor_ - 1.0) < SNAP) factor_ = 1.0;
  if (std::fabs(factor_) < SNAP) factor_ = 0.0;

  switch (style) {
    case Style::Once:
      if ((direction_ > 0 && factor_ >= 1.0) || (direction_ < 0 && factor_ <= 0.0) || durUs == 0) {
        factor_ = direction_ > 0 ? 1.0 : 0.0;
        Finish();
        return;
      }
      break;
    case Style::Loop:
      // 1.25 becomes 0.25 and, in reverse, -0.25 becomes 0.75. Exactly 1 is kept, so the end value
      // is shown for a frame.
      if (factor_ > 1.0 || factor_ < 0.0) factor_ -= std::floor(factor_);
      break;
    case Style::PingPong:
      // A step longer than the duration may cross both ends.
      for (int i = 0; i < 4 && (factor_ > 1.0 || factor_ < 0.0); ++i) {
        // Reflects at the end that was crossed: 1.3 becomes 0.7 and -0.2 becomes 0.2.
        factor_ = factor_ > 1.0 ? 2.0 - factor_ : -factor_;
        direction_ = -direction_;
      }
      factor_ = std::clamp(factor_, 0.0, 1.0);
      break;
  }
  Sample(Factor(), false);
}

void FactorTweener::Finish() {
  Sample(Factor(), true);
  // Disabled before the callbacks, so that one of them may play the tweener again.
  SetEnabled(false);
  // A copy, so a callback may change onFinished while the loop runs.
  auto callbacks = onFinished;
  for (auto& fn : callbacks) {
    if (!fn) continue;
    try {
      fn();
    } catch (const std::exception& e) {
      LogError("onFinished of the tweener on " + GetTransform().Path() + " failed: " + e.what());
    }
  }
}

}  // namespace engine
