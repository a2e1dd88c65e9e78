/*
 * Checks that the board reader names each default it falls back on, without letting the logging
 * change the board. A DefaultsLog collects simply by being alive while MapBoardData::Read runs, so
 * its scope decides which reads it sees. Each case reads the same record without a log and then
 * with one, compares the two boards, and matches the notes in order.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "board/model/LevelText.h"
#include "board/model/MapBoardData.h"

namespace game {
namespace {

using level_text::DefaultsLog;

// A 9 x 9 board text whose first cells are `head` and the rest plain "R".
std::string Board(const std::vector<std::string>& head, int cells = 81) {
  // Cell k is x = k % 9, y = k / 9, so head fills the first row from the left. The count includes
  // the head, and 80 gives a text one cell short.
  std::string text;
  for (int k = 0; k < cells; ++k) {
    if (k > 0) text += ',';
    text += k < static_cast<int>(head.size()) ? head[static_cast<std::size_t>(k)] : "R";
  }
  return text;
}

PacketGameMapData Record(std::string boardData) {
  PacketGameMapData record;
  // These two numbers come back in the results: gid in each entry, mid as "board 2" in the note
  // texts.
  record.gid = 7;
  record.mid = 2;
  record.board_data = std::move(boardData);
  record.road = "-1-1:-1-1";
  return record;
}

struct DefaultCase {
  const char* name;
  std::string boardData;
  std::vector<std::string> notes;  // each entry's text starts with one of these, in order
};

void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }

class ReaderDefaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(ReaderDefaults, AreNamedWhileALogCollectsAndPlayReadsTheSameBoard) {
  // This read has to come before the log is constructed, or its notes would be collected too and
  // double the count.
  const auto silent = MapBoardData::Read(Record(GetParam().boardData));
  ASSERT_TRUE(silent.Ok()) << silent.ErrorText();
  DefaultsLog log;
  const auto logged = MapBoardData::Read(Record(GetParam().boardData));
  ASSERT_TRUE(logged.Ok()) << logged.ErrorText();
  EXPECT_TRUE(*silent == *logged) << silent->FirstDifference(*logged);
  std::string all;
  for (const auto& entry : log.Entries()) all += entry.text + "\n";
  // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(log.Entries().size(), GetParam().notes.size()) << all;
  for (std::size_t i = 0; i < log.Entries().size(); ++i) {
    EXPECT_EQ(log.Entries()[i].gid, 7);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(log.Entries()[i].text.rfind(GetParam().notes[i], 0), 0u) << log.Entries()[i].text;
  }
}

// One cell can give several notes: "ZZ:9" yields one for its token and another for its part. The
// sound board must yield none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderDefaults,
    ::testing::Values(
        DefaultCase{"SoundBoard", Board({"N1", "O2.1", "0", "E", "R:G", "O13.2:4", "R:MK:WH", "R:DDL", "R:RB21"}), {}},
        DefaultCase{"UnknownTokens",
                    Board({"R", "R", "Q", "ZZ:9"}),
                    {"board_data: board 2: cell 2 (x 2, y 0): unknown cell token \"Q\"",
                     "board_data: board 2: cell 3 (x 3, y 0): unknown cell token \"ZZ\"",
                     "board_data: board 2: cell 3 (x 3, y 0): unknown part \"9\""}},
        DefaultCase{"UnknownSpecialAndDirection", Board({"N1X", "R:DQ", "R:GX"}),
                    {"board_data: board 2: cell 0 (x 0, y 0): unknown special chip letter in \"N1X\", read as a plain chip",
                     "board_data: board 2: cell 1 (x 1, y 0): unknown fall direction \"DQ\"",
                     "board_data: board 2: cell 2 (x 2, y 0): unknown generator part \"GX\""}},
        DefaultCase{"ShortBoard", Board({}, 80),
                    {"board_data: board 2: 80 cell tokens instead of 81"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(DefaultsLog, NestedLogsCollectInTheInnermostOnly) {
  const auto record = Record(Board({"Q"}));
  DefaultsLog outer;
  {
    DefaultsLog inner;
    ASSERT_TRUE(MapBoardData::Read(record).Ok());
    EXPECT_EQ(inner.Entries().size(), 1u);
  }
  // The inner log took the note alone. Once it is destroyed the outer one collects again, so the
  // next read adds exactly one entry.
  EXPECT_TRUE(outer.Entries().empty());
  ASSERT_TRUE(MapBoardData::Read(record).Ok());
  EXPECT_EQ(outer.Entries().size(), 1u);
}

}  // namespace
}  // namespace game
