/*
 * Measures the coroutine scheduler in two ways: resuming many long-lived routines by stepping the
 * runtime, and starting and stopping a short one without stepping at all.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/routine/Routine.h"

namespace {

// Writes through the pointer at each resume, so the counter must live as long as the runtime is
// stepped.
engine::Routine Ticker(int* n) {
  for (;;) {
    ++*n;
    co_await engine::NextFrame{};
  }
}

// Resumes per second: every routine resumes once per frame.
void BM_RoutineResume(benchmark::State& state) {
  engine::Runtime rt;
  int n = 0;
  for (int i = 0; i < state.range(0); ++i) engine::MainScheduler().Start(Ticker(&n));
  for (auto _ : state) rt.Step();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_RoutineResume)->Arg(100)->Arg(1000)->Arg(10000);

engine::Routine Short() { co_await engine::NextFrame{}; }

void BM_RoutineStartStop(benchmark::State& state) {
  engine::Runtime rt;
  for (auto _ : state) {
    auto h = engine::MainScheduler().Start(Short());
    // No frame is stepped in between, so the awaited frame never comes.
    h.Stop();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_RoutineStartStop);

}  // namespace
