#include <benchmark/benchmark.h>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Targets.h"
#include "engine/tween/TweenManager.h"

namespace {

// One 60 fps frame of n world moves. They ping-pong forever so that every frame has all n to do.
// Chips sit under a board, as in the game, so each move also maps through the parent's matrix.
void MoveTweensPerFrame(benchmark::State& state, bool parented) {
  engine::Runtime rt;
  engine::TweenManager::Get();
  const int n = static_cast<int>(state.range(0));
  engine::Transform* board = parented ? &engine::Entity::Create("Board").GetTransform() : nullptr;
  if (board) board->SetLocalPosition({-4, -4, 0});
  for (int i = 0; i < n; ++i) {
    engine::Transform& chip = engine::Entity::Create("Chip", board).GetTransform();
    engine::Vec3 end{static_cast<float>(i % 9), static_cast<float>(i / 9 % 9), 0};
    engine::tw::Move(chip, end, 0.5f).SetLoops(-1, engine::LoopType::PingPong);
  }
  rt.Step();
  for (auto _ : state) rt.Step();
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_MoveTweensAtRoots(benchmark::State& state) { MoveTweensPerFrame(state, false); }
void BM_MoveTweensUnderABoard(benchmark::State& state) { MoveTweensPerFrame(state, true); }

BENCHMARK(BM_MoveTweensAtRoots)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveTweensUnderABoard)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
