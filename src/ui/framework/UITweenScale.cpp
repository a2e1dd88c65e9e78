/*
 * Builds a pulsing scale sequence on enable and kills it on disable.
 */
#include "ui/framework/UITweenScale.h"

#include "engine/tween/Targets.h"

namespace game {

namespace {
// The rest after each pulse, in pulse steps.
constexpr float REST_STEPS = 2.5f;
}  // namespace

void UITweenScale::OnEnable() {
  engine::Transform* t = rect.Get();
  if (t == nullptr) t = &GetTransform();
  // Ends any earlier sequence first, so two never drive the same scale.
  sequence_.Kill();
  sequence_ = engine::Sequence::Create();
  for (int i = 0; i < internalLoopCount; ++i) {
    // By default the scale goes to 1.1, 0.9 and 1 in 0.15 s, then rests 0.125 s. Two pulses and
    // the 1 s delay make 1.55 s.
    sequence_.Then(engine::tw::Scale(*t, scaleOrigin + scaleDiff, duration).SetEase(engine::Ease::OutQuad))
        .Then(engine::tw::Scale(*t, scaleOrigin - scaleDiff, duration).SetEase(engine::Ease::OutQuad))
        .Then(engine::tw::Scale(*t, scaleOrigin, duration).SetEase(engine::Ease::OutQuad))
        .Wait(REST_STEPS * duration);
  }
  sequence_.Wait(delay);
  if (loop) sequence_.SetLoops(-1);
  sequence_.SetTarget(this);
}

void UITweenScale::OnDisable() { sequence_.Kill(); }

}  // namespace game
