#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/WallClock.h"

namespace engine {

class EncipheredSettings;
class HttpTransport;
class RecordingBackend;
class ScriptedInput;
class SdlInputSource;
class SdlWindowBackend;
class SoftwareBackend;
class SqliteSettings;
class Window;
struct AudioLogEntry;
struct DrawRecord;

struct AppConfig {
  // Headless: the fixed-step clock, scripted input, null audio, pixels only on request.
  // Otherwise a window, real time, the mixer.
  bool headless = true;
  int width = 720;
  int height = 1280;
  bool fullscreen = false;
  std::uint64_t seed = 1;
  int targetFrameRate = 60;
  // Empty: the default data folder ($XDG_DATA_HOME/chipfall).
  std::string dataDir;
  // Empty: found as Content::RootCandidates lists, the first folder holding
  // `contentRequiredFile` (empty: any existing folder); ContentStatus() says when none does.
  std::string contentDir;
  std::string contentRequiredFile;
  // Tests run on a fake wall clock unless they ask for the real one.
  bool fakeWallClock = true;
  // Settings kept in memory only (no data folder is touched).
  bool memorySettings = false;
  // The HTTP transport requests go through; none: every request fails at once as offline.
  std::shared_ptr<HttpTransport> http;
  // The enciphered store's key text; the shipped configuration may replace it.
  std::string secureStoreKey = "chipfall-local-secure-store";

  static AppConfig Headless(int width = 720, int height = 1280) {
    AppConfig c;
    c.width = width;
    c.height = height;
    return c;
  }
};

// The engine as the game and its tests see it: a runtime, its clocks, and the run loops.
class App {
 public:
  explicit App(AppConfig config);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App* Current();
  // Different for every App of the process, even one made where an earlier one stood, so what is
  // kept per App can tell a new App from the one before it.
  std::uint64_t Serial() const { return serial_; }

  Runtime& GetRuntime() { return runtime_; }
  const AppConfig& Config() const { return config_; }
  const std::string& DataDir() const { return dataDir_; }
  // Success, or the error naming the content folders tried when none held the required file.
  const Status& ContentStatus() const { return contentStatus_; }

  // Builds the first scene at once (scenes are registered with SceneLoader beforehand).
  bool Boot(std::string_view scene);

  void Step();
  void RunFrames(int n);
  // Steps until pred holds (checked before each frame); false when maxFrames pass first.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames);
  void RunSeconds(float seconds);
  int FrameCount() const;

  // A pause (and a quit) also writes the settings through to the disk.
  void SetPaused(bool paused);
  void SetFocus(bool focused);
  void RequestQuit();
  bool QuitRequested() const { return runtime_.QuitRequested(); }

  // The player's persistent settings, and the enciphered store beside them.
  KeyValueStore& Settings() { return *settings_; }
  // nullptr when the settings are kept in memory.
  EncipheredSettings* Secure() { return secure_.get(); }

  // The scripted input; in a window its events follow the window's own in each frame.
  ScriptedInput* Input() { return scripted_.get(); }

  // The current scene drawn once by the software rasteriser and written as PNG.
  Status SaveScreenshot(const std::string& path);
  // The current scene drawn once by the recorder: what would be drawn, in order.
  const std::vector<DrawRecord>& DrawLog();
  // What the audio facility started (the null backend of a headless app keeps it).
  const std::vector<AudioLogEntry>& AudioLog();

  // The desktop loop: real time, frames paced to the target rate, until quit (or maxFrames).
  void RunDesktop(int maxFrames = -1);
  // One frame of that loop, for a caller that runs its own: paced, and while the window is away
  // only the window is listened to.
  void DesktopFrame();
  Window* GetWindow() { return window_.get(); }
  // The window's size and mode, and the screen's with it; headless, only the screen's, as if a
  // window had taken the size exactly.
  void SetWindowSize(int width, int height, bool fullscreen);
  // The same on the current app; with no app, on the screen alone.
  static void SetCurrentWindowSize(int width, int height, bool fullscreen);

  WallClock& Clock();
  // The fake clock when the config asked for one, else nullptr.
  FakeWallClock* FakeClock() { return fakeClock_.get(); }

 private:
  void OpenStorage();
  Status RetryOpenWindow();
  static constexpr int WINDOW_RETRY_MS = 250;
  Status OpenWindow();
  void PumpWindow();
  AppConfig config_;
  std::uint64_t serial_ = 0;
  std::string dataDir_;
  Status contentStatus_;
  std::unique_ptr<FakeWallClock> fakeClock_;
  std::unique_ptr<KeyValueStore> settings_;
  std::unique_ptr<EncipheredSettings> secure_;
  std::shared_ptr<ScriptedInput> scripted_;
  std::shared_ptr<SdlInputSource> sdlInput_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<SdlWindowBackend> windowBackend_;
  std::unique_ptr<SoftwareBackend> software_;
  std::unique_ptr<RecordingBackend> recorder_;
  // Minimised or out of focus: the desktop loop stops stepping the game until it comes back.
  bool suspended_ = false;
  Runtime runtime_;
};

}  // namespace engine
