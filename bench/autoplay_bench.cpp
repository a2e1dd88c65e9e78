#include <benchmark/benchmark.h>

#include "AutoPlayer.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/server/GlobalSetting.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "ingame_ui/GameServices.h"

namespace {

// A shipped level of 25 moves played to its verdict by the autoplayer on the fixed-step clock:
// how many simulated frames, and swaps, one CPU second buys.
constexpr int BENCH_LEVEL = 3;
constexpr std::uint64_t BENCH_SEED = 1;

void BM_AutoplayLevel(benchmark::State& state) {
  std::int64_t frames = 0;
  std::int64_t swaps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::AppConfig config;
    config.memorySettings = true;
    config.seed = BENCH_SEED;
    auto app = std::make_unique<engine::App>(config);
    game::InstallGameServices();
    game::GlobalSetting::LoadConfigData();
    game::ServerDataTable::Instance().LoadTableFromLocalFile();
    auto tables = game::LoadLevelTables();
    if (!tables) {
      state.SkipWithError(tables.ErrorText().c_str());
      return;
    }
    game::InstallLevelTables(*tables);
    chipfall_app::AutoPlayer::Options options;
    options.gid = BENCH_LEVEL;
    options.seed = BENCH_SEED;
    state.ResumeTiming();
    const chipfall_app::AutoPlayer::Outcome outcome = chipfall_app::AutoPlayer::Play(*app, options);
    state.PauseTiming();
    if (outcome.verdict != "win" && outcome.verdict != "lose") {
      state.SkipWithError("the level reached no verdict");
      return;
    }
    frames += outcome.frames;
    swaps += outcome.swaps;
    app.reset();
    game::MapData::main.reset();
    state.ResumeTiming();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["swaps_per_second"] = benchmark::Counter(static_cast<double>(swaps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayLevel)->Unit(benchmark::kMillisecond);

}  // namespace
