/*
 * Turns the text fields of one stored map record into a MapBoardData. MapBoardData::Read makes a
 * default board and gives it to a Reader, whose Run hands the filled fields, in a fixed order, to
 * their read methods. The board text goes cell by cell through ReadCell and ReadFeature, and the
 * generators registered there are filled later from the drop text. Input that cannot be used
 * either ends the whole read with an error (Fail) or is reported and replaced by a default (Note).
 * Both messages name the field that Run last put into field_.
 */
#include <string>
#include <string_view>
#include <vector>

#include "board/model/LevelText.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "data/util/Utils.h"

namespace game {

namespace {

using level_text::DigitAt;
using level_text::Split;
using level_text::StrictDigitAt;
using level_text::TolerantInt;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A numbered cell feature written negative ("RBN-1") leaves the grid as it was. The format only
// names "-1", but every negative number is equally meaningless, and one stored here would be
// dropped by the writer, which writes these numbers only when they are above 0.
void SetNumber(std::int32_t& target, std::string_view digits) {
  if (!digits.empty() && digits.front() == '-') return;
  target = TolerantInt(digits);
}
// Does for a single digit what SetNumber does for a longer number: "TN-1" has '-' at index 2, so
// the tunnel keeps its value.
void SetDigit(std::int32_t& target, std::string_view part, std::size_t i) {
  if (i < part.size() && part[i] == '-') return;
  target = DigitAt(part, i);
}

Powerup PowerupOfLetter(char letter) {
  switch (letter) {
    case 'H':
      return Powerup::ColorHBomb;
    case 'V':
      return Powerup::ColorVBomb;
    case 'B':
      return Powerup::SimpleBomb;
    case 'W':
      return Powerup::RainbowBomb;
    case 'D':
      return Powerup::BringDownObject;
    case 'R':
      return Powerup::Chameleon;
    case 'O':
      return Powerup::OreoCracker;
    case 'C':
      return Powerup::Chip2x2;
    default:
      return Powerup::None;
  }
}

// Holds the board and the record by reference, so it must not outlive either. The board fills step
// by step and is incomplete after a failed Run.
class Reader {
 public:
  Reader(MapBoardData& board, const PacketGameMapData& record) : b_(board), record_(record) {}

  engine::Status Run() {
    struct Field {
      std::string_view name;
      const std::string& text;
      engine::Status (Reader::*read)(std::string_view);
    };
    // board_data has to stand before drop: the "G" and "GS" parts of the cells register the drop
    // lists, and ReadDrop ignores text for a cell that has none. Swapped, the lists would never be
    // filled from the record.
    const Field fields[] = {
        {"road", record_.road, &Reader::ReadRoad},
        {"board_data", record_.board_data, &Reader::ReadBoardData},
        {"moving", record_.moving, &Reader::ReadMoving},
        {"rotation", record_.rotation, &Reader::ReadRotation},
        {"drop_block_prob", record_.drop_block_prob, &Reader::ReadDropBlockProb},
        {"drop", record_.drop, &Reader::ReadDrop},
        {"map_param", record_.map_param, &Reader::ReadMapParam},
    };
    for (const auto& field : fields) {
      if (level_text::IsNothing(field.text)) continue;
      field_ = field.name;
      if (auto status = (this->*field.read)(field.text); !status) return status;
    }
    return engine::Status::Success();
  }

 private:
  engine::Error Fail(std::string_view what, std::string_view token) const {
    return level_text::Fault({record_.gid, record_.mid, field_}, what, token);
  }
  static std::string CellPlace(std::int32_t k, std::string_view what) {
    return "cell " + std::to_string(k) + " (x " + std::to_string(k % BOARD_WIDTH) + ", y " +
           std::to_string(k / BOARD_WIDTH) + "): " + std::string(what);
  }
  engine::Error FailCell(std::int32_t k, std::string_view what, std::string_view token) const {
    return Fail(CellPlace(k, what), token);
  }
  // The milder counterpart of Fail: it reports what was found and what it became, and reading goes
  // on.
  void Note(std::string_view what, std::string_view token, std::string_view became) const {
    level_text::NoteDefault({record_.gid, record_.mid, field_}, what, token, became);
  }
  void NoteCell(std::int32_t k, std::string_view what, std::string_view token, std::string_view became) const {
    Note(CellPlace(k, what), token, became);
  }
  std::int32_t IntOrNote(std::string_view text, std::string_view what) const {
    const auto n = level_text::ParseInt(text);
    if (!n) Note(what, text, "0");
    return n.value_or(0);
  }

