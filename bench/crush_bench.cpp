#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/GoalTarget.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "board/model/PacketGameMapData.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/time/Random.h"
#include "pieces/chips/Chip.h"
#include "pieces/combinations/BombMixEffect.h"
#include "play/GameMain.h"
#include "play/ScoreManager.h"

namespace {

using game::BoardManager;
using game::GameMain;

// A full 9 x 9 board of random chips under a row of generators, built headless as a level start
// builds it.
class HeadlessBoard {
 public:
  HeadlessBoard() {
    engine::Random::Engine().Seed(7);
    gm = &engine::Entity::Create("GameMain").AddComponent<GameMain>();
    bm = &engine::Entity::Create("BoardManager").AddComponent<BoardManager>();
    game::PacketGameMapData record;
    record.gid = 1;
    record.mid = 1;
    std::string text;
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 9; ++x) {
        if (!text.empty()) text += ',';
        text += y == 8 ? "R:G" : "R";
      }
    }
    record.board_data = text;
    auto level = std::make_shared<game::MapData>();
    level->target = game::GoalTarget::Score;
    auto board = game::MapBoardData::Read(record);
    if (!board.Ok()) return;
    level->listBoardData.clear();
    level->listBoardData.push_back(*board);
    level->currentBoardDataIndex = 0;
    game::MapData::main = level;
    bm->StartBoard();
    built = true;
  }
  ~HeadlessBoard() {
    game::MapData::main.reset();
    game::MapData::ClearStores();
  }

  // Frames until the controller has seen a quiet board for a few frames in a row (a generator
  // may start a chip in the frame after the last one lands); -1 when it never settles.
  int RunUntilStill(int maxFrames = 2000) {
    int quiet = 0;
    for (int i = 1; i <= maxFrames; ++i) {
      rt.Step();
      quiet = gm->CanIWait() ? quiet + 1 : 0;
      if (quiet >= QUIET_FRAMES) return i;
    }
    return -1;
  }

  bool Full() const {
    for (const auto& [key, ref] : bm->slots) {
      if (ref.Get() != nullptr && ref->GetChip() == nullptr) return false;
    }
    return true;
  }

  // Matching ends a frame before the first fall is counted, so one quiet frame is not enough.
  static constexpr int QUIET_FRAMES = 5;
  engine::Runtime rt;
  GameMain* gm = nullptr;
  BoardManager* bm = nullptr;
  bool built = false;
};

// One cascade: the centre 3 x 3 crushed as a bomb would, then falls and refills until still.
void BM_CascadeNineByNine(benchmark::State& state) {
  HeadlessBoard b;
  if (!b.built || b.RunUntilStill() < 0) {
    state.SkipWithError("the board did not build or settle");
    return;
  }
  std::int64_t frames = 0;
  for (auto _ : state) {
    b.gm->EventCounter();
    for (int x = 3; x <= 5; ++x) {
      for (int y = 3; y <= 5; ++y) {
        b.bm->SlotCrush(x, y, true, game::ScoreType::Match3, true, 0, -1, game::Side::Null, false, -1, false);
      }
    }
    const int n = b.RunUntilStill();
    if (n < 0 || !b.Full()) {
      state.SkipWithError("a cascade did not settle on a full board");
      return;
    }
    frames += n;
  }
  state.counters["sim_frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["frames_per_cascade"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CascadeNineByNine)->Unit(benchmark::kMillisecond);

// One double-rainbow combination in the centre of a full board, its wave over every cell, then the
// refill until the board is still again.
void BM_DoubleRainbowNineByNine(benchmark::State& state) {
  HeadlessBoard b;
  if (!b.built || b.RunUntilStill() < 0) {
    state.SkipWithError("the board did not build or settle");
    return;
  }
  game::BombMixEffect::Initialize();
  std::int64_t frames = 0;
  for (auto _ : state) {
    game::Slot* at = b.bm->GetSlot(4, 4);
    game::Slot* from = b.bm->GetSlot(4, 3);
    for (game::Slot* s : {at, from}) {
      if (game::Chip* c = s->GetChip()) c->HideChip(true);
    }
    game::BombMixEffect::Mix(game::ChipType::RainbowBomb, game::ChipType::RainbowBomb, at->slotForChip.Get(),
                             from->slotForChip.Get(), -1, -1, game::Side::Null);
    const int n = b.RunUntilStill(4000);
    if (n < 0 || !b.Full()) {
      state.SkipWithError("the combination did not settle on a full board");
      return;
    }
    frames += n;
  }
  state.counters["frames_per_combination"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DoubleRainbowNineByNine)->Unit(benchmark::kMillisecond);

// One match-analysis pass over every slot of a still board.
void BM_MatchAnalizAllSlots(benchmark::State& state) {
  HeadlessBoard b;
  if (!b.built || b.RunUntilStill() < 0) {
    state.SkipWithError("the board did not build or settle");
    return;
  }
  int slots = 0;
  for (auto _ : state) {
    slots = 0;
    for (auto& [key, ref] : b.bm->slots) {
      const game::Slot* s = ref.Get();
      if (s == nullptr || s->slotForChip.Get() == nullptr) continue;
      std::optional<GameMain::Solution> found = s->slotForChip->MatchAnaliz(false);
      benchmark::DoNotOptimize(found);
      ++slots;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * slots);
}
BENCHMARK(BM_MatchAnalizAllSlots);

}  // namespace
