/*
 * Plays levels with the autoplayer and times a chosen part of each run. An iteration builds a new
 * app with the clock stopped, plays one level with a fixed seed, then drops the app and the loaded
 * map. The three benchmarks share this loop and differ in where the clock starts and stops around
 * the first playable frame, which the autoplayer reports through a callback during play.
 */
#include <benchmark/benchmark.h>

#include "AutoPlayer.h"
#include "GameApp.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/server/GlobalSetting.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "ingame_ui/GameServices.h"

namespace {

// Shipped levels played to their verdicts by the autoplayer on the fixed-step clock: how many
// simulated frames, and swaps, one CPU second buys; with start-up (the scene, the board, the
// first frame) and without it; and start-up alone.
constexpr std::uint64_t BENCH_SEED = 1;
constexpr int STARTUP_LEVEL = 3;

enum class Timed { Whole, AfterStartUp, StartUpOnly };

void PlayLevels(benchmark::State& state, int gid, Timed timed) {
  std::int64_t frames = 0;
  std::int64_t swaps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto app = bench::MakeGameApp(state, BENCH_SEED);
    if (!app) return;
    chipfall_app::AutoPlayer::Options options;
    options.gid = gid;
    options.seed = BENCH_SEED;
    int playableAt = 0;
    engine::App* running = app.get();
    const int firstFrame = app->FrameCount();
    options.onPlayable = [&state, &playableAt, running, firstFrame, timed] {
      playableAt = running->FrameCount() - firstFrame;
      if (timed == Timed::AfterStartUp) state.ResumeTiming();
      if (timed == Timed::StartUpOnly) state.PauseTiming();
    };
    if (timed != Timed::AfterStartUp) state.ResumeTiming();
    const chipfall_app::AutoPlayer::Outcome outcome = chipfall_app::AutoPlayer::Play(*app, options);
    // A start-up run was already paused in the callback, and the rest of its level played on
    // untimed.
    if (timed != Timed::StartUpOnly) state.PauseTiming();
    if (outcome.verdict != "win" && outcome.verdict != "lose") {
      state.SkipWithError("the level reached no verdict");
      return;
    }
    // Frames before the playable one are left out when their time is: playable at frame 120 of
    // 1000, the run counts 880.
    frames += timed == Timed::AfterStartUp ? outcome.frames - playableAt : outcome.frames;
    swaps += outcome.swaps;
    app.reset();
    // The map is global, so without this it would outlive the app into the next iteration.
    game::MapData::main.reset();
    // The next iteration begins by pausing the clock, so it has to be running again here.
    state.ResumeTiming();
  }
  if (timed != Timed::StartUpOnly) {
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["swaps_per_second"] = benchmark::Counter(static_cast<double>(swaps), benchmark::Counter::kIsRate);
  }
}

void BM_AutoplayLevel(benchmark::State& state) { PlayLevels(state, static_cast<int>(state.range(0)), Timed::Whole); }
BENCHMARK(BM_AutoplayLevel)->Arg(3)->Arg(10)->Arg(31)->Unit(benchmark::kMillisecond);

void BM_AutoplayLevelAfterStartUp(benchmark::State& state) {
  PlayLevels(state, static_cast<int>(state.range(0)), Timed::AfterStartUp);
}
BENCHMARK(BM_AutoplayLevelAfterStartUp)->Arg(3)->Arg(10)->Arg(31)->Unit(benchmark::kMillisecond);

// From an empty app to the level's first playable frame.
void BM_LevelStartUp(benchmark::State& state) { PlayLevels(state, STARTUP_LEVEL, Timed::StartUpOnly); }
BENCHMARK(BM_LevelStartUp)->Unit(benchmark::kMillisecond);

}  // namespace
