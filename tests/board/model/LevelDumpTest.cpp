/*
 * Stores game and map rows through MapData's static receivers, then checks what is read back from
 * them: a one-line verdict for each stored level, and the JSON dump of one level loaded for play.
 */
#include <gtest/gtest.h>

#include "board/model/LevelDump.h"
#include "board/model/MapDataFixture.h"

namespace game {
namespace {

using LevelDumpTest = testing::MapDataFixture;

TEST_F(LevelDumpTest, OneLinePerStoredLevel) {
  MapData::ReceiveServerGameData({Level(1), Level(2), Level(3)});
  MapData::ReceiveServerMapData({Map(1, 1, "N1"), Map(3, 1, "R,N")});
  const auto checks = CheckStoredLevels();
  ASSERT_EQ(checks.size(), 3u);
  EXPECT_EQ(checks[0].line, "gid 1: ok");
  EXPECT_TRUE(checks[0].ok);
  EXPECT_EQ(checks[1].line, "gid 2: error level 2: the level has no map record, so no board");
  EXPECT_FALSE(checks[2].ok);
  // A result of 0 from rfind with start 0 means the line begins with this text, so the wording
  // after the cell is left free. "R,N" breaks at its second cell, index 1.
  EXPECT_EQ(checks[2].line.rfind("gid 3: error level 3 board 1: board_data: cell 1 (x 1, y 0)", 0), 0u);
}

TEST_F(LevelDumpTest, DumpShowsTheTextsAsRead) {
  MapData::ReceiveServerGameData({Level(4, GoalTarget::Score, 1)});
  // The second cell sets several fields at once: N3H gives chip 3 with power-up 4, DRL gives
  // direction 1 with the lock, and RAIL45 gives a next y of 5.
  PacketGameMapData map = Map(4, 1, "E,N3H:G:DRL:RAIL45");
  map.rotation = "44:2C";
  MapData::ReceiveServerMapData({map});
  const auto level = MapData::LoadForPlay(4);
  ASSERT_TRUE(level.Ok());
  const engine::Json dump = DumpLevel(level.Value());
  EXPECT_EQ(dump["gid"], 4);
  EXPECT_EQ(dump["moveCount"], 25);
  const engine::Json& board = dump["boards"][0];
  EXPECT_EQ(board["chips"][0][0], -1);  // [x][y]
  EXPECT_EQ(board["chips"][1][0], 3);
  EXPECT_EQ(board["powerUps"][1][0], 4);
  EXPECT_EQ(board["dropDirection"][1][0], 1);
  EXPECT_EQ(board["dropLock"][1][0], true);
  EXPECT_EQ(board["dicGeneratorDropBlock"][0]["x"], 1);
  EXPECT_EQ(board["dicGeneratorDropBlock"][0]["dropBlocks"].size(), 7u);
  EXPECT_EQ(board["dicRailNextPosition"][0]["nextY"], 5);
  EXPECT_EQ(board["listRotationSlot"][0]["isGrid"], true);
  EXPECT_EQ(board["slots"].size(), 9u);
}

}  // namespace
}  // namespace game