  // "40:48" gives an entry at x 4, y 0 and an exit at x 4, y 8. Parts after the second are
  // ignored.
  engine::Status ReadRoad(std::string_view text) {
    const auto parts = Split(text, ':');
    if (parts.size() < 2) return Fail("needs an entry and an exit position separated by \":\"", text);
    std::int32_t* gates[2][2] = {{&b_.gateEnterX, &b_.gateEnterY}, {&b_.gateExitX, &b_.gateExitY}};
    for (std::size_t i = 0; i < 2; ++i) {
      const std::string_view part = parts[i];
      if (part.size() >= 3) continue;  // "-1-1", the writer's form of no gate
      if (part.size() != 2) return Fail("a gate position needs two digits", part);
      *gates[i][0] = DigitAt(part, 0);
      *gates[i][1] = DigitAt(part, 1);
    }
    return engine::Status::Success();
  }

  // Tokens run along a row before the next row starts; on a board 9 wide, token 12 is x 3, y 1.
  // Too many tokens fail before any cell is read. Too few are accepted with a note, and the cells
  // without a token keep their defaults.
  engine::Status ReadBoardData(std::string_view text) {
    const auto pieces = Split(text, ',');
    if (pieces.size() > static_cast<std::size_t>(MapBoardData::MAX_CELL_TOKENS)) {
      return Fail("more than 81 cell tokens; the first extra one", pieces[MapBoardData::MAX_CELL_TOKENS]);
    }
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      if (auto status = ReadCell(static_cast<std::int32_t>(k), pieces[k]); !status) return status;
    }
    if (pieces.size() < static_cast<std::size_t>(MapBoardData::MAX_CELL_TOKENS)) {
      const std::size_t missing = static_cast<std::size_t>(MapBoardData::MAX_CELL_TOKENS) - pieces.size();
      Note(std::to_string(pieces.size()) + " cell tokens instead of " + std::to_string(MapBoardData::MAX_CELL_TOKENS) +
               ", ending in",
           pieces.back(), "a full board whose missing " + std::to_string(missing) + " are plain slots");
    }
    return engine::Status::Success();
  }

  // Reads one token such as "N3H:WH:DR": the main part says what lies in the cell, and the later
  // parts add features in their written order. One failed part fails the whole board.
  engine::Status ReadCell(std::int32_t k, std::string_view piece) {
    const std::int32_t x = k % BOARD_WIDTH;
    const std::int32_t y = k / BOARD_WIDTH;
    const auto parts = Split(piece, ':');
    const std::string_view main = parts[0];
    bool numberTaken = false;
    if (main.empty()) return FailCell(k, "the cell token has no main part", piece);
    if (main == "0") {
      b_.slots[x][y] = false;
      return engine::Status::Success();
    }
    // An unknown main part still makes a slot; chips is left alone, and the note below reports the
    // cell as a random chip.
    b_.slots[x][y] = true;
    if (main != "R" && main[0] != 'E' && main[0] != 'N' && main[0] != 'O') {
      NoteCell(k, "unknown cell token", main, "a slot with a random chip");
    }
    if (main[0] == 'E') {
      b_.chips[x][y] = -1;
    } else if (main[0] == 'N') {
      if (main == "N-1") {
        b_.chips[x][y] = 0;
      } else {
        const auto colour = StrictDigitAt(main, 1);
        if (!colour) return FailCell(k, "a chip code needs a colour digit after \"N\"", piece);
        b_.chips[x][y] = *colour;
      }
      // The letter after the colour digit picks the special chip: "N3R" is colour 3 with a
      // chameleon. An unknown letter stores None, so the chip stays plain.
      if (main.size() > 2) {
        const Powerup power = PowerupOfLetter(main[2]);
        if (power == Powerup::None) NoteCell(k, "unknown special chip letter in", main, "a plain chip");
        b_.powerUps[x][y] = static_cast<std::int32_t>(power);
      }
    } else if (main[0] == 'O') {
      auto block = MapData::ReadBlockTypeFromString(main);
      if (!block) return FailCell(k, block.ErrorText(), piece);
      b_.blocks[x][y] = *block;
      // A number chocolate has its number in the next part. When "12" and "WH" follow it, inOrder
      // becomes 12 and the loop below starts at index 2 with "WH"; without the flag, "12" would be
      // noted as an unknown part.
      if (MapData::IsNumberChocolate(*block) && parts.size() > 1) {
        b_.inOrder[x][y] = TolerantInt(parts[1]);
        numberTaken = true;
      }
    }
    // The second part of a number chocolate is its number, not a feature.
    for (std::size_t i = numberTaken ? 2 : 1; i < parts.size(); ++i) {
      if (auto status = ReadFeature(k, x, y, parts[i], piece); !status) return status;
    }
    // A later block part can replace a number chocolate or a pastry bag; their numbers then
    // belong to no block and could not be written back, so they go with the block.
    if (!MapData::IsNumberChocolate(b_.blocks[x][y])) b_.inOrder[x][y] = 0;
    if (b_.blocks[x][y] != IBlockType::PastryBag) {
      b_.param1[x][y] = 0;
      b_.param2[x][y] = 0;
    }
    return engine::Status::Success();
  }

