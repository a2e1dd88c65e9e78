#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "board/model/MapDataFixture.h"
#include "engine/codec/Json.h"
#include "engine/scene/Content.h"

namespace game {
namespace {

using LevelTablesTest = testing::MapDataFixture;

TEST_F(LevelTablesTest, RowsInBothForms) {
  auto object = ParseLevelTables(R"({"game":[{"gid":3,"map_count":1}],"map":[{"gid":3,"mid":1,"board_data":"N2"}]})",
                                 "a.json");
  ASSERT_TRUE(object.Ok()) << object.ErrorText();
  ASSERT_EQ(object->game.size(), 1u);
  EXPECT_EQ(object->game[0].gid, 3);
  EXPECT_EQ(object->game[0].ab_test, "a");
  ASSERT_EQ(object->map.size(), 1u);
  EXPECT_EQ(object->map[0].board_data, "N2");

  auto bare = ParseLevelTables(R"([{"gid":3,"map_count":1},{"gid":3,"mid":1,"board_data":"N2","road":null}])", "b");
  ASSERT_TRUE(bare.Ok()) << bare.ErrorText();
  EXPECT_EQ(bare->game.size(), 1u);
  EXPECT_EQ(bare->map.size(), 1u);
  EXPECT_EQ(bare->map[0].road, "");
}

TEST_F(LevelTablesTest, MalformedFilesNameThemselves) {
  for (const char* text : {"{\"game\":[", "{\"game\":{}}", "{\"map\":[3]}", "7"}) {
    const auto tables = ParseLevelTables(text, "levels/bad.json");
    ASSERT_FALSE(tables.Ok()) << text;
    EXPECT_EQ(tables.ErrorText().rfind("levels/bad.json: ", 0), 0u) << tables.ErrorText();
  }
}

// The game's own levels: every one is playable as written and its texts are in the writers'
// form, so that the editor saves them back unchanged.
class StarterLevelsTest : public testing::MapDataFixture {
 protected:
  void SetUp() override {
    MapDataFixture::SetUp();
    engine::Content::SetRoot({});
    auto loaded = LoadLevelTables();
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorText();
    tables = loaded.Value();
    InstallLevelTables(tables);
  }
  LevelTables tables;
};

TEST_F(StarterLevelsTest, EveryLevelLoadsForPlayWithSensibleLimits) {
  ASSERT_GE(tables.game.size(), 10u);
  std::set<GoalTarget> goals;
  for (const auto& row : tables.game) {
    const auto level = MapData::LoadForPlay(row.gid);
    ASSERT_TRUE(level.Ok()) << level.ErrorText();
    EXPECT_EQ(level->SubMapCount(), row.map_count) << row.gid;
    EXPECT_GE(level->moveCount, 15) << row.gid;
    EXPECT_LT(level->scorePoint[0], level->scorePoint[1]) << row.gid;
    EXPECT_LT(level->scorePoint[1], level->scorePoint[2]) << row.gid;
    std::int32_t items = 0;
    for (const auto& goal : level->collectBlocks) {
      if (goal.blockType.empty()) continue;
      items += goal.count;
      EXPECT_NE(goal.GetCollectBlockType(), CollectBlockType::Null) << row.gid << " " << goal.blockType;
      EXPECT_GT(goal.count, 0) << row.gid;
    }
    // Only a level with a collect goal can be won.
    EXPECT_GT(items, 0) << "level " << row.gid << " could never be won";
    // Every collected item scores 4000, so a win reaches one star with a little play on top.
    EXPECT_LE(level->scorePoint[0], 4000 * items + 5000) << row.gid;
    goals.insert(level->target);

    // The board build's first steps work on every sub-board.
    MapData copy = level.Value();
    for (auto& board : copy.listBoardData) {
      board.InitForGamePlay(&copy);
      engine::Random random(static_cast<std::uint64_t>(row.gid));
      board.FirstChipGeneration(random);
      std::int32_t generatorCells = static_cast<std::int32_t>(board.dicGeneratorDropBlock.Size() +
                                                              board.dicGeneratorSpecialDropBlock.Size());
      if (&board == &copy.listBoardData.front() || copy.target != GoalTarget::Digging) {
        EXPECT_GT(generatorCells, 0) << "level " << row.gid << " never refills";
      }
    }
  }
  for (const GoalTarget goal : {GoalTarget::Score, GoalTarget::BringDown, GoalTarget::Lurivan, GoalTarget::RescueVS,
                                GoalTarget::RescueGingerMan, GoalTarget::Jelly, GoalTarget::Digging,
                                GoalTarget::CollectCracker}) {
    EXPECT_EQ(goals.count(goal), 1u) << static_cast<int>(goal);
  }
}

TEST_F(StarterLevelsTest, EveryTextIsWrittenBackAsItStands) {
  for (const auto& row : tables.map) {
    const GoalTarget goal = MapData::GetGoalTarget(row.gid);
    auto board = MapBoardData::Read(row);
    ASSERT_TRUE(board.Ok()) << board.ErrorText();
    const auto text = [](const PacketGameMapData& r) { return engine::codec::DumpJson(engine::codec::WriteValue(r), 1); };
    EXPECT_EQ(text(board->ToMapRecord(row.gid, row.mid, goal)), text(row));
  }
  for (const auto& row : tables.game) {
    const MapData level(row.gid);
    EXPECT_EQ(engine::codec::DumpJson(engine::codec::WriteValue(level.ToLevelRecord())),
              engine::codec::DumpJson(engine::codec::WriteValue(row)));
  }
}

}  // namespace
}  // namespace game
