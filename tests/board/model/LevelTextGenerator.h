/*
 * Builds random but readable map records for round-trip tests of the sub-board text format. Next
 * writes the cells first, and Cell notes which of them got a generator part. Drop then writes
 * lists for those cells only, so the cells must come before the drop text. All choices are drawn
 * from one seeded random source. Adding, removing or reordering a draw therefore changes the
 * records that a given seed yields.
 */
#pragma once

#include <string>
#include <vector>

#include "board/model/GoalTarget.h"
#include "board/model/MapDataDropBlock.h"
#include "board/model/PacketGameMapData.h"
#include "engine/time/Random.h"

namespace game::testing {

// Random map records of the sub-board format that read without error. They avoid the writer
// differences that stay (a chip under a layer-1 block, bring-down parts on other goals,
// numbers wider than the fields, a half-set tutorial), so read(write(read(text))) must equal
// read(text).
class LevelTextGenerator {
 public:
  // The seed fixes the whole run of records, so a failing one can be made again from its seed and
  // its place in the run.
  explicit LevelTextGenerator(std::uint64_t seed) : random_(seed) {}

  PacketGameMapData Next() {
    PacketGameMapData record;
    record.gid = 1;
    record.mid = 1;
    // Cells noted for the previous record would otherwise get drop lists in this one, where they
    // may have no generator.
    generators_.clear();
    special_.clear();
    std::string board;
    // The upper bound is exclusive. One record in ten has 1 to 80 cells, so reading a text shorter
    // than the 81-cell grid is covered too.
    const int cells = Chance(0.1f) ? Range(1, 81) : 81;
    for (int k = 0; k < cells; ++k) {
      if (k > 0) board += ',';
      board += Cell(k);
    }
    record.board_data = board;
    if (Chance(0.7f)) record.road = Gate() + ":" + Gate();
    if (Chance(0.7f)) {
      // One to six weights from -5 to 59, so short lists, zeros and negative weights all occur.
      const int n = Range(1, 7);
      for (int i = 0; i < n; ++i) record.drop_block_prob += (i ? "," : "") + std::to_string(Range(-5, 60));
    }
    if (Chance(0.3f)) {
      const int n = Range(1, 3);
      for (int i = 0; i < n; ++i) {
        record.moving += (i ? "," : "") + Digits(4) + ":" + Digits(2);
      }
    }
    if (Chance(0.3f)) {
      const int n = Range(1, 3);
      for (int i = 0; i < n; ++i) {
        record.rotation += (i ? "," : "") + Digits(2) + ":" + Digits(1) + (Chance(0.5f) ? "C" : "R");
      }
    }
    // Must follow the cell loop, which fills the two lists that Drop reads.
    record.drop = Drop();
    if (Chance(0.3f)) {
      // All four numbers are written together, since a half-set tutorial does not survive a round
      // trip.
      record.map_param = "Tutorial:" + std::to_string(Range(0, 20)) + "," + std::to_string(Range(0, 20)) + "," +
                         std::to_string(Range(0, 20)) + "," + std::to_string(Range(0, 20));
    }
    return record;
  }

  // The goal under which the records' bring-down parts are written back.
  static constexpr GoalTarget GOAL = GoalTarget::BringDown;