  // Sorts a part by its opening letters. The longer words are tested before the switch because
  // "RBN" and "RAIL" share their 'R' with the rescue figure and would otherwise end up in that
  // case. An unknown part is only noted, while a known word cut too short fails the board.
  engine::Status ReadFeature(std::int32_t k, std::int32_t x, std::int32_t y, std::string_view part,
                             std::string_view piece) {
    if (StartsWith(part, "RBN")) {
      // "RBN03.5" has 7 characters: the ribbon number 03 stands at index 3 and 4, the knot digit 5
      // at index 6. At any other accepted length only the ribbon number is read.
      if (part.size() < 5) return FailCell(k, "a ribbon part needs a two-digit number", piece);
      SetNumber(b_.ribbon[x][y], part.substr(3, 2));
      if (part.size() == 7) SetDigit(b_.knot[x][y], part, 6);
      return engine::Status::Success();
    }
    if (StartsWith(part, "YARN")) {
      b_.yarn[x][y] = true;
      if (part.size() == 6) SetDigit(b_.clothButton[x][y], part, 5);
      return engine::Status::Success();
    }
    if (StartsWith(part, "RAIL")) {
      // "RAIL4512" makes x 4, y 5 the next cell and 12 the image. The image is read only at
      // exactly 8 characters, so the writer's padding to two digits must be kept.
      if (part.size() < 6) return FailCell(k, "a rail part needs the next cell's two digits", piece);
      b_.SetRailNextPosition(x, y, DigitAt(part, 4), DigitAt(part, 5));
      if (part.size() == 8) SetNumber(b_.railImage[x][y], part.substr(6, 2));
      return engine::Status::Success();
    }
    if (StartsWith(part, "TN")) {
      if (part.size() < 3) return FailCell(k, "a tunnel part needs its number", piece);
      SetDigit(b_.tunnel[x][y], part, 2);
      return engine::Status::Success();
    }
    if (StartsWith(part, "SAFE")) {
      b_.safeObsSlot[x][y] = true;
      return engine::Status::Success();
    }
    if (part == "MK") b_.milkTile[x][y] = true;
    if (part == "WH") b_.wallsH[x][y] = true;
    if (part == "WV") b_.wallsV[x][y] = true;
    // Accepts an empty part, as in "R::WH", and so keeps part[0] below from being read on an empty
    // view.
    if (part.empty() || part == "MK" || part == "WH" || part == "WV") return engine::Status::Success();
    switch (part[0]) {
      case 'D':
        return ReadDropDirection(k, x, y, part, piece);
      case 'G':
        // Only registers the cell's list; its entries come later from the drop field. One cell may
        // carry both "G" and "GS", which go to separate tables.
        if (part == "G") b_.AddGeneratorDropList(BoardPosition(x, y));
        else if (part == "GS") b_.AddGeneratorSpecialDropList(BoardPosition(x, y));
        else NoteCell(k, "unknown generator part", part, "nothing");
        return engine::Status::Success();
      case 'J':
        b_.jellyTile[x][y] = true;
        return engine::Status::Success();
      case 'O':
        return ReadBlockPart(k, x, y, part, piece);
      case 'R':
        if (part.size() == 4) {
          const std::int32_t w = DigitAt(part, 2);
          const std::int32_t h = DigitAt(part, 3);
          if (w != 0 && h != 0) b_.rescueGinerManSize[x][y] = Utils::GetRescueGingerManSize(w, h);
          else NoteCell(k, "a rescue figure without its two sizes", part, "no figure");
        } else {
          NoteCell(k, "unknown part", part, "nothing");
        }
        return engine::Status::Success();
      default:
        break;
    }
    if (part == "B1") b_.rockCandyTile[x][y] = 1;
    if (part == "B2") b_.rockCandyTile[x][y] = 2;
    if (part == "BDS") b_.bringDownGenerator[x][y] = true;
    if (part == "BDE") b_.bringDownGoal[x][y] = true;
    if (part != "B1" && part != "B2" && part != "BDS" && part != "BDE") NoteCell(k, "unknown part", part, "nothing");
    return engine::Status::Success();
  }

