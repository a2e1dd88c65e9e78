#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "engine/time/Random.h"

namespace game {

template <class T = void>
class ProportionValue;

// One weighted entry: drawn with probability Proportion when a table's proportions sum to 1.
template <class T>
class ProportionValue {
 public:
  ProportionValue(double proportion, T value) : proportion_(proportion), value_(std::move(value)) {}
  double Proportion() const { return proportion_; }
  const T& Value() const { return value_; }

 private:
  double proportion_;
  T value_;
};

// The operations on weighted tables: ProportionValue<>::Create(0.5, x), ChooseByRandom(table).
template <>
class ProportionValue<void> {
 public:
  template <class T>
  static ProportionValue<T> Create(double proportion, T value) {
    return ProportionValue<T>(proportion, std::move(value));
  }

  // Draws from the shared generator.
  template <class T>
  static engine::Result<T> ChooseByRandom(const std::vector<ProportionValue<T>>& entries) {
    return ChooseByRandom(entries, NextDraw());
  }

  // The entry that `draw` (in [0, 1)) falls on. Rounding in proportions written as decimal
  // fractions can leave a draw just past the last entry; that draw belongs to the last entry that
  // can be drawn at all. Only a table with nothing to draw is an error.
  template <class T>
  static engine::Result<T> ChooseByRandom(const std::vector<ProportionValue<T>>& entries, double draw) {
    const ProportionValue<T>* lastDrawable = nullptr;
    for (const auto& entry : entries) {
      if (draw < entry.Proportion()) return entry.Value();
      draw -= entry.Proportion();
      if (entry.Proportion() > 0) lastDrawable = &entry;
    }
    if (lastDrawable != nullptr) return lastDrawable->Value();
    return engine::Error{"The proportions in the collection do not add up to 1."};
  }

  // The shared generator, seeded from the clock when first used.
  static engine::Random& SharedRandom();
  // Uniform in [0, 1): 53 random bits, so 1 itself never comes up.
  static double NextDraw();
};

}  // namespace game