 private:
  int Range(int low, int highExclusive) { return random_.Range(low, highExclusive); }
  bool Chance(float p) { return random_.Chance(p); }
  std::string Digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + Range(0, 10));
    return s;
  }
  // The options must not be empty. The result refers into them, so a temporary vector may be
  // passed only when the result is used in the same statement, as the direction parts in Cell do.
  template <class T>
  const T& Pick(const std::vector<T>& options) {
    return options[static_cast<std::size_t>(Range(0, static_cast<int>(options.size())))];
  }
  // One gate in five is -1-1; the others are two digits such as 44.
  std::string Gate() { return Chance(0.2f) ? std::string("-1-1") : Digits(2); }

  // Returns one cell token: a main part followed by up to four feature parts, each with a leading
  // colon, for example "N3H:G:RAIL45".
  std::string Cell(int k) {
    static const std::vector<std::string> chipMains{"R",   "E",   "N1",  "N2",  "N3",  "N4",  "N5",  "N6",  "N9",
                                                    "N0H", "N3H", "N2V", "N4B", "N5C", "N0W", "N3W", "N0D", "N0R",
                                                    "N2R", "N0O", "N-1", "X"};
    static const std::vector<std::string> blockCodes{
        "O2.1", "O2.3", "O3.1", "O3.6", "O4",       "O5",       "O7",       "O8.H1",    "O8.H3.C1", "O8.H2.B3",
        "O8.G1.T1", "O8.S3.T1", "O8.B2.T1", "O9", "O10", "O11.1.H1", "O11.6.H3", "O12",     "O13.0",    "O13.4"};
    if (Chance(0.08f)) return "0";
    std::string token;
    // True when the main part leaves the chip random, the only case in which a layer-1 block may
    // follow as a feature.
    bool plainMain = false;
    if (Chance(0.15f)) {
      token = Pick(blockCodes);
      // Such a block may carry a number from 0 to 3 as a further part, as in "O13.4:2".
      if (token.rfind("O13", 0) == 0 && Chance(0.7f)) token += ":" + std::to_string(Range(0, 4));
    } else {
      token = Pick(chipMains);
      plainMain = token == "R" || token == "X" || token == "N-1";
    }
    // Cells run row by row, nine to a row: k = 13 is x 4, y 1.
    const int x = k % 9;
    const int y = k / 9;
    // Parts are drawn independently, so a cell may hold the same part twice or two that set the
    // same field.
    const int features = Range(0, 5);
    for (int f = 0; f < features; ++f) {
      // Draws 0 to 19. The cases stop at 17, so 18 and 19 give the unknown part.
      switch (Range(0, 20)) {
        case 0:
          // At most 20 parts of this kind are written per record. A cell that draws it twice is
          // noted twice and may get two lists.
          if (generators_.size() < 20) {
            token += ":G";
            generators_.push_back(std::to_string(x) + std::to_string(y));
          }
          break;
        case 1:
          if (special_.size() < 20) {
            token += ":GS";
            special_.push_back(std::to_string(x) + std::to_string(y));
          }
          break;
        case 2:
          token += ":" + Pick(std::vector<std::string>{"DL", "DR", "DU", "DD", "DDL", "DLL", "DRL", "DUL", "DX"});
          break;
        case 3:
          token += ":O1";
          break;
        case 4:
          token += ":O6." + std::to_string(Range(-3, 20)) + "." + std::to_string(Range(0, 20));
          break;
        case 5:
          // A layer-1 block as a feature only where the main part left the chip random: a chip
          // under such a block is a writer difference that stays.
          if (plainMain) token += ":" + Pick(blockCodes);
          break;
        case 6:
          token += ":RB" + Digits(2);
          break;
        case 7:
          token += Chance(0.5f) ? ":B1" : ":B2";
          break;
        case 8:
          token += ":J";
          break;
        case 9:
          token += ":MK";
          break;
        case 10:
          token += Chance(0.5f) ? ":BDS" : ":BDE";
          break;
        case 11:
          token += ":RAIL" + Digits(2) + (Chance(0.5f) ? Digits(2) : std::string());
          break;
        case 12:
          token += ":SAFE";
          break;
        case 13:
          token += ":TN" + Digits(1);
          break;
        case 14:
          token += ":RBN" + Digits(2) + (Chance(0.5f) ? "." + Digits(1) : std::string());
          break;
        case 15:
          token += ":YARN" + (Chance(0.5f) ? "." + Digits(1) : std::string());
          break;
        case 16:
          token += Chance(0.5f) ? ":WH" : ":WV";
          break;
        case 17:
          token += ":RBN-1";
          break;
        default:
          token += ":Q";  // an unknown part, ignored
          break;
      }
    }
    return token;
  }

  // Joins entries with commas: a plain list looks like "40=N1:R" and a weighted one like "GS|48="
  // followed by code-weight pairs.
  std::string Drop() {
    std::string drop;
    static const std::vector<std::string> fixedCodes{"0",   "N1",  "N6",  "N3H", "N2V", "N4B", "N5C",
                                                     "N0W", "N0D", "N0R", "N0O", "E",   "R",   "N0"};
    for (const auto& cell : generators_) {
      // About three generators in ten get no list, so the reader also meets generators without an
      // entry.
      if (!Chance(0.7f)) continue;
      std::string entry = cell + "=";
      const int n = Range(1, 8);
      for (int j = 0; j < n; ++j) entry += (j ? ":" : "") + Pick(fixedCodes);
      drop += (drop.empty() ? "" : ",") + entry;
    }
    for (const auto& cell : special_) {
      if (!Chance(0.7f)) continue;
      std::string entry = "GS|" + cell + "=";
      const int n = Range(1, 6);
      for (int j = 0; j < n; ++j) {
        // The index runs from 0 to 26, so CODES must hold at least 27 codes. Weights run from 0 to
        // 39, and a code may be drawn twice in one entry.
        entry += (j ? ":" : "") +
                 std::string(MapDataGeneratorSpecialDrop::CODES[static_cast<std::size_t>(Range(0, 27))]) + "-" +
                 std::to_string(Range(0, 40));
      }
      drop += (drop.empty() ? "" : ",") + entry;
    }
    // A trailing comma leaves an empty last entry, which the reader has to accept. With no entries
    // the whole text is just ",".
    if (Chance(0.2f)) drop += ",";
    return drop;
  }

  engine::Random random_;
  // Positions as two digits, x then y. Both stay within 0 to 8, so one digit each is enough.
  std::vector<std::string> generators_;
  std::vector<std::string> special_;
};

}  // namespace game::testing