  // "DRL" sets the direction to the right and the lock too. The lock is read only from a third and
  // last letter, so a locked cell needs a direction letter even when it falls down: "DDL".
  engine::Status ReadDropDirection(std::int32_t k, std::int32_t x, std::int32_t y, std::string_view part,
                                   std::string_view piece) {
    if (part.size() < 2) return FailCell(k, "a fall direction part needs its direction letter", piece);
    switch (part[1]) {
      case 'R':
        b_.dropDirection[x][y] = DropDirection::Right;
        break;
      case 'L':
        b_.dropDirection[x][y] = DropDirection::Left;
        break;
      case 'U':
        b_.dropDirection[x][y] = DropDirection::Up;
        break;
      case 'D':
        b_.dropDirection[x][y] = DropDirection::Down;
        break;
      default:
        NoteCell(k, "unknown fall direction", part, "the board's own direction");
        break;
    }
    if (part.size() == 3 && part[2] == 'L') b_.dropLock[x][y] = true;
    return engine::Status::Success();
  }

  // Handles a block written beside a main part, as in "R:O6.2.3". It replaces a block the main
  // part set; ReadCell afterwards clears the numbers that no longer belong to any block.
  engine::Status ReadBlockPart(std::int32_t k, std::int32_t x, std::int32_t y, std::string_view part,
                               std::string_view piece) {
    auto block = MapData::ReadBlockTypeFromString(part);
    if (!block) return FailCell(k, block.ErrorText(), piece);
    b_.blocks[x][y] = *block;
    if (*block == IBlockType::PastryBag) {
      // "O6.2.3" splits into "O6", "2" and "3". A missing parameter fails the board, but one that
      // is not a number becomes 0 with a note.
      const auto pieces = Split(part, '.');
      if (pieces.size() < 3) return FailCell(k, "a pastry bag part needs its two parameters (\"O6.a.b\")", piece);
      b_.param1[x][y] = IntOrNote(pieces[1], CellPlace(k, "a pastry bag parameter that is not a number"));
      b_.param2[x][y] = IntOrNote(pieces[2], CellPlace(k, "a pastry bag parameter that is not a number"));
    }
    return engine::Status::Success();
  }

  engine::Status ReadMoving(std::string_view text) {
    for (const std::string_view piece : Split(text, ',')) {
      const auto parts = Split(piece, ':');
      if (parts.size() < 2 || parts[0].size() < 4 || parts[1].size() < 2) {
        return Fail("a moving region needs \"sxsytxty:wh\"", piece);
      }
      b_.listMovingSlot.emplace_back(DigitAt(parts[0], 0), DigitAt(parts[0], 1), DigitAt(parts[0], 2),
                                     DigitAt(parts[0], 3), DigitAt(parts[1], 0), DigitAt(parts[1], 1));
    }
    return engine::Status::Success();
  }

  engine::Status ReadRotation(std::string_view text) {
    for (const std::string_view piece : Split(text, ',')) {
      const auto parts = Split(piece, ':');
      if (parts.size() < 2 || parts[0].size() < 2 || parts[1].size() < 2) {
        return Fail("a rotating region needs \"cxcy:sizeC\" or \"cxcy:sizeR\"", piece);
      }
      // "44:3C" passes false, 4, 4, 3 and true: the first flag tells whether the size is even, the
      // last whether the letter is 'C'. Any other letter counts as the "R" form.
      const std::int32_t size = DigitAt(parts[1], 0);
      b_.listRotationSlot.emplace_back(size % 2 == 0, DigitAt(parts[0], 0), DigitAt(parts[0], 1), size,
                                       parts[1][1] == 'C');
    }
    return engine::Status::Success();
  }

  // Weights go by position. A shorter list leaves the remaining weights at their defaults; a
  // longer one must fail, or the loop would write past the end of dropBlockProb.
  engine::Status ReadDropBlockProb(std::string_view text) {
    const auto pieces = Split(text, ',');
    if (pieces.size() > b_.dropBlockProb.size()) return Fail("more than 6 colour weights", text);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      b_.dropBlockProb[k] = IntOrNote(pieces[k], "a colour weight that is not a number");
    }
    return engine::Status::Success();
  }

  // A piece of up to 3 characters holds no entries and is skipped. That covers a bare "40=" and
  // the empty piece after the trailing comma that GetDropJsonFormat leaves when there are fixed
  // lists but no weighted tables.
  engine::Status ReadDrop(std::string_view text) {
    for (const std::string_view piece : Split(text, ',')) {
      if (piece.size() <= 3) continue;
      const auto status = StartsWith(piece, "GS|") ? ReadWeightedTable(piece) : ReadFixedList(piece);
      if (!status) return status;
    }
    return engine::Status::Success();
  }

