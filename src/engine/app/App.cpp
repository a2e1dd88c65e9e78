#include "engine/app/App.h"

#include "engine/core/Log.h"
#include "engine/time/Random.h"

namespace engine {

namespace {
App* g_app = nullptr;
}

App::App(AppConfig config) : config_(std::move(config)) {
  if (config_.fakeWallClock) {
    fakeClock_ = std::make_unique<FakeWallClock>();
    WallClock::Install(fakeClock_.get());
  } else {
    WallClock::Install(nullptr);
  }
  Time::SetTargetFrameRate(config_.targetFrameRate);
  if (config_.headless) runtime_.SetDriver(std::make_unique<FixedStepDriver>());
  else runtime_.SetDriver(std::make_unique<RealtimeDriver>());
  Random::Engine().Seed(config_.seed);
  dataDir_ = config_.dataDir;
  g_app = this;
}

App::~App() {
  runtime_.Shutdown();
  if (fakeClock_) WallClock::Install(nullptr);
  if (g_app == this) g_app = nullptr;
}

App* App::Current() { return g_app; }

void App::Step() { runtime_.Step(); }

void App::RunFrames(int n) {
  for (int i = 0; i < n; ++i) runtime_.Step();
}

bool App::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    runtime_.Step();
  }
  return pred();
}

void App::RunSeconds(float seconds) {
  std::int64_t until = Time::State().unscaledElapsedUs + SecondsToMicros(seconds);
  while (Time::State().unscaledElapsedUs < until) runtime_.Step();
}

int App::FrameCount() const { return Time::FrameCount(); }

void App::SetPaused(bool paused) { runtime_.InjectPause(paused); }
void App::SetFocus(bool focused) { runtime_.InjectFocus(focused); }
void App::RequestQuit() { runtime_.InjectQuit(); }

WallClock& App::Clock() { return WallClock::Current(); }

}  // namespace engine
