/*
 * Keeps the one generator behind the weighted tables and scales its top 53 bits to draws below 1.
 */
#include "data/util/ProportionValue.h"

#include <cstdint>

namespace game {

engine::Random& ProportionValue<void>::SharedRandom() {
  static engine::Random random(engine::Random::ClockSeed());
  return random;
}

double ProportionValue<void>::NextDraw() {
  const std::uint64_t bits = SharedRandom().NextU64() >> 11;
  return static_cast<double>(bits) * 0x1.0p-53;
}

}  // namespace game
