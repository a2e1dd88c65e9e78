#include "engine/app/App.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Screen.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/EncipheredSettings.h"
#include "engine/storage/MemorySettings.h"
#include "engine/storage/SqliteSettings.h"
#include "engine/time/DateTime.h"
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
  Screen::SetSize(config_.width, config_.height);
  if (!config_.contentDir.empty()) Content::SetRoot(config_.contentDir);
  Input::Reset();
  if (config_.headless) {
    scripted_ = std::make_shared<ScriptedInput>();
    Input::SetSource(scripted_);
  }
  runtime_.AddHook(Phase::Platform, [] { Input::EnsureFrame(); });
  HttpClient::Default().SetTransport(config_.http);
  OpenStorage();
  g_app = this;
}

bool App::Boot(std::string_view scene) { return SceneLoader::Get().LoadNow(scene); }

void App::OpenStorage() {
  if (config_.memorySettings) {
    settings_ = std::make_unique<MemorySettings>();
    return;
  }
  auto folder = DataFolder::Open(config_.dataDir);
  if (!folder) {
    LogError("settings are kept in memory only: " + folder.ErrorText());
    settings_ = std::make_unique<MemorySettings>();
    return;
  }
  dataDir_ = folder->Root().string();
  std::filesystem::path file = folder->Root() / "settings.db";
  auto opened = SqliteSettings::Open(file);
  if (!opened) {
    // Never delete a player's save: move the unreadable file aside and start a fresh one.
    std::filesystem::path aside = file;
    aside += ".unreadable-" + std::to_string(DateTime::UtcNow().UnixSeconds());
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    for (const char* side : {"-wal", "-shm"}) {
      std::filesystem::path extra = file;
      extra += side;
      std::filesystem::path extraAside = aside;
      extraAside += side;
      std::filesystem::rename(extra, extraAside, ec);
    }
    LogError(opened.ErrorText() + "; it was moved to " + aside.string());
    opened = SqliteSettings::Open(file);
  }
  if (!opened) {
    LogError("settings are kept in memory only: " + opened.ErrorText());
    settings_ = std::make_unique<MemorySettings>();
    return;
  }
  auto secure = EncipheredSettings::Open(**opened, config_.secureStoreKey);
  if (secure) secure_ = std::move(*secure);
  else LogError("the enciphered store is unavailable: " + secure.ErrorText());
  settings_ = std::move(*opened);
}

App::~App() {
  runtime_.Shutdown();
  // Requests still in flight are answered Aborted and never reach a caller.
  HttpClient::Default().SetTransport(nullptr);
  Input::SetSource(nullptr);
  Input::Reset();
  if (settings_) settings_->Flush();
  secure_.reset();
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

void App::SetPaused(bool paused) {
  runtime_.InjectPause(paused);
  // Runs after the pause reached the components (same platform phase), so their saves are in.
  if (paused) MainThreadQueue::Get().Post([this] { settings_->Flush(); });
}
void App::SetFocus(bool focused) { runtime_.InjectFocus(focused); }
void App::RequestQuit() {
  runtime_.InjectQuit();
  MainThreadQueue::Get().Post([this] { settings_->Flush(); });
}

WallClock& App::Clock() { return WallClock::Current(); }

}  // namespace engine