  // "40=N1:0:N3H" belongs to the cell at x 4, y 0, and the place of an entry is its index in
  // dropBlocks. Text for a cell without a "G" part is ignored without a note.
  engine::Status ReadFixedList(std::string_view piece) {
    MapDataGeneratorDrop* list = b_.dicGeneratorDropBlock.Find(BoardPosition(DigitAt(piece, 0), DigitAt(piece, 1)));
    if (list == nullptr) return engine::Status::Success();
    auto parts = Split(piece, ':');
    if (parts.size() > MapDataGeneratorDrop::SIZE) return Fail("a fixed drop list has more than 7 entries", piece);
    if (parts[0].size() < 3) return Fail("a fixed drop list needs \"xy=\" before its entries", piece);
    parts[0] = parts[0].substr(3);
    for (std::size_t j = 0; j < parts.size(); ++j) {
      if (parts[j] == "0") continue;
      const ChipType kind = MapData::GetChipTypeFromString(parts[j]);
      // A text that names no chip ("R", "N0", "N7") is a plain chip of random colour, as "0" is;
      // keeping its digit would ask the generator for a colour past the sixth.
      if (kind == ChipType::None) continue;
      list->dropBlocks[j] = MapDataDropBlock(kind, MapData::GetChipColorFromString(parts[j]));
    }
    return engine::Status::Success();
  }

  // In "GS|40=N1-30:N2-70" the mark takes 3 characters, so the position digits stand at index 3
  // and 4 and the first entry starts at index 6.
  engine::Status ReadWeightedTable(std::string_view piece) {
    MapDataGeneratorSpecialDrop* table =
        b_.dicGeneratorSpecialDropBlock.Find(BoardPosition(DigitAt(piece, 3), DigitAt(piece, 4)));
    if (table == nullptr) return engine::Status::Success();
    auto parts = Split(piece, ':');
    if (parts[0].size() < 6) return Fail("a weighted drop table needs \"GS|xy=\" before its entries", piece);
    parts[0] = parts[0].substr(6);
    for (const std::string_view part : parts) {
      const auto codeAndWeight = Split(part, '-');
      if (codeAndWeight.size() < 2) return Fail("a weighted drop entry needs \"code-weight\"", part);
      // The code, not the place in the text, decides the index, so the order of entries does not
      // matter and a repeated code replaces the earlier one.
      const int index = MapDataGeneratorSpecialDrop::GetCodeIndex(codeAndWeight[0]);
      if (index < 0) return Fail("a weighted drop entry names a code outside the table's list", part);
      const std::int32_t weight = TolerantInt(codeAndWeight[1]);
      // An entry without weight is unused and is not written; it reads as a new entry, so that
      // writing and reading it again gives the same table.
      table->dropBlocks[static_cast<std::size_t>(index)] =
          weight <= 0 ? MapDataDropProbBlock()
                      : MapDataDropProbBlock(MapData::GetChipTypeFromString(codeAndWeight[0]),
                                             MapData::GetChipColorFromString(codeAndWeight[0]), weight);
    }
    return engine::Status::Success();
  }

  // "Tutorial:1,2,5,6" sets the corners 1, 2 and 5, 6. Pieces of another form are passed over
  // without a note; if several fit, the last one counts.
  engine::Status ReadMapParam(std::string_view text) {
    for (const std::string_view piece : Split(text, '/')) {
      if (!StartsWith(piece, "Tutorial")) continue;
      const auto parts = Split(piece, ':');
      if (parts.size() != 2) continue;
      const auto corners = Split(parts[1], ',');
      if (corners.size() != 4) continue;
      b_.tutorial1X = TolerantInt(corners[0]);
      b_.tutorial1Y = TolerantInt(corners[1]);
      b_.tutorial2X = TolerantInt(corners[2]);
      b_.tutorial2Y = TolerantInt(corners[3]);
    }
    return engine::Status::Success();
  }

  MapBoardData& b_;
  const PacketGameMapData& record_;
  std::string_view field_;
};

}  // namespace

// The parts are views into the record's strings, which must not change during the call. On failure
// the half-filled board is dropped and only the error text is returned.
engine::Result<MapBoardData> MapBoardData::Read(const PacketGameMapData& record) {
  MapBoardData board;
  Reader reader(board, record);
  if (auto status = reader.Run(); !status) return engine::Error{status.ErrorText()};
  return board;
}

}  // namespace game
