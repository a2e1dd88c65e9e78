#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/storage/SqliteSettings.h"

namespace {

// A settings file in a fresh temporary folder, removed with the folder afterwards.
class BenchSettings {
 public:
  BenchSettings() {
    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "chipfall-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
      error_ = "cannot create a temporary folder";
      return;
    }
    folder_ = folder;
    auto opened = engine::SqliteSettings::Open(folder_ / "settings.db");
    if (!opened) {
      error_ = opened.ErrorText();
      return;
    }
    settings_ = std::move(opened).Value();
  }
  ~BenchSettings() {
    settings_.reset();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  BenchSettings(const BenchSettings&) = delete;
  BenchSettings& operator=(const BenchSettings&) = delete;

  // Null when the file could not be opened; the benchmark then reports why and stops.
  engine::SqliteSettings* Get(benchmark::State& state) {
    if (!settings_) state.SkipWithError(error_.c_str());
    return settings_.get();
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::SqliteSettings> settings_;
  std::string error_;
};

void ReportWriteFailure(benchmark::State& state, const engine::SqliteSettings& settings) {
  if (!settings.LastWriteStatus()) state.SkipWithError(settings.LastWriteStatus().ErrorText().c_str());
}

// One key rewritten with a new value each time: one commit per call.
void BM_SetIntOneKey(benchmark::State& state) {
  BenchSettings bench;
  engine::SqliteSettings* settings = bench.Get(state);
  if (!settings) return;
  int value = 0;
  for (auto _ : state) settings->SetInt("score", ++value);
  ReportWriteFailure(state, *settings);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntOneKey);

// Writes spread over as many keys as a grown-up save has, so the table is several pages deep.
void BM_SetIntManyKeys(benchmark::State& state) {
  BenchSettings bench;
  engine::SqliteSettings* settings = bench.Get(state);
  if (!settings) return;
  const auto keyCount = static_cast<std::size_t>(state.range(0));
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < keyCount; ++i) keys.push_back("level." + std::to_string(i) + ".stars");
  std::size_t next = 0;
  int value = 0;
  for (auto _ : state) {
    settings->SetInt(keys[next], ++value);
    next = (next + 1) % keyCount;
  }
  ReportWriteFailure(state, *settings);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntManyKeys)->Arg(1000);

void BM_SetText(benchmark::State& state) {
  BenchSettings bench;
  engine::SqliteSettings* settings = bench.Get(state);
  if (!settings) return;
  std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  std::size_t at = 0;
  for (auto _ : state) {
    text[at] = text[at] == 'x' ? 'y' : 'x';
    at = (at + 1) % text.size();
    settings->SetText("save", text);
  }
  ReportWriteFailure(state, *settings);
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetText)->Arg(16)->Arg(4096)->Arg(65536);

// The same value again, as a game that stores its settings every frame does: no commit at all.
void BM_SetIntUnchanged(benchmark::State& state) {
  BenchSettings bench;
  engine::SqliteSettings* settings = bench.Get(state);
  if (!settings) return;
  for (auto _ : state) settings->SetInt("volume", 7);
  ReportWriteFailure(state, *settings);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntUnchanged);

// A write followed by a checkpoint, as on pause: what power-loss durability costs.
void BM_SetIntAndFlush(benchmark::State& state) {
  BenchSettings bench;
  engine::SqliteSettings* settings = bench.Get(state);
  if (!settings) return;
  int value = 0;
  for (auto _ : state) {
    settings->SetInt("score", ++value);
    settings->Flush();
  }
  ReportWriteFailure(state, *settings);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntAndFlush);

}  // namespace
