#pragma once

#include <cstdint>

namespace engine {

inline constexpr std::int64_t MICROS_PER_SECOND = 1'000'000;
inline constexpr std::int64_t FIXED_STEP_MICROS = 20'000;  // 0.02 s

inline std::int64_t SecondsToMicros(double s) { return static_cast<std::int64_t>(s * 1e6 + (s >= 0 ? 0.5 : -0.5)); }
inline float MicrosToSeconds(std::int64_t us) { return static_cast<float>(static_cast<double>(us) / 1e6); }

// The frame clock. Kept in integer microseconds so that waits land on exact frames.
struct TimeState {
  std::int64_t unscaledDeltaUs = 0;
  std::int64_t deltaUs = 0;
  std::int64_t elapsedUs = 0;          // scaled game time
  std::int64_t unscaledElapsedUs = 0;  // unscaled game time
  std::int64_t realSinceStartUs = 0;
  std::int64_t fixedElapsedUs = 0;
  std::int64_t fixedStepCount = 0;
  std::int64_t maxDeltaUs = 333'333;
  float scale = 1.0f;
  int frameCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};

class Time {
 public:
  static float Delta();
  static float UnscaledDelta();
  static float FixedDelta() { return MicrosToSeconds(FIXED_STEP_MICROS); }
  static float Elapsed();
  static float UnscaledElapsed();
  static float RealSinceStart();
  static float Scale();
  static void SetScale(float scale);
  static int FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static void SetMaxDelta(float seconds);

  static TimeState& State();
  static void Reset();
};

// Where each frame's unscaled step comes from.
class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  virtual std::int64_t NextDeltaMicros() = 0;
};

// dt = 1 / target frame rate, with the rounding spread so that n frames last exactly n/fps seconds.
class FixedStepDriver final : public FrameDriver {
 public:
  std::int64_t NextDeltaMicros() override;

 private:
  int fps_ = 0;
  std::int64_t frame_ = 0;
};

// Real elapsed time between calls (the desktop loop).
class RealtimeDriver final : public FrameDriver {
 public:
  RealtimeDriver();
  std::int64_t NextDeltaMicros() override;

 private:
  std::int64_t last_;
};

std::int64_t SteadyNowMicros();

}  // namespace engine
