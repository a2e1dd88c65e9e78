#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {

// Base of the interface tweeners: a factor from 0 to 1 over `duration` seconds after `delay`,
// advanced in OnUpdate while the component is enabled, handed to OnFactor (through `curve` when
// it has keys). Once stops at the end (disabling the component, then calling onFinished); Loop
// starts over; PingPong turns round at each end.
class FactorTweener : public Component {
 public:
  enum class Style { Once, Loop, PingPong };

  float duration = 1.0f;
  float delay = 0.0f;
  Style style = Style::Once;
  AnimationCurve curve;
  bool ignoreTimeScale = false;
  std::vector<std::function<void()>> onFinished;

  float Factor() const { return static_cast<float>(factor_); }
  bool PlayingForward() const { return direction_ > 0; }
  // Back to the start of the current direction (0 forwards, 1 in reverse), the delay re-armed.
  void ResetToBeginning();
  // Enables the component and plays towards 1 or towards 0 from the current factor.
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  // Shows the factor now without moving the tweener.
  void Sample(float factor, bool finished);

 protected:
  virtual void OnFactor(float f, bool finished) = 0;
  void OnUpdate() override;

 private:
  void Finish();
  double factor_ = 0;
  int direction_ = 1;
  bool armed_ = false;
  std::int64_t delayLeftUs_ = 0;
};

}  // namespace engine
