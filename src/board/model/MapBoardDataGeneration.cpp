/*
 * Draws random chips from weighted bags and carries out the first fill of a sub-board.
 * FirstChipGeneration settles which cells hold a chip, draws the open ones while avoiding
 * ready-made matches, and then shifts colours from 1-based to 0-based ids. It must run once per
 * filling, because on a second run colour 0 would pass for a cell still to be drawn.
 * AddChipTypeInRandomList later widens the bag and the live weighted tables during play.
 */
#include <algorithm>
#include <vector>

#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"

namespace game {

RandomBag MapBoardData::GenerateRandomList(std::span<const std::int32_t> weights) {
  return RandomBag::FromWeights(weights);
}

std::array<std::int32_t, 6> MapBoardData::EffectiveDropBlockProb() const {
  const bool any = std::any_of(dropBlockProb.begin(), dropBlockProb.end(), [](std::int32_t w) { return w > 0; });
  return any ? dropBlockProb : DEFAULT_DROP_BLOCK_PROB;
}

// Counts from the weights and not from the bag, so a colour that AddChipTypeInRandomList appended
// is not included.
std::int32_t MapBoardData::GetChipCount() const {
  const auto weights = EffectiveDropBlockProb();
  return static_cast<std::int32_t>(std::count_if(weights.begin(), weights.end(), [](std::int32_t w) { return w > 0; }));
}

std::int32_t MapBoardData::GetRandomChip(engine::Random& random) const {
  // Before the build has made the bag (an editor preview, a test), draw from the weights directly.
  if (dropRandomChipColor.Empty()) return GenerateRandomList(EffectiveDropBlockProb()).Draw(random);
  return dropRandomChipColor.Draw(random);
}

// The colour here is a 0-based id as held in the bag, not the 1-based value of the level text.
std::int32_t MapBoardData::GetRandomChipExceptOneColor(std::int32_t colour, engine::Random& random) const {
  if (dropRandomChipColor.Empty()) return GenerateRandomList(EffectiveDropBlockProb()).DrawExcept(colour, random);
  return dropRandomChipColor.DrawExcept(colour, random);
}

std::int32_t MapBoardData::GetRandomBringDown(engine::Random& random) const {
  const MapData* level = MapData::main.get();
  // Without a level, or before InitForGamePlay has filled its bag, the default weights serve for
  // this one draw.
  if (level == nullptr || level->dropRandomBringDown.Empty()) {
    return GenerateRandomList(MapData::DEFAULT_DROP_BRING_DOWN_PROB).Draw(random);
  }
  return level->dropRandomBringDown.Draw(random);
}

void MapBoardData::FirstChipGeneration(engine::Random& random) {
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const IBlockType block = blocks[x][y];
      if (!slots[x][y]) {
        chips[x][y] = -1;
      } else if (block != IBlockType::None && !MapData::IsBlockTypeIncludingChip(block)) {
        chips[x][y] = -1;
      }
      // A block that includes a chip cannot stay without one, so -1 becomes 0 and the second pass
      // draws a colour.
      if (MapData::IsBlockTypeIncludingChip(block) && chips[x][y] == -1) chips[x][y] = 0;
      if (MapData::IsNumberChocolate(block) && inOrder[x][y] == 1) {
        // The block's distance from NumberChocolate is the 1-based colour: a distance of 3 stores
        // 3, which the last pass turns into id 2.
        chips[x][y] = static_cast<std::int32_t>(block) - static_cast<std::int32_t>(IBlockType::NumberChocolate);
      }
    }
  }
  // Drawing waits until the first pass is done, so the match test does not see colours on cells
  // that are about to lose their chip.
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (chips[x][y] == 0) NewRandomChipFirstGeneration(x, y, true, random);
    }
  }
  // The shift has its own pass because the match test compares 1-based values; shifting during the
  // draw would mix both numberings.
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const std::int32_t c = chips[x][y];
      // A 4 becomes id 3, while -1, 9 and 10 keep their value.
      if (c > 0 && c != 9 && c != 10) chips[x][y] = c - 1;
    }
  }
}

