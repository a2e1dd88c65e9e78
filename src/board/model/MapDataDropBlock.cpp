/*
 * Turns the drop tables of generator cells into level text and draws entries from the weighted
 * table. Both tables are positional: an entry's index carries meaning, so the fixed list writes a
 * placeholder for a random entry, while the weighted list names each entry by code and can leave
 * unused ones out.
 */
#include "board/model/MapDataDropBlock.h"

#include <limits>

#include "board/model/MapData.h"

namespace game {

bool MapDataGeneratorDrop::IsAllRandomValue() const {
  for (const auto& entry : dropBlocks) {
    if (!entry.IsRandom()) return false;
  }
  return true;
}

std::string MapDataGeneratorDrop::GetJsonFormat() const {
  if (IsAllRandomValue()) return "";
  // The coordinates are joined without a separator, so cell (3, 8) starts with "38=" and the form
  // reads back unambiguously only for single digits.
  std::string text = std::to_string(generatorParseX) + std::to_string(generatorParseY) + "=";
  for (std::size_t i = 0; i < SIZE; ++i) {
    if (i > 0) text += ':';
    const auto& entry = dropBlocks[i];
    text += entry.IsRandom() ? std::string("0") : MapData::GetChipJsonFormat(entry.chipType, entry.chipColor);
  }
  return text;
}

// The match is exact, including case, and the result can index dropBlocks directly.
int MapDataGeneratorSpecialDrop::GetCodeIndex(std::string_view code) {
  for (std::size_t i = 0; i < SIZE; ++i) {
    if (CODES[i] == code) return static_cast<int>(i);
  }
  return -1;
}

std::string MapDataGeneratorSpecialDrop::GetJsonFormat() const {
  std::string entries;
  for (std::size_t i = 0; i < SIZE; ++i) {
    const auto& entry = dropBlocks[i];
    if (entry.prob <= 0) continue;
    // Testing the text rather than the index keeps a separator from appearing in front when the
    // first entries are unused.
    if (!entries.empty()) entries += ':';
    // "N0L" reads as (None, 0), whose own code "0" is not in the code list and would not read
    // back; an entry that still holds what its position's code reads as is written by that code.
    const std::string_view listCode = CODES[i];
    const bool matchesList = entry.chipType == MapData::GetChipTypeFromString(listCode) &&
                             entry.chipColor == MapData::GetChipColorFromString(listCode);
    entries += matchesList ? std::string(listCode) : MapData::GetChipJsonFormat(entry.chipType, entry.chipColor);
    entries += '-';
    entries += std::to_string(entry.prob);
  }
  if (entries.empty()) return "";
  return "GS|" + std::to_string(generatorParseX) + std::to_string(generatorParseY) + "=" + entries;
}

std::int64_t MapDataGeneratorSpecialDrop::SumOfWeights() const {
  std::int64_t sum = 0;
  for (const auto& entry : dropBlocks) {
    // Negative weights are left out here exactly as in DrawIndex; if the two differed, the running
    // sum there would not end at this total.
    if (entry.prob > 0) sum += entry.prob;
  }
  return sum;
}

int MapDataGeneratorSpecialDrop::DrawIndex(engine::Random& random) const {
  const std::int64_t total = SumOfWeights();
  if (total <= 0) return -1;
  std::int64_t r = 0;
  // Range takes int bounds, so a larger total needs the 64-bit draw.
  if (total <= std::numeric_limits<int>::max()) {
    r = random.Range(0, static_cast<int>(total));
  } else {
    r = static_cast<std::int64_t>(random.NextU64() % static_cast<std::uint64_t>(total));
  }
  std::int64_t sum = 0;
  // With weights 2, 0, 3 the total is 5: r of 0 or 1 picks index 0, and r of 2 to 4 picks index 2.
  for (std::size_t i = 0; i < SIZE; ++i) {
    if (dropBlocks[i].prob <= 0) continue;
    sum += dropBlocks[i].prob;
    if (r < sum) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace game
