#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/time/Random.h"

namespace game {

// A bag of values drawn uniformly: value v is in it as many times as its weight, so a draw gives
// v with probability weight / sum. Kept as runs of equal values rather than one element per
// copy, so that a weight of two billion in a level text costs no memory.
class RandomBag {
 public:
  // Value 0 weights[0] times, then 1 weights[1] times, and so on; a weight below 1 adds nothing.
  static RandomBag FromWeights(std::span<const std::int32_t> weights);

  std::int64_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  bool Contains(std::int32_t value) const;
  // The element at a position of the bag as if it were laid out copy by copy; 0 outside.
  std::int32_t At(std::int64_t index) const;
  void Append(std::int32_t value, std::int64_t copies);
  void Clear();

  // A uniformly chosen element; 0 from an empty bag, which never stops a board from filling.
  std::int32_t Draw(engine::Random& random) const;
  // An element other than `value`, uniformly among those; `value` itself when the bag has one
  // element or nothing else.
  std::int32_t DrawExcept(std::int32_t value, engine::Random& random) const;

  const std::vector<std::pair<std::int32_t, std::int64_t>>& Runs() const { return runs_; }
  bool operator==(const RandomBag&) const = default;

 private:
  std::vector<std::pair<std::int32_t, std::int64_t>> runs_;
  std::int64_t size_ = 0;
};

}  // namespace game
