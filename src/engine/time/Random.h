#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// The engine's seeded generator (xoshiro256**): one seed reproduces every draw, on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t NextU64();
  // [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // [min, max] inclusive of both ends.
  float Range(float minInclusive, float maxInclusive);
  // [0, 1].
  float Value();
  bool Chance(float probability) { return Value() < probability; }
  template <class T>
  void Shuffle(std::vector<T>& v) {
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) {
      int j = Range(0, i + 1);
      std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
    }
  }

  // The process-wide generator the game draws from; seeded from config at start-up.
  static Random& Engine();
  // A seed taken from the installed wall clock: deterministic when tests install a fake clock.
  static std::uint64_t ClockSeed();

 private:
  std::uint64_t s_[4];
};

}  // namespace engine
