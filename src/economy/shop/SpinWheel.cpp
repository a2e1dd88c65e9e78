/*
 * Turns a reward wheel in two phases and reports where it stopped. Spin runs a fast linear phase
 * with the loop sound, asks its callback for a segment when that phase completes, and passes it to
 * Stop, which turns the wheel to that segment and then calls the second callback. The static
 * pickers are separate from the motion, so a caller can weight the draw as it likes. The wheel,
 * the pointer and the sound handle are shared by both phases, and KillTweens clears them before a
 * new turn and on destruction.
 */
#include "economy/shop/SpinWheel.h"

#include <numeric>
#include <utility>

#include "engine/time/Random.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Targets.h"
#include "ui/framework/SoundSFX.h"

namespace game {

// With weights {10, 0, 30} and r = 10 the running totals are 10, 10 and 40, so the result is 2.
// The strict comparison is what keeps a segment of weight 0 from being picked.
int SpinWheel::PickSegment(const std::vector<int>& weights, int r) {
  int total = 0;
  for (std::size_t k = 0; k < weights.size(); ++k) {
    total += weights[k];
    if (total > r) return static_cast<int>(k);
  }
  return -1;
}

int SpinWheel::DrawSegment(const std::vector<int>& weights) {
  const int sum = std::accumulate(weights.begin(), weights.end(), 0);
  // An empty list or all zero weights would leave no range to draw from.
  if (sum <= 0) return -1;
  return PickSegment(weights, engine::Random::Engine().Range(0, sum));
}

void SpinWheel::KillTweens() {
  if (engine::Transform* w = wheel.Get()) engine::tw::KillAll(*w);
  if (engine::Transform* p = pointer.Get()) engine::tw::KillAll(*p);
  if (loopSound) loopSound.Stop();
  loopSound = {};
}

void SpinWheel::Spin(float duration, int numOfRotation, std::function<int()> pick, std::function<void(int)> stopped) {
  KillTweens();
  engine::Transform* w = wheel.Get();
  engine::Transform* p = pointer.Get();
  if (w == nullptr || p == nullptr) return;
  spinning_ = true;
  w->SetLocalEuler({0, 0, 0});
  p->SetLocalEuler({0, 0, 0});
  // The tweens can outlive this component, so their callbacks hold a Ref and check it before use.
  const engine::Ref<SpinWheel> self(this);
  engine::tw::LocalRotate(*w, {0, 0, FAST_DEGREES}, FAST_SECONDS, engine::RotateMode::Additive)
      .SetEase(engine::Ease::Linear)
      .SetDelay(START_DELAY)
      .OnComplete([self, duration, numOfRotation, pick = std::move(pick), stopped = std::move(stopped)]() mutable {
        SpinWheel* spinner = self.Get();
        if (spinner == nullptr) return;
        const int segment = pick ? pick() : 0;
        spinner->Stop(duration, numOfRotation, segment, std::move(stopped));
      });
  // 64 rocks of 0.015625 s make exactly the wheel's one fast second, and both start after the same
  // delay.
  engine::tw::LocalRotate(*p, {0, 0, -POINTER_DEGREES}, FAST_POINTER_SECONDS, engine::RotateMode::Full)
      .SetEase(engine::Ease::Linear)
      .SetLoops(FAST_POINTER_ROCKS, engine::LoopType::PingPong)
      .SetDelay(START_DELAY);
  loopSound = SoundSFX::Play(CLIP_LOOP, true);
}

void SpinWheel::Stop(float duration, int numOfRotation, int segment, std::function<void(int)> stopped) {
  engine::Transform* w = wheel.Get();
  engine::Transform* p = pointer.Get();
  if (loopSound) loopSound.Stop();
  loopSound = {};
  if (w == nullptr || p == nullptr) {
    spinning_ = false;
    return;
  }
  engine::tw::KillAll(*p);
  // The fast phase covers 2880 degrees, eight whole turns, so this reset shows no jump. The
  // additive turn below needs to start from 0 to end at the right segment.
  w->SetLocalEuler({0, 0, 0});
  p->SetLocalEuler({0, 0, 0});
  // Ten rotations and segment 3 give 3600 + 135 = 3735 degrees; the pointer then ticks 3 + 80 = 83
  // times.
  const float turn = static_cast<float>(numOfRotation) * 360.0f + static_cast<float>(segment) * SEGMENT_DEGREES;
  const engine::Ref<SpinWheel> self(this);
  engine::tw::LocalRotate(*w, {0, 0, turn}, duration, engine::RotateMode::Additive)
      .SetEase(engine::Ease::OutCirc)
      .OnComplete([self, segment, stopped = std::move(stopped)] {
        SpinWheel* spinner = self.Get();
        if (spinner == nullptr) return;
        spinner->spinning_ = false;
        if (stopped) stopped(segment);
      });
  // The pointer ticks over each segment passing it, slowing with the wheel, then falls back.
  const int ticks = segment + numOfRotation * SEGMENTS;
  engine::Sequence pointerRun = engine::Sequence::Create();
  if (ticks > 0) {
    engine::Sequence slowing = engine::Sequence::Create();
    slowing.Then(engine::tw::LocalRotate(*p, {0, 0, -POINTER_DEGREES}, POINTER_TICK_SECONDS, engine::RotateMode::Full)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(ticks, engine::LoopType::Restart));
    slowing.SetEase(engine::Ease::OutCirc);
    pointerRun.Then(slowing);
  }
  pointerRun.Then(engine::tw::LocalRotate(*p, {0, 0, 0}, POINTER_TICK_SECONDS, engine::RotateMode::Full)).SetTarget(p);
  SoundSFX::Play(CLIP_END);
}

void SpinWheel::OnDestroy() { KillTweens(); }

}  // namespace game
