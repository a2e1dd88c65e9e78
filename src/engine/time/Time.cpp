/*
 * Holds one process-wide clock state in microseconds, which the accessors convert to float
 * seconds, and two drivers that supply the next frame's step. The drivers only return a step; they
 * do not add it to the state.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
TimeState g_time;
}

TimeState& Time::State() { return g_time; }
void Time::Reset() { g_time = TimeState{}; }

// During a fixed step this and Elapsed switch to the fixed clock, so the same game code works in
// both kinds of update.
float Time::Delta() { return MicrosToSeconds(g_time.inFixedStep ? FIXED_STEP_MICROS : g_time.deltaUs); }
float Time::UnscaledDelta() { return MicrosToSeconds(g_time.unscaledDeltaUs); }
float Time::Elapsed() { return MicrosToSeconds(g_time.inFixedStep ? g_time.fixedElapsedUs : g_time.elapsedUs); }
float Time::UnscaledElapsed() { return MicrosToSeconds(g_time.unscaledElapsedUs); }
float Time::RealSinceStart() { return MicrosToSeconds(g_time.realSinceStartUs); }
float Time::Scale() { return g_time.scale; }
void Time::SetScale(float scale) { g_time.scale = std::max(0.0f, scale); }
int Time::FrameCount() { return g_time.frameCount; }
int Time::TargetFrameRate() { return g_time.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { g_time.targetFrameRate = std::clamp(fps, 1, 1000); }
void Time::SetMaxDelta(float seconds) { g_time.maxDeltaUs = std::max<std::int64_t>(1, SecondsToMicros(seconds)); }

std::int64_t FixedStepDriver::NextDeltaMicros() {
  int fps = Time::TargetFrameRate();
  if (fps != fps_) {
    fps_ = fps;
    frame_ = 0;
  }
  // Each step is the difference of two rounded totals, so errors never build up: at 60 fps the
  // steps run 16667, 16666, 16667, exactly 50000 over three frames.
  std::int64_t before = (frame_ * MICROS_PER_SECOND + fps_ / 2) / fps_;
  ++frame_;
  std::int64_t after = (frame_ * MICROS_PER_SECOND + fps_ / 2) / fps_;
  return after - before;
}

std::int64_t SteadyNowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

RealtimeDriver::RealtimeDriver() : last_(SteadyNowMicros()) {}

std::int64_t RealtimeDriver::NextDeltaMicros() {
  std::int64_t now = SteadyNowMicros();
  std::int64_t d = now - last_;
  last_ = now;
  return std::max<std::int64_t>(d, 0);
}

}  // namespace engine
