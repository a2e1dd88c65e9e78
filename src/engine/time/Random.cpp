/*
 * Turns raw 64-bit draws into bounded integers and floats, and makes a seed from the wall clock's
 * microseconds.
 */
#include "engine/time/Random.h"

#include <chrono>

#include "engine/time/WallClock.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range consumes no draw, so the sequence that follows is unaffected.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, because the distance from INT_MIN to INT_MAX overflows an int.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do {
    r = NextU64();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

std::uint64_t Random::ClockSeed() {
  auto t = WallClock::Current().NowUtc().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(t).count());
}

}  // namespace engine
