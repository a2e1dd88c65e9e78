#include "engine/app/App.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SoundFacility.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/PlatformProfile.h"
#include "engine/platform/Window.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SdlWindowBackend.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/render/TextureIO.h"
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
std::uint64_t g_lastSerial = 0;
}

App::App(AppConfig config) : config_(std::move(config)), serial_(++g_lastSerial) {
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
  if (!config_.contentDir.empty()) {
    Content::SetRoot(config_.contentDir);
  } else {
#ifdef CHIPFALL_DEFAULT_CONTENT_DIR
    const std::filesystem::path sourceTree = CHIPFALL_DEFAULT_CONTENT_DIR;
#else
    const std::filesystem::path sourceTree;
#endif
    auto found = Content::FindRoot(Content::RootCandidates(sourceTree), config_.contentRequiredFile);
    if (found) {
      Content::SetRoot(*found);
    } else {
      contentStatus_ = Error{found.ErrorText()};
    }
  }
  Input::Reset();
  PlatformProfile::AddListener([](const PlatformProfile& p) { Input::SetBackKeyEnabled(p.backKey); });
  scripted_ = std::make_shared<ScriptedInput>();
  if (config_.headless) {
    Input::SetSource(scripted_);
  } else if (auto st = OpenWindow(); !st && !(st = RetryOpenWindow())) {
    // No window after all (no display, no driver): carry on headless rather than fail.
    LogError(st.ErrorText() + "; running headless");
    config_.headless = true;
    runtime_.SetDriver(std::make_unique<FixedStepDriver>());
    Input::SetSource(scripted_);
  }
  // The window's events are read before the input snapshot is taken from them.
  runtime_.AddHook(Phase::Platform, [this] { PumpWindow(); });
  runtime_.AddHook(Phase::Platform, [] { Input::EnsureFrame(); });
  HttpClient::Default().SetTransport(config_.http);
  OpenStorage();
  g_app = this;
}

Status App::RetryOpenWindow() {
  // The display sometimes refuses the first connection while it is busy, and answers the next.
  std::this_thread::sleep_for(std::chrono::milliseconds(WINDOW_RETRY_MS));
  return OpenWindow();
}

Status App::OpenWindow() {
  auto window = Window::Create("chipfall", config_.width, config_.height, true, config_.fullscreen);
  if (!window) return Error{window.ErrorText()};
  window_ = std::move(*window);
  sdlInput_ = std::make_shared<SdlInputSource>();
  window_->SetEventSink(sdlInput_);
  // A script (the autoplayer in a window) plays through the same input as the mouse.
  Input::SetSource(std::make_shared<CombinedInput>(std::vector<std::shared_ptr<InputSource>>{sdlInput_, scripted_}));
  auto backend = SdlWindowBackend::Create(window_->NativeHandle());
  if (!backend) {
    window_.reset();
    return Error{backend.ErrorText()};
  }
  windowBackend_ = std::move(*backend);
  auto size = window_->DrawableSize();
  Screen::SetSize(size.width, size.height);
  Screen::SetFullscreenFlag(config_.fullscreen);
  RenderPipeline::Get().Attach(windowBackend_.get(), RenderPipeline::Mode::EveryFrame);
  SoundFacility::Get().SetBackend(SdlMixerBackend::OpenOrNull());
  return {};
}

void App::SetWindowSize(int width, int height, bool fullscreen) {
  if (width <= 0 || height <= 0) return;
  Screen::SetFullscreenFlag(fullscreen);
  if (!window_) {
    Screen::SetSize(width, height);
    return;
  }
  // Leave fullscreen first: a fullscreen window keeps the desktop's size whatever it is asked.
  if (!fullscreen) window_->SetFullscreen(false);
  window_->SetSize(width, height);
  if (fullscreen) window_->SetFullscreen(true);
  const PixelSize size = window_->DrawableSize();
  Screen::SetSize(size.width, size.height);
}

void App::SetCurrentWindowSize(int width, int height, bool fullscreen) {
  if (App* app = Current()) {
    app->SetWindowSize(width, height, fullscreen);
  } else if (width > 0 && height > 0) {
    Screen::SetSize(width, height);
    Screen::SetFullscreenFlag(fullscreen);
  }
}

