#pragma once

#include <array>
#include <cstdint>

#include "data/util/MonoSingleton.h"

namespace game {

// The kinds of score event. 2x2 is the square chip, 3x3 the bomb of an L or T shape, 4x1 a line
// bomb and 5x1 the rainbow bomb.
enum class ScoreType : std::int32_t {
  None = -1,
  Match3 = 0,
  ChipCrushByItemBlock = 1,
  MakeItem2x2 = 2,
  MakeItem3x3 = 3,
  MakeItem4x1 = 4,
  MakeItem5x1 = 5,
  CrushItem2x2 = 6,
  CrushItem3x3 = 7,
  CrushItem4x1 = 8,
  CrushItem5x1 = 9,
  MixItem2x2to2x2 = 10,
  MixItem2x2to4x1 = 11,
  MixItem2x2to3x3 = 12,
  MixItem2x2to5x1 = 13,
  MixItem4x1to3x3 = 14,
  MixItem4x1to4x1 = 15,
  MixItem4x1to5x1 = 16,
  MixItem3x3to3x3 = 17,
  MixItem3x3to5x1 = 18,
  MixItem5x1to5x1 = 19,
  RemainMove = 20,
  CollectItem = 21,
  Max = 22,
};

// The one table of score units every award of a level comes from.
class ScoreManager : public MonoSingleton<ScoreManager> {
 public:
  // The extra score of each additional crushed block.
  static constexpr int baseBlockScore = 20;

  // In value order, Match3 first.
  const std::array<int, static_cast<std::size_t>(ScoreType::Max)> scoreArray{
      60, 60, 120, 200, 120, 200, 120, 200, 120, 200, 240, 240, 320, 520, 320, 240, 520, 400, 600, 800, 3000, 4000};

  // 0 for None and for anything outside the table.
  int GetScoreUnit(ScoreType scoreType) const;
};

}  // namespace game
