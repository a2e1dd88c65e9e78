/*
 * Converts a level's collect goals between text codes and CollectBlockType, and writes a goal as
 * code and count. Reading folds several variant codes into one kind, while writing gives a single
 * code per kind, so a round trip through the kind can lose the variant.
 */
#include "board/model/MapDataCollectBlock.h"

#include <array>
#include <utility>

namespace game {

// Writes the stored code as it stands, without checking it against the table: "N3" with count 20
// becomes "N3:20". A goal with no code or a zero count yields empty text.
std::string MapDataCollectBlock::GetJsonFormat() const {
  if (blockType.empty() || count == 0) return "";
  return blockType + ":" + std::to_string(count);
}

CollectBlockType MapDataCollectBlock::GetCollectBlockTypeFromString(std::string_view code) {
  using C = CollectBlockType;
  // Codes are compared whole and never split at the dot, so each accepted variant needs its own
  // row; "O2.3" is Crunky but "O2.4" falls through to Null.
  static constexpr std::pair<std::string_view, C> TABLE[] = {
      {"N1", C::NormalRed},
      {"N2", C::NormalOrange},
      {"N3", C::NormalYellow},
      {"N4", C::NormalGreen},
      {"N5", C::NormalBlue},
      {"N6", C::NormalPurple},
      {"RB", C::RescueGingerMan},
      {"N0D", C::BringDown},
      {"B", C::RockCandy},
      {"B1", C::RockCandy},
      {"B2", C::RockCandy},
      {"O4", C::Crow},
      {"O5", C::RescueFriend},
      {"O2", C::Crunky},
      {"O2.1", C::Crunky},
      {"O2.2", C::Crunky},
      {"O2.3", C::Crunky},
      {"O1", C::ChocolateJail},
      {"J", C::Jelly},
      {"N0R", C::Chameleon},
      {"O6", C::PastryBag},
      {"O7", C::MagicalCrow},
      {"N0B", C::MakeSimpleBomb},
      {"N0H", C::MakeHBomb},
      {"N0V", C::MakeVBomb},
      {"N0L", C::MakeCandyChip},
      {"N0W", C::MakeRainbowChip},
      {"O8", C::DiggingCandy},
      {"O8.3", C::DiggingTreasure_G3},
      {"O8.2", C::DiggingTreasure_G2},
      {"O8.1", C::DiggingTreasure_G1},
      {"N0O", C::OreoCracker},
      {"O11", C::CarbonatedDrink},
      {"O11.1", C::CarbonatedDrink},
      {"O11.2", C::CarbonatedDrink},
      {"O11.3", C::CarbonatedDrink},
      {"O11.4", C::CarbonatedDrink},
      {"O11.5", C::CarbonatedDrink},
      {"O11.6", C::CarbonatedDrink},
      {"N0P", C::PocketCandy},
      {"O13", C::NumberChocolate},
      {"O13.0", C::NumberChocolate},
      {"O13.1", C::NumberChocolate},
      {"O13.2", C::NumberChocolate},
      {"O13.3", C::NumberChocolate},
      {"O13.4", C::NumberChocolate},
      {"O13.5", C::NumberChocolate},
      {"O13.6", C::NumberChocolate},
  };
  for (const auto& [text, kind] : TABLE) {
    if (text == code) return kind;
  }
  return C::Null;
}

// Gives the family code, so a goal read from "B2" comes back as "B".
std::string MapDataCollectBlock::CollectBlockTypePrimitive(CollectBlockType kind) {
  // Kinds 1 to 30 in order; LurivanConnect (23) has no code of its own and shows as "N1".
  static constexpr std::array<std::string_view, 30> CODES{
      "N2", "N3", "N4", "N5", "N6", "RB", "N0D", "B",   "O4",   "O5",   "O2",   "O1",  "J",   "N0R", "O6",
      "O7", "N0B", "N0H", "N0V", "N0L", "N0W", "O8", "N1", "O8.3", "O8.2", "O8.1", "N0O", "O11", "N0P", "O13"};
  const auto v = static_cast<std::int32_t>(kind);
  // Values outside the table share "N1", which reads back as NormalRed.
  if (v < 1 || v > 30) return "N1";
  // The table starts at kind 1, hence the shift: kind 11 takes CODES[10], "O2". Its order must
  // follow the enum's numbering.
  return std::string(CODES[static_cast<std::size_t>(v - 1)]);
}

}  // namespace game