void App::PumpWindow() {
  if (!window_) return;
  const WindowEvents& ev = window_->PumpEvents();
  if (ev.resized) Screen::SetSize(ev.newSize.width, ev.newSize.height);
  if (ev.focusLost) runtime_.InjectFocus(false);
  if (ev.focusGained) runtime_.InjectFocus(true);
  bool suspend = (ev.minimized || ev.focusLost) && !(ev.restored || ev.focusGained);
  bool resume = (ev.restored || ev.focusGained) && !window_->Minimized();
  if (suspend && !suspended_) {
    suspended_ = true;
    SetPaused(true);
  } else if (resume && suspended_) {
    suspended_ = false;
    SetPaused(false);
    // The time away is not game time: the next frame starts from now.
    runtime_.SetDriver(std::make_unique<RealtimeDriver>());
  }
  if (ev.quit && !runtime_.QuitRequested()) RequestQuit();
}

void App::RunDesktop(int maxFrames) {
  while (!QuitRequested() && (maxFrames < 0 || FrameCount() < maxFrames)) DesktopFrame();
  if (QuitRequested()) runtime_.Step();  // the quit reaches the components, which save
}

void App::DesktopFrame() {
  if (suspended_) {
    // Nothing advances while away (the frame that saw the window go delivered the pause);
    // only the window is listened to.
    PumpWindow();
    if (suspended_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      return;
    }
  }
  std::int64_t start = SteadyNowMicros();
  runtime_.Step();
  // vsync is off: pace frames to the target rate ourselves.
  std::int64_t budget = MICROS_PER_SECOND / std::max(1, Time::TargetFrameRate());
  std::int64_t left = start + budget - SteadyNowMicros();
  if (left > 0) std::this_thread::sleep_for(std::chrono::microseconds(left));
}

Status App::SaveScreenshot(const std::string& path) {
  if (!software_) software_ = std::make_unique<SoftwareBackend>();
  RenderPipeline::Get().RenderFrame(*software_);
  Image pixels;
  if (!software_->ReadPixels(pixels)) return Error{"the software renderer gave no pixels"};
  return SavePng(pixels, path);
}

const std::vector<DrawRecord>& App::DrawLog() {
  if (!recorder_) recorder_ = std::make_unique<RecordingBackend>();
  RenderPipeline::Get().RenderFrame(*recorder_);
  return recorder_->Draws();
}

const std::vector<AudioLogEntry>& App::AudioLog() { return SoundFacility::Get().AudioLog(); }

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
  std::error_code ec;
  // SQLite takes a file shorter than its header for a new store, but a store once written holds
  // at least one page (512 bytes or more): a shorter one lost everything, and that must not pass
  // as a first start.
  constexpr std::uintmax_t SMALLEST_STORE = 512;
  bool wasCut = std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) < SMALLEST_STORE && !ec;
  auto opened = SqliteSettings::Open(file);
  if (!opened && !std::filesystem::exists(file, ec)) {
    // Nothing was there to read: the folder itself refuses a new file (a read-only disk, /proc).
    LogError("settings folder " + folder->Root().string() +
             " is not writable, settings are kept in memory only: " + opened.ErrorText());
    settings_ = std::make_unique<MemorySettings>();
    return;
  }
  if (!opened) {
    // Never delete a player's save: move the unreadable file aside and start a fresh one.
    std::filesystem::path aside = file;
    aside += ".unreadable-" + std::to_string(DateTime::UtcNow().UnixSeconds());
    std::filesystem::rename(file, aside, ec);
    if (ec) {
      LogError(opened.ErrorText() + "; it could not be moved aside (" + ec.message() +
               "), so it is left as it is and settings are kept in memory only");
      settings_ = std::make_unique<MemorySettings>();
      return;
    }
    for (const char* side : {"-wal", "-shm"}) {
      std::filesystem::path extra = file;
      extra += side;
      std::filesystem::path extraAside = aside;
      extraAside += side;
      std::filesystem::rename(extra, extraAside, ec);
    }
    LogError(opened.ErrorText() + "; it was moved to " + aside.string());
    opened = SqliteSettings::Open(file);
    wasCut = false;  // said already
  }
  if (!opened) {
    LogError("settings are kept in memory only: " + opened.ErrorText());
    settings_ = std::make_unique<MemorySettings>();
    return;
  }
  if (wasCut) {
    LogWarning("settings file " + file.string() + " was empty or cut short, so no setting could be read from it; a fresh store was started in it");
  }
  auto secure = EncipheredSettings::Open(**opened, config_.secureStoreKey);
  if (secure) secure_ = std::move(*secure);
  else LogError("the enciphered store is unavailable: " + secure.ErrorText());
  settings_ = std::move(*opened);
}

App::~App() {
  if (window_) RenderPipeline::Get().Attach(nullptr, RenderPipeline::Mode::OnRequest);
  runtime_.Shutdown();
  recorder_.reset();
  software_.reset();
  windowBackend_.reset();  // made on the window, so it goes first
  window_.reset();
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
