/*
 * Measures how fast the codecs decode JSON, gzip, Base64 and AES in ECB mode. Each benchmark
 * prepares its input with the matching encoder before the loop, so only decoding is timed, and
 * reports bytes per second. Results pass through DoNotOptimize so that the compiler cannot drop
 * the work.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/codec/Base64.h"
#include "engine/codec/Crypto.h"
#include "engine/codec/Gzip.h"
#include "engine/codec/Json.h"

namespace {

using engine::codec::Bytes;

// A server table of the usual shape: an array of small flat objects.
std::string TableText(int rows) {
  engine::Json table = engine::Json::array();
  for (int i = 0; i < rows; ++i) {
    // Row 2, for example, is named item_2 and has the price 2.5.
    table.push_back({{"id", i}, {"name", "item_" + std::to_string(i)}, {"price", i * 1.25}, {"tags", {"a", "b"}}});
  }
  return engine::codec::DumpJson(table);
}

void BM_ParseJson(benchmark::State& state) {
  const std::string text = TableText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine::codec::ParseJson(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseJson)->Arg(1000);

void BM_GzipInflate(benchmark::State& state) {
  const std::string text = TableText(10000);
  const Bytes packed = engine::codec::GzipDeflate(engine::codec::AsBytes(text));
  for (auto _ : state) benchmark::DoNotOptimize(engine::codec::GzipInflate(packed));
  // The rate counts the inflated text, not the packed input.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_GzipInflate);

void BM_Base64Decode(benchmark::State& state) {
  const std::string text = engine::codec::Base64Encode(engine::codec::RandomBytes(1 << 20));
  for (auto _ : state) benchmark::DoNotOptimize(engine::codec::Base64Decode(text));
  // The rate counts encoded characters, about a third more than the 1 MiB they decode to.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Base64Decode);

void BM_AesEcbDecrypt(benchmark::State& state) {
  const Bytes key(16, 7);
  // The result is dereferenced at once, so the key needs a length the cipher accepts; 16 bytes is
  // an AES-128 key.
  const Bytes cipher = *engine::codec::AesEcbEncrypt(key, engine::codec::RandomBytes(1 << 20));
  for (auto _ : state) benchmark::DoNotOptimize(engine::codec::AesEcbDecrypt(key, cipher));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(cipher.size()));
}
BENCHMARK(BM_AesEcbDecrypt);

}  // namespace
