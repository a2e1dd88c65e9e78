#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/model/ChipType.h"
#include "engine/time/Random.h"

namespace game {

// One entry of a generator's fixed drop list. Colours are 1-based as in the level codes; 0 asks
// for a colour chosen when the chip is made.
struct MapDataDropBlock {
  std::int32_t chipColor = 0;
  ChipType chipType = ChipType::SimpleChip;

  MapDataDropBlock() = default;
  MapDataDropBlock(ChipType kind, std::int32_t colour) : chipColor(colour), chipType(kind) {}
  // The editor's form; the text is not read, the entry is a plain chip of random colour.
  explicit MapDataDropBlock(std::string_view /*unused*/) {}

  bool IsRandom() const { return chipType == ChipType::SimpleChip && chipColor == 0; }
  bool operator==(const MapDataDropBlock&) const = default;
};

// One entry of a weighted drop table; weight 0 leaves the entry unused.
struct MapDataDropProbBlock : MapDataDropBlock {
  std::int32_t prob = 0;

  MapDataDropProbBlock() = default;
  MapDataDropProbBlock(ChipType kind, std::int32_t colour, std::int32_t weight)
      : MapDataDropBlock(kind, colour), prob(weight) {}

  bool operator==(const MapDataDropProbBlock&) const = default;
};

// The fixed drop list of one generator cell: its n-th chip of the level comes from entry n.
struct MapDataGeneratorDrop {
  static constexpr std::size_t SIZE = 7;

  std::array<MapDataDropBlock, SIZE> dropBlocks{};
  std::int32_t generatorParseX = 0;
  std::int32_t generatorParseY = 0;

  MapDataGeneratorDrop() = default;
  MapDataGeneratorDrop(std::int32_t x, std::int32_t y) : generatorParseX(x), generatorParseY(y) {}

  bool IsAllRandomValue() const;
  // "xy=e0:e1:...:e6" with a random entry written "0"; "" when every entry is random.
  std::string GetJsonFormat() const;

  bool operator==(const MapDataGeneratorDrop&) const = default;
};

// The weighted drop table of one special generator cell: entry i stands for CODES[i].
struct MapDataGeneratorSpecialDrop {
  static constexpr std::size_t SIZE = 27;
  // The weighted-table code list, in the order the tables and the editor use.
  static constexpr std::array<std::string_view, SIZE> CODES{
      "N1",  "N2",  "N3",  "N4",  "N5",  "N6",  "N1H", "N2H", "N3H", "N4H", "N5H", "N6H", "N1V", "N2V",
      "N3V", "N4V", "N5V", "N6V", "N1B", "N2B", "N3B", "N4B", "N5B", "N6B", "N0W", "N0L", "N0R"};
  // The position of a code in CODES, -1 when absent.
  static int GetCodeIndex(std::string_view code);

  std::array<MapDataDropProbBlock, SIZE> dropBlocks{};
  std::int32_t generatorParseX = 0;
  std::int32_t generatorParseY = 0;
  // The sum of the weights; the board builder computes it.
  std::int32_t totalProb = 0;

  MapDataGeneratorSpecialDrop() = default;
  MapDataGeneratorSpecialDrop(std::int32_t x, std::int32_t y) : generatorParseX(x), generatorParseY(y) {}

  // "GS|xy=code-weight:..." over the entries with a weight above 0; "" when there is none.
  std::string GetJsonFormat() const;
  // The sum of the positive weights, in 64 bits so that no text can overflow it.
  std::int64_t SumOfWeights() const;
  // An entry drawn by weight (the generators' rule: r uniform below the sum, the first entry
  // whose running sum passes r); -1 when no entry has a weight.
  int DrawIndex(engine::Random& random) const;

  bool operator==(const MapDataGeneratorSpecialDrop&) const = default;
};

}  // namespace game
