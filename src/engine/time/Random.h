#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// The engine's seeded generator (xoshiro256**): one seed reproduces every draw, on every platform.
class Random {
 public:
  explicit constexpr Random(std::uint64_t seed = 1) : s_{} { Seed(seed); }
  constexpr void Seed(std::uint64_t seed) {
    for (auto& s : s_) s = SplitMix(seed);
  }
  // Inline: the board draws from here for every cell of most frames.
  std::uint64_t NextU64() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }
  // [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // [min, max] inclusive of both ends.
  float Range(float minInclusive, float maxInclusive);
  // [0, 1].
  float Value() {
    // 24 random bits over [0, 2^24], so both ends can come up.
    const std::uint64_t r = NextU64() >> 40;
    return static_cast<float>(static_cast<double>(r) / static_cast<double>((1ULL << 24) - 1));
  }
  bool Chance(float probability) { return Value() < probability; }
  template <class T>
  void Shuffle(std::vector<T>& v) {
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) {
      int j = Range(0, i + 1);
      std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
    }
  }

  // The process-wide generator the game draws from; seeded from config at start-up. Constant-
  // initialised with seed 1 (what it held before any seeding), so asking for it tests no guard.
  static Random& Engine();
  // A seed taken from the installed wall clock: deterministic when tests install a fake clock.
  static std::uint64_t ClockSeed();

 private:
  static constexpr std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  static constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4];
};

namespace detail {
inline constinit Random engineRandom{1};
}  // namespace detail

inline Random& Random::Engine() { return detail::engineRandom; }

}  // namespace engine
