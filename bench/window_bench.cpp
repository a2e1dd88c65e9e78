#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "GameApp.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/server/GlobalSetting.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "engine/platform/Window.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SdlWindowBackend.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/render/TextureIO.h"
#include "ingame_ui/GameServices.h"
#include "support/VirtualDisplay.h"

extern char** environ;

namespace {

// What a frame costs to draw, and what the game costs at rest, on the machine's CPU: the frames of
// an autoplayed busy level drawn by the recording backend (the game's own side of drawing), by
// SDL's software renderer off screen, and by the window backend on SDL's software renderer under
// a virtual X server; and the whole game process in the lobby, doing nothing, in a window.
constexpr std::uint64_t BENCH_SEED = 1;
constexpr int BUSY_LEVEL = 3;
// Played after the first playable frame: the swaps and cascades of the level's first moves.
constexpr int BUSY_FRAMES = 300;
constexpr int LOBBY_SETTLE_FRAMES = 240;
constexpr int LOBBY_IDLE_FRAMES = 600;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

// The one virtual display of the benchmarks, started when first asked for; null without Xvfb.
test::VirtualDisplay* Display() {
  static std::unique_ptr<test::VirtualDisplay> display = [] {
    std::unique_ptr<test::VirtualDisplay> d;
    if (!test::HaveXvfb()) return d;
    d = std::make_unique<test::VirtualDisplay>();
    if (!d->Start()) d.reset();
    return d;
  }();
  return display.get();
}

enum class Drawer { Recording, SoftwareOffscreen, SoftwareWindow };

// A window on the virtual display with the window backend on SDL's software renderer.
struct SoftwareWindow {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::SdlWindowBackend> backend;
  ~SoftwareWindow() {
    backend.reset();  // made on the window, so it goes first
    window.reset();
  }
};

std::optional<std::string> OpenSoftwareWindow(SoftwareWindow& out) {
  test::VirtualDisplay* display = Display();
  if (display == nullptr) return "no virtual display (Xvfb missing or not answering)";
  setenv("DISPLAY", display->Name().c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  setenv("SDL_RENDER_DRIVER", "software", 1);
  auto window = engine::Window::Create("chipfall bench", 720, 1280, false, false);
  if (!window) return window.ErrorText();
  out.window = std::move(*window);
  auto backend = engine::SdlWindowBackend::Create(out.window->NativeHandle());
  if (!backend) return backend.ErrorText();
  // SDL_RENDER_DRIVER names the driver whatever the backend asks for, so the renderer made is
  // SDL's software one even where the backend believes it got an accelerated one.
  out.backend = std::move(*backend);
  return std::nullopt;
}

// Each frame of the level is drawn in the render phase by the chosen backend; only the drawing
// is timed, on this thread's CPU clock, from the level's first playable frame on.
void BusyLevelFrame(benchmark::State& state, Drawer drawer) {
  SoftwareWindow window;
  engine::RecordingBackend recording;
  std::unique_ptr<engine::SoftwareBackend> offscreen;
  engine::RenderBackend* backend = &recording;
  if (drawer == Drawer::SoftwareWindow) {
    if (auto problem = OpenSoftwareWindow(window)) {
      state.SkipWithError(("skipped: " + *problem).c_str());
      return;
    }
    backend = window.backend.get();
  } else if (drawer == Drawer::SoftwareOffscreen) {
    offscreen = std::make_unique<engine::SoftwareBackend>();
    backend = offscreen.get();
  }
  // For comparing the window's two ways of drawing (not timed): CHIPFALL_BENCH_CAPTURE_DIR keeps
  // a few of the window's frames as PNG files, and CHIPFALL_BENCH_TRIANGLES=1 draws every quad as
  // triangles, as the window did before it copied plain quads.
  const char* captureDir = std::getenv("CHIPFALL_BENCH_CAPTURE_DIR");
  if (window.backend && std::getenv("CHIPFALL_BENCH_TRIANGLES") != nullptr) window.backend->SetCopyQuads(false);
  double drawSeconds = 0;
  std::int64_t frames = 0;
  double rss = 0;
  for (auto _ : state) {
    auto app = bench::MakeGameApp(state, BENCH_SEED);
    if (!app) return;
    bool timing = false;
    app->GetRuntime().AddHook(engine::Phase::Render, [&] {
      if (window.window) window.window->PumpEvents();
      const bool capture = captureDir != nullptr && window.backend && timing && frames % 60 == 30;
      if (capture) window.backend->CaptureNextFrame();
      const double before = ThreadCpuSeconds();
      engine::RenderPipeline::Get().RenderFrame(*backend);
      if (capture) {
        engine::Image pixels;
        const std::string name = "busy_frame_" + std::to_string(frames) + ".png";
        if (window.backend->ReadPixels(pixels)) (void)engine::SavePng(pixels, std::filesystem::path(captureDir) / name);
      }
      if (!timing) return;
      drawSeconds += ThreadCpuSeconds() - before;
      ++frames;
    });
    chipfall_app::AutoPlayer::Options options;
    options.gid = BUSY_LEVEL;
    options.seed = BENCH_SEED;
    const int firstFrame = app->FrameCount();
    engine::App* running = app.get();
    options.onPlayable = [&timing, &options, running, firstFrame] {
      timing = true;
      options.maxFrames = running->FrameCount() - firstFrame + BUSY_FRAMES;
    };
    // maxFrames counts from the level's start; a generous bound until the playable frame sets it.
    options.maxFrames = 100000;
    const chipfall_app::AutoPlayer::Outcome outcome = chipfall_app::AutoPlayer::Play(*app, options);
    if (!outcome.error.empty()) {
      state.SkipWithError(outcome.error.c_str());
      return;
    }
    state.SetIterationTime(drawSeconds);
    rss = ResidentMegabytes();
    app.reset();
    game::MapData::main.reset();
  }
  state.counters["cpu_ms_per_frame"] = frames > 0 ? 1000.0 * drawSeconds / static_cast<double>(frames) : 0.0;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["rss_mb"] = rss;
}

void BM_BusyLevelFrame_Recording(benchmark::State& state) { BusyLevelFrame(state, Drawer::Recording); }
void BM_BusyLevelFrame_SoftwareOffscreen(benchmark::State& state) {
  BusyLevelFrame(state, Drawer::SoftwareOffscreen);
}
void BM_BusyLevelFrame_SoftwareWindow(benchmark::State& state) { BusyLevelFrame(state, Drawer::SoftwareWindow); }
BENCHMARK(BM_BusyLevelFrame_Recording)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyLevelFrame_SoftwareOffscreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyLevelFrame_SoftwareWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

struct ProcessCost {
  double cpuSeconds = 0;
  double wallSeconds = 0;
};

// The game itself, as a player starts it in a window, run for `frames` frames: its whole
// process's CPU (every thread) and its wall time.
// CHIPFALL_BENCH_GAME names another build of the game, to measure two builds side by side.
std::string GameBinary() {
  const char* other = std::getenv("CHIPFALL_BENCH_GAME");
  return other != nullptr && *other != '\0' ? other : CHIPFALL_BINARY;
}

std::optional<ProcessCost> RunGameFrames(const std::string& display, const std::string& dataDir, int frames) {
  const std::string framesText = std::to_string(frames);
  const std::string binary = GameBinary();
  std::vector<std::string> args = {binary, "--windowed", "--frames", framesText, "--data-dir", dataDir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_RENDER_DRIVER");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  ProcessCost cost;
  cost.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cost.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return cost;
}

// The lobby at rest: two runs of the game that differ only in how many frames they stay, so that
// start-up (and the way to the lobby) cancels out and what is left is the idle frames' cost.
void BM_LobbyIdleCpu(benchmark::State& state) {
  test::VirtualDisplay* display = Display();
  if (display == nullptr) {
    state.SkipWithError("skipped: no virtual display (Xvfb missing or not answering)");
    return;
  }
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "chipfall-bench-lobby";
  double percent = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data / "short");
    std::filesystem::create_directories(data / "long");
    auto shortRun = RunGameFrames(display->Name(), (data / "short").string(), LOBBY_SETTLE_FRAMES);
    auto longRun = RunGameFrames(display->Name(), (data / "long").string(), LOBBY_SETTLE_FRAMES + LOBBY_IDLE_FRAMES);
    if (!shortRun || !longRun) {
      state.SkipWithError("the game did not run its frames in the window");
      return;
    }
    const double cpu = longRun->cpuSeconds - shortRun->cpuSeconds;
    const double wall = longRun->wallSeconds - shortRun->wallSeconds;
    state.SetIterationTime(cpu);
    percent = wall > 0 ? 100.0 * cpu / wall : 0.0;
  }
  std::filesystem::remove_all(data);
  state.counters["percent_of_a_core"] = percent;
  state.counters["idle_frames"] = LOBBY_IDLE_FRAMES;
}
BENCHMARK(BM_LobbyIdleCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