void MapBoardData::NewRandomChipFirstGeneration(std::int32_t x, std::int32_t y, bool avoidMatch,
                                                engine::Random& random) {
  if (!InGrid(x, y)) return;
  // The limit ends the loop when a match cannot be avoided, as with a single colour; the last draw
  // then stays.
  constexpr int MAX_REDRAWS = 100;
  chips[x][y] = GetRandomChip(random) + 1;
  if (!avoidMatch) return;
  const auto g = [this](std::int32_t a, std::int32_t b) { return GetChip(a, b); };
  // True when the chip ends or centres a line of three, or completes a 2 x 2 square. A 3 at (4, 4)
  // between 3s at (3, 4) and (5, 4) is such a line. Neighbours off the board or not yet drawn read
  // as 0 and cannot equal a drawn colour, which is at least 1.
  const auto completesPattern = [&]() {
    const std::int32_t c = chips[x][y];
    return (c == g(x, y + 1) && c == g(x, y + 2)) || (c == g(x + 1, y) && c == g(x + 2, y)) ||
           (c == g(x, y - 1) && c == g(x, y - 2)) || (c == g(x - 1, y) && c == g(x - 2, y)) ||
           (c == g(x - 1, y) && c == g(x + 1, y)) || (c == g(x, y - 1) && c == g(x, y + 1)) ||
           (c == g(x - 1, y + 1) && c == g(x, y + 1) && c == g(x - 1, y)) ||
           (c == g(x, y + 1) && c == g(x + 1, y + 1) && c == g(x + 1, y)) ||
           (c == g(x - 1, y) && c == g(x - 1, y - 1) && c == g(x, y - 1)) ||
           (c == g(x, y - 1) && c == g(x + 1, y - 1) && c == g(x + 1, y));
  };
  for (int draw = 0; draw < MAX_REDRAWS && completesPattern(); ++draw) chips[x][y] = GetRandomChip(random) + 1;
}

void MapBoardData::AddChipTypeInRandomList(const std::vector<MapDataGeneratorSpecialDrop*>& liveTables,
                                           engine::Random& random) {
  constexpr std::int32_t ADDED_BAG_COPIES = 20;
  constexpr std::int32_t ADDED_TABLE_WEIGHT = 30;
  std::vector<std::int32_t> freeColours;
  // Bag colours count from 0, whereas the table colours further down count from 1.
  for (std::int32_t c = 0; c < MapData::MaxBlockColor; ++c) {
    if (!dropRandomChipColor.Contains(c)) freeColours.push_back(c);
  }
  // When the bag already has each colour nothing is appended, but the tables are still handled.
  if (!freeColours.empty()) {
    const auto pick = freeColours[static_cast<std::size_t>(random.Range(0, static_cast<int>(freeColours.size())))];
    dropRandomChipColor.Append(pick, ADDED_BAG_COPIES);
  }

  std::vector<MapDataGeneratorSpecialDrop*> tables;
  for (auto* table : liveTables) {
    if (table != nullptr) tables.push_back(table);
  }
  if (tables.empty()) return;
  std::vector<std::int32_t> candidates;
  for (std::int32_t c = 1; c <= MapData::MaxBlockColor; ++c) {
    // One table giving the colour a weight above 0 rules it out for the whole set; entries with
    // weight 0 do not count as use.
    const bool used = std::any_of(tables.begin(), tables.end(), [c](const MapDataGeneratorSpecialDrop* t) {
      return std::any_of(t->dropBlocks.begin(), t->dropBlocks.end(),
                         [c](const MapDataDropProbBlock& e) { return e.prob > 0 && e.chipColor == c; });
    });
    if (!used) candidates.push_back(c);
  }
  if (candidates.empty()) return;
  // One draw serves all tables, and it is separate from the bag's, so the two added colours may
  // differ.
  const std::int32_t c = candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
  for (auto* table : tables) {
    // The plain chip of colour c sits at index c - 1 ("N1" is entry 0). Index c would overwrite
    // another code's entry (c = 6 is "N1H"), losing that entry's weight.
    table->dropBlocks[static_cast<std::size_t>(c - 1)] = MapDataDropProbBlock(ChipType::SimpleChip, c, ADDED_TABLE_WEIGHT);
    // The total must follow the changed entry: if a weight goes from 0 to 30 beside others summing
    // to 100, it becomes 130. The sum is capped to fit 32 bits.
    table->totalProb = static_cast<std::int32_t>(std::min<std::int64_t>(table->SumOfWeights(), INT32_MAX));
  }
}

}  // namespace game
