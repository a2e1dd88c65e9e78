/*
 * Translates the short codes of the level texts into chip and block kinds and back, and maps chip
 * kinds to powerups and back. Chip codes are matched against two small tables. A block code is
 * split at its dots: the first piece picks the family, and the later pieces are range-checked and
 * added to the family's base number to give the enum value. The writers undo that arithmetic, so
 * the numeric values of IBlockType are part of the format, and a reader and its writer have to
 * change together. Nothing here keeps state between calls.
 */
#include <array>
#include <utility>

#include "board/model/LevelText.h"
#include "board/model/MapData.h"

namespace game {

namespace {

struct ChipCode {
  char letter;  // after "N" and the colour digit
  ChipType kind;
};

// Letters of the special chip codes whose colour is a digit 1 to 6 ("N3H").
constexpr std::array<ChipCode, 4> COLOURED_CODES{{
    {'B', ChipType::SimpleBomb},
    {'H', ChipType::HBomb},
    {'V', ChipType::VBomb},
    {'C', ChipType::Chip2x2},
}};

// Codes of the kinds that take no fixed colour: always written with colour 0.
constexpr std::array<std::pair<std::string_view, ChipType>, 4> COLOURLESS_CODES{{
    {"N0W", ChipType::RainbowBomb},
    {"N0D", ChipType::BringDown},
    {"N0R", ChipType::ChamelonChip},
    {"N0O", ChipType::OreoCracker},
}};

// Reads the number in pieces[index] after skipping `from` leading characters, and accepts it only
// within low to high inclusive. For "O11.3.H2", index 2 with from 1 skips the H and yields 2.
// `what` opens the error text, so it should read as the subject of a sentence.
engine::Result<std::int32_t> VariantNumber(const std::vector<std::string_view>& pieces, std::size_t index,
                                           std::size_t from, std::int32_t low, std::int32_t high,
                                           std::string_view what) {
  if (index >= pieces.size()) return engine::Error{std::string(what) + " is missing"};
  const std::string_view piece = pieces[index];
  // substr throws when its start lies past the end, so a piece too short for the skip is handed to
  // the parser as empty text instead.
  const auto n = level_text::ParseInt(from < piece.size() ? piece.substr(from) : std::string_view());
  if (!n) return engine::Error{std::string(what) + " is not a number"};
  // A number outside its family's range names another kind or none (O2.0 would be a candy
  // factory, O13.9 past the last kind), so it is refused like a missing one.
  if (*n < low || *n > high) {
    return engine::Error{std::string(what) + " must be " + std::to_string(low) + " to " + std::to_string(high)};
  }
  return *n;
}

// The cast checks nothing; callers pass a base plus a number that VariantNumber has already
// bounded.
IBlockType Block(std::int32_t value) { return static_cast<IBlockType>(value); }

}  // namespace

ChipType MapData::GetChipTypeFromString(std::string_view text) {
  if (text == "E") return ChipType::Empty;
  // The colourless codes have to be tried first, because the test below turns away the colour
  // digit 0 they all carry.
  for (const auto& [code, kind] : COLOURLESS_CODES) {
    if (text == code) return kind;
  }
  // What remains must be N, a digit 1 to 6 and at most one letter: "N3" is a simple chip, "N3H" an
  // HBomb, and "N7" or "N3X" gives None.
  if (text.size() < 2 || text.size() > 3 || text[0] != 'N' || text[1] < '1' || text[1] > '6') return ChipType::None;
  if (text.size() == 2) return ChipType::SimpleChip;
  for (const auto& code : COLOURED_CODES) {
    if (code.letter == text[2]) return code.kind;
  }
  return ChipType::None;
}

// Looks only at the character after N and does not check that the whole code names a known chip,
// so the kind has to be asked for separately.
std::int32_t MapData::GetChipColorFromString(std::string_view text) {
  if (text.size() < 2 || text[0] != 'N') return 0;
  return level_text::DigitAt(text, 1);
}

// The colour is used only by the coloured kinds and is written unchecked. It must be 1 to 6 for
// the code to read back: HBomb with colour 3 gives "N3H", while colour 0 gives "N0H", which
// GetChipTypeFromString answers with None.
std::string MapData::GetChipJsonFormat(ChipType kind, std::int32_t colour) {
  switch (kind) {
    case ChipType::Empty:
      return "E";
    case ChipType::None:
      return "0";
    case ChipType::BringDown:
      return "N0D";
    case ChipType::RainbowBomb:
      return "N0W";
    case ChipType::ChamelonChip:
      return "N0R";
    case ChipType::OreoCracker:
      return "N0O";
    case ChipType::SimpleBomb:
      return "N" + std::to_string(colour) + "B";
    case ChipType::HBomb:
      return "N" + std::to_string(colour) + "H";
    case ChipType::VBomb:
      return "N" + std::to_string(colour) + "V";
    case ChipType::Chip2x2:
      return "N" + std::to_string(colour) + "C";
    default:
      return "N" + std::to_string(colour);
  }
}

ChipType MapData::GetChipTypeFromPower(Powerup power) {
  switch (power) {
    case Powerup::None:
      return ChipType::SimpleChip;
    case Powerup::SimpleBomb:
      return ChipType::SimpleBomb;
    case Powerup::RainbowBomb:
      return ChipType::RainbowBomb;
    case Powerup::ColorHBomb:
      return ChipType::HBomb;
    case Powerup::ColorVBomb:
      return ChipType::VBomb;
    case Powerup::Chip2x2:
      return ChipType::Chip2x2;
    case Powerup::BringDownObject:
      return ChipType::BringDown;
    case Powerup::Chameleon:
      return ChipType::ChamelonChip;
    case Powerup::OreoCracker:
      return ChipType::OreoCracker;
    default:
      return ChipType::None;
  }
}

// Inverts GetChipTypeFromPower for the special kinds. Simple, empty and absent chips all become
// Powerup::None, which converts back to SimpleChip, so that difference is lost.
Powerup MapData::ChipTypeToPowerup(ChipType kind) {
  switch (kind) {
    case ChipType::BringDown:
      return Powerup::BringDownObject;
    case ChipType::SimpleBomb:
      return Powerup::SimpleBomb;
    case ChipType::RainbowBomb:
      return Powerup::RainbowBomb;
    case ChipType::HBomb:
      return Powerup::ColorHBomb;
    case ChipType::VBomb:
      return Powerup::ColorVBomb;
    case ChipType::Chip2x2:
      return Powerup::Chip2x2;
    case ChipType::ChamelonChip:
      return Powerup::Chameleon;
    case ChipType::OreoCracker:
      return Powerup::OreoCracker;
    default:
      return Powerup::None;
  }
}

engine::Result<IBlockType> MapData::ReadBlockTypeFromString(std::string_view text) {
  const std::vector<std::string_view> pieces = level_text::Split(text, '.');
  const std::string_view family = pieces[0];
  // Families without variants ignore any further pieces, so "O1.5" still reads as ChocolateJail.
  if (family == "O1") return IBlockType::ChocolateJail;
  if (family == "O4") return IBlockType::Crow;
  if (family == "O5") return IBlockType::RescueFriend;
  if (family == "O6") return IBlockType::PastryBag;
  if (family == "O7") return IBlockType::MagicalCrow;
  if (family == "O9") return IBlockType::GreenSlime;
  if (family == "O10") return IBlockType::MilkCarton;
  if (family == "O12") return IBlockType::Pocket;
  if (family == "O2") {
    auto n = VariantNumber(pieces, 1, 0, 1, 3, "the cracker's layer count");
    if (!n) return engine::Error{n.ErrorText()};
    return Block(8 + *n);
  }
  if (family == "O3") {
    auto n = VariantNumber(pieces, 1, 0, 1, 6, "the candy factory's colour");
    if (!n) return engine::Error{n.ErrorText()};
    return Block(2 + *n);
  }
  if (family == "O13") {
    auto n = VariantNumber(pieces, 1, 0, 0, 6, "the number chocolate's colour");
    if (!n) return engine::Error{n.ErrorText()};
    return Block(69 + *n);
  }
  if (family == "O11") {
    auto a = VariantNumber(pieces, 1, 0, 1, 6, "the drink's colour");
    if (!a) return engine::Error{a.ErrorText()};
    auto b = VariantNumber(pieces, 2, 1, 1, 3, "the drink's layer count");
    if (!b) return engine::Error{b.ErrorText()};
    // Three layer counts per colour, colours in sequence: "O11.1.H1" gives 47 + 3 + 1 = 51 and
    // "O11.6.H3" gives 47 + 18 + 3 = 68.
    return Block(47 + 3 * *a + *b);
  }
  if (family == "O8") {
    auto n = VariantNumber(pieces, 1, 1, 1, 3, "the dig cell's layer count");
    if (!n) return engine::Error{n.ErrorText()};
    // Without exactly three pieces there is no content to read, and the cell is a plain one, 21 to
    // 23.
    if (pieces.size() != 3) return Block(20 + *n);
    const std::string_view third = pieces[2];
    if (third.size() < 2) return engine::Error{"the dig cell's content code is cut short"};
    if (third == "C1") return Block(23 + *n);
    if (third == "B1") return Block(26 + *n);
    if (third == "B2") return Block(29 + *n);
    if (third == "B3") return Block(32 + *n);
    // Only the first two characters count here, unlike the exact matches above. The letter skipped
    // when reading the layer count now selects the grade, and anything other than G or S lands in
    // the third group, 48 to 50.
    if (third.substr(0, 2) == "T1") {
      const char grade = pieces[1][0];
      if (grade == 'G') return Block(41 + *n);
      if (grade == 'S') return Block(44 + *n);
      return Block(47 + *n);
    }
    // An unknown content code of two or more characters is dropped and the cell reads as plain.
    return Block(20 + *n);
  }
  return IBlockType::None;
}

// Folds a read error and an unknown family into the same None; callers that must tell them apart
// need ReadBlockTypeFromString.
IBlockType MapData::GetBlockTypeFromString(std::string_view text) {
  return ReadBlockTypeFromString(text).ValueOr(IBlockType::None);
}

std::string MapData::GetBlockJsonFormat(IBlockType kind) {
  const auto v = static_cast<std::int32_t>(kind);
  const auto n = [](std::int32_t value) { return std::to_string(value); };
  if (v >= 3 && v <= 8) return "O3." + n(v - 2);
  if (v >= 9 && v <= 11) return "O2." + n(v - 8);
  if (v >= 21 && v <= 23) return "O8.H" + n(v - 20);
  if (v >= 24 && v <= 26) return "O8.H" + n(v - 23) + ".C1";
  // Layer count runs fastest, content number slowest: 31 is 4 past 27, giving 4 % 3 + 1 = 2 and 4
  // / 3 + 1 = 2, so "O8.H2.B2", which reads back as 29 + 2.
  if (v >= 27 && v <= 35) return "O8.H" + n((v - 27) % 3 + 1) + ".B" + n((v - 27) / 3 + 1);
  if (v >= 42 && v <= 50) {
    static constexpr std::array<char, 3> GRADE_LETTERS{'G', 'S', 'B'};
    // The letter order must follow the reader's bases 41, 44 and 47: 46 gives index 1 and layer 2,
    // hence "O8.S2.T1".
    return std::string("O8.") + GRADE_LETTERS[static_cast<std::size_t>((v - 42) / 3)] + n((v - 42) % 3 + 1) + ".T1";
  }
  if (v >= 51 && v <= 68) return "O11." + n((v - 51) / 3 + 1) + ".H" + n((v - 51) % 3 + 1);
  if (v >= 69 && v <= 75) return "O13." + n(v - 69);
  switch (kind) {
    case IBlockType::ChocolateJail:
      return "O1";
    case IBlockType::RescueFriend:
      return "O5";
    case IBlockType::Crow:
      return "O4";
    case IBlockType::MagicalCrow:
      return "O7";
    case IBlockType::PastryBag:
      return "O6";
    case IBlockType::GreenSlime:
      return "O9";
    case IBlockType::MilkCarton:
      return "O10";
    case IBlockType::Pocket:
      return "O12";
    // A kind outside the ranges and cases above has no code and yields empty text.
    default:
      return "";
  }
}

std::int32_t MapData::GetBlockLayerNo(IBlockType kind) { return IsBlockTypeIncludingChip(kind) ? 2 : 1; }

bool MapData::IsBlockTypeIncludingChip(IBlockType kind) {
  return kind == IBlockType::ChocolateJail || kind == IBlockType::GreenSlimeChild;
}

bool MapData::IsNumberChocolate(IBlockType kind) {
  const auto v = static_cast<std::int32_t>(kind);
  return v >= 69 && v <= 75;
}

}  // namespace game
