/*
 * Exercises the two level tools, --check-levels and --dump-level, on the shipped tables and on
 * small table files written to a temporary folder. The checker has two degrees of trouble: an
 * error always ends with status 1, while a warning means a default was used and fails the run only
 * with --strict. The parameterised suite builds one sound level, spoils a single part of it and
 * looks for the matching warning. The shipped levels must pass without any warning.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/codec/Json.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

TEST(CheckLevels, EveryShippedLevelReads) {
  std::string out;
  ASSERT_EQ(test::RunChipfall("--check-levels", &out), 0) << out;
  EXPECT_NE(out.find("gid 1: ok"), std::string::npos);
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
}

TEST(CheckLevels, ABrokenLevelIsNamedAndFailsTheRun) {
  test::TempDir dir;
  // 82 cell tokens: one more than a 9 x 9 board holds.
  std::string cells = "R";
  for (int i = 1; i < 82; ++i) cells += ",R";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the checker opens it. One cell too many is an error, whereas one too few is only a
  // warning, as the EightyCells case shows.
  std::ofstream(dir.Path() / "levels.json")
      << R"({"game":[{"gid":7,"map_count":1,"move_count":20,"star_point_1":100,"star_point_2":200,"star_point_3":300}],)"
      << R"("map":[{"gid":7,"mid":1,"board_data":")" << cells << R"(","road":"-1-1:-1-1"}]})";
  std::string out;
  EXPECT_EQ(test::RunChipfall("--check-levels " + (dir.Path() / "levels.json").string(), &out), 1);
  EXPECT_NE(out.find("gid 7: error"), std::string::npos) << out;
}

TEST(CheckLevels, AMissingPathIsAnError) {
  EXPECT_EQ(test::RunChipfall("--check-levels /nonexistent/tables.json"), 1);
}

TEST(DumpLevel, PrintsTheLevelAsOneJsonObject) {
  std::string out;
  ASSERT_EQ(test::RunChipfall("--dump-level 1", &out), 0);
  auto j = engine::codec::ParseJson(out);
  ASSERT_TRUE(j.Ok()) << j.ErrorText();
  EXPECT_EQ((*j)["gid"], 1);
  ASSERT_TRUE((*j)["boards"].is_array());
  EXPECT_FALSE((*j)["boards"].empty());
}

// Status 1 is for a proper number that has no level; status 2 is for a number that cannot be read
// or is not given.
TEST(DumpLevel, UnknownLevelAndBadNumbers) {
  EXPECT_EQ(test::RunChipfall("--dump-level 99999"), 1) << "a level without a record is refused";
  EXPECT_EQ(test::RunChipfall("--dump-level nope"), 2);
  EXPECT_EQ(test::RunChipfall("--dump-level"), 2);
}

}  // namespace

namespace {

// A table file of one level (gid 5): a sound one with one member of its level row or its board
// text replaced.
struct BrokenCase {
  const char* name;
  const char* levelMember;  // "" or a member of the level row, as JSON: "\"move_count\":\"abc\""
  const char* boardData;    // "" for a sound 9 x 9 board
  const char* warning;      // what the checker must say
};

std::string TableText(const BrokenCase& c) {
  std::string cells = "R";
  // One token plus 80 more makes the 81 of a 9 x 9 board.
  for (int i = 1; i < 81; ++i) cells += ",R";
  std::string level = R"({"gid":5,"map_count":1,"move_count":20,"collect_data":"N1:10",)"
                      R"("star_point_1":100,"star_point_2":200,"star_point_3":300)";
  // The replacement is appended after the sound members, so a key such as move_count stands in the
  // row twice. The cases rely on the later one being read: with 20 first and "abc" after it, the
  // warning speaks of "abc".
  if (*c.levelMember) level += std::string(",") + c.levelMember;
  level += "}";
  const std::string board = *c.boardData ? c.boardData : cells;
  return R"({"game":[)" + level + R"(],"map":[{"gid":5,"mid":1,"board_data":")" + board + R"(","road":"-1-1:-1-1"}]})";
}

class CheckLevelsWarns : public ::testing::TestWithParam<BrokenCase> {};

// The same file is checked twice: the warning alone leaves status 0, and --strict turns it into 1.
TEST_P(CheckLevelsWarns, NamesTheDefaultAndFailsOnlyWhenStrict) {
  test::TempDir dir;
  const std::string file = (dir.Path() / "level.json").string();
  std::ofstream(file) << TableText(GetParam());
  std::string out;
  EXPECT_EQ(test::RunChipfall("--check-levels " + file, &out), 0) << out;
  EXPECT_NE(out.find(std::string("gid 5: warning ") + GetParam().warning), std::string::npos) << out;
  EXPECT_EQ(out.find("gid 5: ok"), std::string::npos) << "a level read with defaults is not reported ok: " << out;
  EXPECT_EQ(test::RunChipfall("--check-levels " + file + " --strict"), 1);
}

std::string EightyCells() {
  std::string cells = "R";
  for (int i = 1; i < 80; ++i) cells += ",R";
  return cells;
}
// BrokenCase holds bare pointers, so the generated boards live in namespace-scope strings; the
// c_str() of a temporary would dangle by the time a test ran. This one must also stay above
// UNKNOWN_TOKENS, which is built from it.
const std::string EIGHTY_CELLS = EightyCells();
// Generators along the top row and a ring of crackers around the middle cell.
std::string WalledInCells() {
  std::string cells;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      // The eight cells with x and y from 3 to 5, except (4, 4), become crackers. The middle stays
      // a plain "R" that nothing can fall or slide into.
      std::string cell = x >= 3 && x <= 5 && y >= 3 && y <= 5 && (x != 4 || y != 4) ? "O2.1" : "R";
      if (y == 8) cell += ":G";
      cells += (cells.empty() ? "" : ",") + cell;
    }
  }
  return cells;
}
const std::string WALLED_IN_CELLS = WalledInCells();
// Keeps the count right so that only the tokens are at fault: four written here plus the last 154
// characters, which are 77 times ",R", make 81. "Q" lands at cell 2 and "ZZ:9" at cell 3.
const std::string UNKNOWN_TOKENS = "R,R,Q,ZZ:9" + EIGHTY_CELLS.substr(EIGHTY_CELLS.size() - 2 * 77);

// Some inputs appear in two cases because they cause two warnings: "ZZ:-5" has both an unknown
// code and a count below 1. Each case looks for its own warning and lets others stand beside it.
INSTANTIATE_TEST_SUITE_P(
    Defaults, CheckLevelsWarns,
    ::testing::Values(
        BrokenCase{"CellNoChipReaches", "", WALLED_IN_CELLS.c_str(),
                   "board 1: cell (4, 4) no chip can reach by falling, sliding, teleport or generator"},
        BrokenCase{"UnknownCellToken", "", UNKNOWN_TOKENS.c_str(), "board_data: board 1: cell 2 (x 2, y 0): unknown cell token \"Q\""},
        BrokenCase{"UnknownCellPart", "", UNKNOWN_TOKENS.c_str(), "board_data: board 1: cell 3 (x 3, y 0): unknown part \"9\""},
        BrokenCase{"EightyCells", "", EIGHTY_CELLS.c_str(), "board_data: board 1: 80 cell tokens instead of 81"},
        BrokenCase{"MoveCountAsText", R"("move_count":"abc")", "", "move_count: the value \"abc\", read as 0"},
        BrokenCase{"MoveCountFraction", R"("move_count":20.5)", "", "move_count: the value \"20.5\", read as 20"},
        BrokenCase{"UnknownGoalCode", R"("collect_data":"ZZ:-5")", "", "collect_data: unknown goal code \"ZZ\""},
        BrokenCase{"NegativeGoalCount", R"("collect_data":"ZZ:-5")", "", "collect_data: a goal count below 1: \"-5\""},
        BrokenCase{"UnknownGoalKind", R"("game_mode":42)", "", "game_mode: a goal kind the game does not know"},
        BrokenCase{"UnknownMapModeItem", R"("map_mode":"Speed:3")", "", "map_mode: unknown item \"Speed:3\""}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(CheckLevels, EveryShippedLevelPassesStrict) {
  std::string out;
  test::RunChipfall("--check-levels --strict", &out);
  // Without this check, empty output would pass the loop below.
  ASSERT_NE(out.find("gid 1: ok"), std::string::npos) << out;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.find("warning"), std::string::npos) << line;
}

TEST(CheckLevels, AFileWithNoLevelRecordIsAnError) {
  test::TempDir dir;
  std::string cells = "R";
  for (int i = 1; i < 81; ++i) cells += ",R";
  // The last text has a sound board but no row under "game", which shows that a board alone does
  // not count as a level.
  for (const std::string& text :
       {std::string("{}"), std::string("[]"), std::string(R"({"game":[]})"),
        R"({"map":[{"gid":1,"mid":1,"board_data":")" + cells + R"(","road":"-1-1:-1-1"}]})"}) {
    const std::string file = (dir.Path() / "t.json").string();
    std::ofstream(file, std::ios::trunc) << text;
    const auto run = test::RunChipfallFully("", "--check-levels " + file);
    EXPECT_EQ(run.status, 1) << text;
    EXPECT_NE(run.err.find("no level record"), std::string::npos) << text << ": " << run.err;
  }
}

}  // namespace
