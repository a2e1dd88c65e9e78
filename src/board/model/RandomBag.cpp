/*
 * Draws values by weight from runs of equal values. Append keeps size_ equal to the sum of the run
 * lengths, and the draws pick a position below a total and walk the runs to find its value.
 */
#include "board/model/RandomBag.h"

#include <limits>

namespace game {

namespace {
// Uniform in [0, n) for n >= 1, without the bias of a plain modulo.
std::int64_t UniformBelow(engine::Random& random, std::int64_t n) {
  if (n <= std::numeric_limits<int>::max()) return random.Range(0, static_cast<int>(n));
  const auto un = static_cast<std::uint64_t>(n);
  // The limit is a multiple of n, so redrawing at or above it leaves every remainder equally
  // likely.
  const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % un;
  std::uint64_t r = random.NextU64();
  while (r >= limit) r = random.NextU64();
  return static_cast<std::int64_t>(r % un);
}
}  // namespace

RandomBag RandomBag::FromWeights(std::span<const std::int32_t> weights) {
  RandomBag bag;
  for (std::size_t v = 0; v < weights.size(); ++v) bag.Append(static_cast<std::int32_t>(v), weights[v]);
  return bag;
}

bool RandomBag::Contains(std::int32_t value) const {
  for (const auto& [v, n] : runs_) {
    if (v == value) return true;
  }
  return false;
}

// With runs (0, 2 copies) and (2, 3 copies), index 3 passes the first run, becomes 1 and gives
// value 2.
std::int32_t RandomBag::At(std::int64_t index) const {
  if (index < 0) return 0;
  for (const auto& [v, n] : runs_) {
    if (index < n) return v;
    index -= n;
  }
  return 0;
}

// Only the last run is extended, so a value appended again later gets a second run, and lookups
// must not stop at the first.
void RandomBag::Append(std::int32_t value, std::int64_t copies) {
  if (copies <= 0) return;
  if (!runs_.empty() && runs_.back().first == value) {
    runs_.back().second += copies;
  } else {
    runs_.emplace_back(value, copies);
  }
  size_ += copies;
}

void RandomBag::Clear() {
  runs_.clear();
  size_ = 0;
}

std::int32_t RandomBag::Draw(engine::Random& random) const {
  if (size_ == 0) return 0;
  return At(UniformBelow(random, size_));
}

std::int32_t RandomBag::DrawExcept(std::int32_t value, engine::Random& random) const {
  std::int64_t others = 0;
  for (const auto& [v, n] : runs_) {
    if (v != value) others += n;
  }
  if (size_ <= 1 || others == 0) return value;
  // Drawing again until the colour differs gives each other element the same chance as this.
  std::int64_t index = UniformBelow(random, others);
  // The index counts only the other elements, so runs of the excluded value are skipped without
  // reducing it.
  for (const auto& [v, n] : runs_) {
    if (v == value) continue;
    if (index < n) return v;
    index -= n;
  }
  return value;
}

}  // namespace game
