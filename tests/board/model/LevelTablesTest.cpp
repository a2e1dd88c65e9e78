/*
 * Tests reading level tables from JSON text and from disk, then holds the game's own levels to
 * rules about their content. The parser tests work on literals, and the loader tests write small
 * files under a temporary content root. The starter-level tests load the default tables, install
 * them into MapData and keep the raw rows beside them. They can therefore compare what a row says
 * with the level built from it. The content root and the installed tables are shared static state,
 * so the fixtures set the root before loading and one of them resets it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "board/model/MapDataFixture.h"
#include "engine/codec/Json.h"
#include "engine/scene/Content.h"
#include "support/TempDir.h"

namespace game {
namespace {

using LevelTablesTest = testing::MapDataFixture;

TEST_F(LevelTablesTest, RowsInBothForms) {
  // Rows come either in an object with "game" and "map" arrays or in one bare array. In the bare
  // form each row lands in its table by the fields it has: map_count makes a game row here, mid
  // and board_data a map row.
  auto object = ParseLevelTables(R"({"game":[{"gid":3,"map_count":1}],"map":[{"gid":3,"mid":1,"board_data":"N2"}]})",
                                 "a.json");
  ASSERT_TRUE(object.Ok()) << object.ErrorText();
  ASSERT_EQ(object->game.size(), 1u);
  EXPECT_EQ(object->game[0].gid, 3);
  EXPECT_EQ(object->game[0].ab_test, "a");
  ASSERT_EQ(object->map.size(), 1u);
  EXPECT_EQ(object->map[0].board_data, "N2");

  // A null text field must read as an empty string and not fail the row.
  auto bare = ParseLevelTables(R"([{"gid":3,"map_count":1},{"gid":3,"mid":1,"board_data":"N2","road":null}])", "b");
  ASSERT_TRUE(bare.Ok()) << bare.ErrorText();
  EXPECT_EQ(bare->game.size(), 1u);
  EXPECT_EQ(bare->map.size(), 1u);
  EXPECT_EQ(bare->map[0].road, "");
}

TEST_F(LevelTablesTest, MalformedFilesNameThemselves) {
  // In turn: text that ends early, a table that is an object and not an array, a row that is a
  // number, and a top level that is neither object nor array.
  for (const char* text : {"{\"game\":[", "{\"game\":{}}", "{\"map\":[3]}", "7"}) {
    const auto tables = ParseLevelTables(text, "tables/bad.json");
    ASSERT_FALSE(tables.Ok()) << text;
    // The error must start with the file name, as rfind from position 0 finds only a prefix.
    // Someone loading a whole folder can then tell which file to mend.
    EXPECT_EQ(tables.ErrorText().rfind("tables/bad.json: ", 0), 0u) << tables.ErrorText();
  }
}

// The loader reads the two tables of a folder, one named file, or every JSON file of a folder
// without the tables, all relative to the content folder.
class LoadLevelTablesTest : public testing::MapDataFixture {
 protected:
  // The content root is static and outlives the test, so it must stop naming this test's folder.
  // TearDown runs before the member dir is destroyed.
  void TearDown() override {
    engine::Content::SetRoot({});
    MapDataFixture::TearDown();
  }
  void Write(const std::string& relPath, const std::string& text) {
    const std::filesystem::path path = dir.Path() / relPath;
    // An ofstream doesn't create folders, so the parents have to exist before the file is opened.
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before a loader opens it.
    std::ofstream(path, std::ios::binary) << text;
  }
  test::TempDir dir;
};

TEST_F(LoadLevelTablesTest, FolderFileAndLooseFiles) {
  Write("tables/LevelData.json", R"([{"gid":1,"map_count":1},{"gid":2,"map_count":1}])");
  Write("tables/MapData.json", R"([{"gid":1,"mid":1,"board_data":"N1"},{"gid":2,"mid":1,"board_data":"N2"}])");
  Write("tables/Option.json", R"([{"gid":99,"map_count":1}])");
  // Level 7 is split over two files, its map row in one and its game row in the other, so the
  // folder load below has to merge both to give one row of each kind.
  Write("mine/b.json", R"({"map":[{"gid":7,"mid":1,"board_data":"N3"}]})");
  Write("mine/a.json", R"({"game":[{"gid":7,"map_count":1}]})");
  engine::Content::SetRoot(dir.Path());

  auto shipped = LoadLevelTables();
  ASSERT_TRUE(shipped.Ok()) << shipped.ErrorText();
  ASSERT_EQ(shipped->game.size(), 2u);  // the other tables of the folder are not level rows
  EXPECT_EQ(shipped->map.size(), 2u);
  EXPECT_EQ(shipped->map[1].board_data, "N2");

  // A single file may leave the other table empty without this being an error.
  auto one = LoadLevelTables("tables/MapData.json");
  ASSERT_TRUE(one.Ok()) << one.ErrorText();
  EXPECT_TRUE(one->game.empty());
  EXPECT_EQ(one->map.size(), 2u);

  auto loose = LoadLevelTables("mine");
  ASSERT_TRUE(loose.Ok()) << loose.ErrorText();
  ASSERT_EQ(loose->game.size(), 1u);
  EXPECT_EQ(loose->game[0].gid, 7);
  ASSERT_EQ(loose->map.size(), 1u);

  EXPECT_FALSE(LoadLevelTables("nowhere").Ok());
  // The message has to carry the path as the caller wrote it.
  const auto missing = LoadLevelTables("tables/Missing.json");
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.ErrorText().find("tables/Missing.json"), std::string::npos) << missing.ErrorText();
}

// The game's own levels: every one is playable as written and its texts are in the writers'
// form, so that the editor saves them back unchanged.
class StarterLevelsTest : public testing::MapDataFixture {
 protected:
  // Rows must be installed before a test body asks MapData for a level. A failed ASSERT here makes
  // googletest skip the body, so no test runs on half-loaded tables.
  void SetUp() override {
    MapDataFixture::SetUp();
    engine::Content::SetRoot({});
    auto loaded = LoadLevelTables();
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorText();
    tables = loaded.Value();
    InstallLevelTables(tables);
  }
  // The rows as loaded, kept so that tests can compare them with what MapData builds from the
  // installed ones.
  LevelTables tables;
};

TEST_F(StarterLevelsTest, EveryLevelLoadsForPlayWithSensibleLimits) {
  // Levels 1 to 60, each once, with every sub-board it counts.
  ASSERT_EQ(tables.game.size(), 60u);
  // Counts the map rows of each gid. A level without rows reads as 0 through operator[], which
  // then differs from a positive map_count.
  std::map<std::int32_t, std::int32_t> boards;
  for (const auto& row : tables.map) ++boards[row.gid];
  for (std::size_t i = 0; i < tables.game.size(); ++i) {
    EXPECT_EQ(tables.game[i].gid, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(boards[tables.game[i].gid], tables.game[i].map_count) << tables.game[i].gid;
  }
  std::set<GoalTarget> goals;
  for (const auto& row : tables.game) {
    const auto level = MapData::LoadForPlay(row.gid);
    ASSERT_TRUE(level.Ok()) << level.ErrorText();
    EXPECT_EQ(level->SubMapCount(), row.map_count) << row.gid;
    // Room for a few moves: the big colour goals of a cascading board need few of them.
    EXPECT_GE(level->moveCount, 5) << row.gid;
    EXPECT_LT(level->scorePoint[0], level->scorePoint[1]) << row.gid;
    EXPECT_LT(level->scorePoint[1], level->scorePoint[2]) << row.gid;
    std::int32_t items = 0;
    for (const auto& goal : level->collectBlocks) {
      // An empty block type marks an unused goal entry, which has no kind or count to check.
      if (goal.blockType.empty()) continue;
      items += goal.count;
      EXPECT_NE(goal.GetCollectBlockType(), CollectBlockType::Null) << row.gid << " " << goal.blockType;
      EXPECT_GT(goal.count, 0) << row.gid;
    }
    // Only a level with a collect goal can be won.
    EXPECT_GT(items, 0) << "level " << row.gid << " could never be won";
    // Every collected item scores 4000 and the autoplayer's moves score far more than 8000 each
    // (cascades, the bonus of the moves left), so one star is within a win's reach.
    EXPECT_LE(level->scorePoint[0], 4000 * items + 8000 * level->moveCount) << row.gid;
    // Collected over all levels, so that the loop at the end can demand each listed goal at least
    // once.
    goals.insert(level->target);

    // The board build's first steps work on every sub-board.
    MapData copy = level.Value();
    // The two build steps below change the board in place, so they run on a copy and leave the
    // loaded level as it was.
    for (auto& board : copy.listBoardData) {
      board.InitForGamePlay(&copy);
      // Seeding with the gid gives a level the same first fill on each run, so a failure can be
      // repeated.
      engine::Random random(static_cast<std::uint64_t>(row.gid));
      board.FirstChipGeneration(random);
      std::int32_t generatorCells = static_cast<std::int32_t>(board.dicGeneratorDropBlock.Size() +
                                                              board.dicGeneratorSpecialDropBlock.Size());
      // The first board needs a generator whatever the goal. Later boards are excused only in a
      // Digging level, and comparing addresses tells which board is the first.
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

// Together the levels show the player every block, chip and board feature the level texts can
// hold, so each is met in play at least once.
TEST_F(StarterLevelsTest, EveryFeatureAppearsSomewhere) {
  // Names of the features found so far. They must be spelled exactly as in the wanted list below,
  // since the two are compared as plain strings.
  std::set<std::string> seen;
  const auto see = [&seen](bool present, const std::string& name) {
    if (present) seen.insert(name);
  };
  for (const auto& row : tables.map) {
    // The map row is read directly, without its level, because the features of this loop stand in
    // the board texts alone.
    auto read = MapBoardData::Read(row);
    ASSERT_TRUE(read.Ok()) << read.ErrorText();
    const MapBoardData& b = read.Value();
    for (std::int32_t x = 0; x < b.width; ++x) {
      for (std::int32_t y = 0; y < b.height; ++y) {
        see(!b.slots[x][y], "hole");
        // Nothing else is counted on a hole, so a feature written there doesn't pass as shown to
        // the player.
        if (!b.slots[x][y]) continue;
        see(b.chips[x][y] == -1, "empty cell");
        // Chip 0 is left for the first fill and -1 is an empty cell, so only values above 0 are
        // fixed. Chips with a power-up are counted under their own name instead.
        see(b.chips[x][y] > 0 && b.powerUps[x][y] == 0, "fixed colour");
        if (b.powerUps[x][y] != 0) seen.insert("powerup " + std::to_string(b.powerUps[x][y]));
        if (b.blocks[x][y] != IBlockType::None) seen.insert("block " + std::to_string(static_cast<int>(b.blocks[x][y])));
        see(b.blocks[x][y] == IBlockType::ChocolateJail && b.chips[x][y] > 0, "jail over a chip");
        see(b.blocks[x][y] == IBlockType::PastryBag && b.param1[x][y] > 0, "pastry bag parameters");
        see(b.bringDownGenerator[x][y], "bring-down entry");
        see(b.bringDownGoal[x][y], "bring-down exit");
        see(b.dropDirection[x][y] == DropDirection::Right, "fall right");
        see(b.dropDirection[x][y] == DropDirection::Left, "fall left");
        see(b.dropDirection[x][y] == DropDirection::Up, "fall up");
        see(b.dropLock[x][y], "fall lock");
        see(b.jellyTile[x][y], "jelly");
        see(b.milkTile[x][y], "milk");
        see(b.wallsH[x][y], "wall H");
        see(b.wallsV[x][y], "wall V");
        see(b.rockCandyTile[x][y] == 1, "rock candy 1");
        see(b.rockCandyTile[x][y] == 2, "rock candy 2");
        see(b.rail[x][y], "rail");
        see(b.railImage[x][y] > 0, "rail picture");
        see(b.safeObsSlot[x][y], "safe");
        see(b.tunnel[x][y] > 0, "tunnel");
        see(b.ribbon[x][y] > 0, "ribbon");
        see(b.knot[x][y] > 0, "knot");
        see(b.yarn[x][y], "yarn");
        see(b.clothButton[x][y] > 0, "cloth button");
        see(b.inOrder[x][y] > 0, "number order");
        if (b.rescueGinerManSize[x][y] != RescueGingerManSize::Null) {
          seen.insert("figure " + std::to_string(static_cast<int>(b.rescueGinerManSize[x][y])));
        }
      }
    }
    // Only a list with at least one fixed entry counts, as an all-random list would not show the
    // feature.
    for (const auto& [position, list] : b.dicGeneratorDropBlock) see(!list.IsAllRandomValue(), "fixed drop list");
    see(b.dicGeneratorSpecialDropBlock.Size() > 0, "weighted drop table");
    see(!b.listMovingSlot.empty(), "moving region");
    for (const auto& region : b.listRotationSlot) {
      see(region.isClockwork, "rotation clockwise");
      see(!region.isClockwork, "rotation counter-clockwise");
      see(region.isGrid, "rotation grid");
    }
    see(b.gateEnterX >= 0 && b.gateExitX >= 0, "gates");
    see(b.tutorial1X >= 0, "tutorial");
    // Counts the colours that can drop: weights 25, 25, 25, 25, 0, 0 give "colours 4".
    std::int32_t colours = 0;
    for (const std::int32_t weight : b.dropBlockProb) colours += weight > 0 ? 1 : 0;
    seen.insert("colours " + std::to_string(colours));
  }
  for (const auto& row : tables.game) {
    const auto level = MapData::LoadForPlay(row.gid);
    ASSERT_TRUE(level.Ok()) << level.ErrorText();
    // Digging levels are left out, so that this name stands for several boards under another goal.
    // They are counted by scroll direction below.
    see(level->SubMapCount() > 1 && level->target != GoalTarget::Digging, "multi-board");
    see(level->reducingMoveCount > 0, "reducing moves");
    see(row.map_mode.find("KeepShow") != std::string::npos, "keep show");
    see(row.map_mode.find("ThrowProb") != std::string::npos, "throw weights");
    if (level->target == GoalTarget::Digging) seen.insert("dig " + std::to_string(level->diggingScrollDirection));
  }

  // A name added here needs a matching call above, or the test fails with "no level shows".
  std::vector<std::string> wanted = {
      "hole", "empty cell", "fixed colour", "jail over a chip", "pastry bag parameters", "bring-down entry",
      "bring-down exit", "fall right", "fall left", "fall up", "fall lock", "jelly", "milk", "wall H", "wall V",
      "rock candy 1", "rock candy 2", "rail", "rail picture", "safe", "tunnel", "ribbon", "knot", "yarn",
      "cloth button", "number order", "fixed drop list", "weighted drop table", "moving region",
      "rotation clockwise", "rotation counter-clockwise", "rotation grid", "gates", "tutorial", "colours 4",
      "colours 5", "colours 6", "multi-board", "reducing moves", "keep show", "throw weights", "dig 1", "dig 3",
      "dig 4"};
  for (const int power : {1, 3, 4, 5, 10, 11, 12, 13}) wanted.push_back("powerup " + std::to_string(power));
  for (int size = 1; size <= 8; ++size) {
    wanted.push_back("figure " + std::to_string(size));
  }
  // Every block kind that has a code: jail, crackers, factories, crow, friend, bag, magical crow,
  // dig cells of each kind, slime, milk carton, pocket, soda drinks, number chocolates.
  for (int block : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16, 17, 18, 21, 22, 23, 24, 27, 30, 33, 36, 39, 40, 69, 70,
                    71, 72, 73, 74, 75}) {
    wanted.push_back("block " + std::to_string(block));
  }
  // Ids 42 to 50 form three groups of three, and one block from each group is enough. Block 47
  // gives (47 - 42) / 3 = 1, the middle group.
  bool treasure[3] = {false, false, false};
  bool drink = false;
  for (const auto& name : seen) {
    if (name.rfind("block ", 0) != 0) continue;
    // "block " is six characters long and only digits were appended after it, so "block 47" yields
    // 47.
    const int block = std::stoi(name.substr(6));
    if (block >= 42 && block <= 50) treasure[(block - 42) / 3] = true;
    if (block >= 51 && block <= 68) drink = true;
  }
  EXPECT_TRUE(treasure[0] && treasure[1] && treasure[2]) << "a treasure grade is missing";
  EXPECT_TRUE(drink) << "no soda drink";
  // EXPECT and not ASSERT, so that one run lists each missing feature.
  for (const auto& name : wanted) EXPECT_EQ(seen.count(name), 1u) << "no level shows: " << name;
}

TEST_F(StarterLevelsTest, EveryTextIsWrittenBackAsItStands) {
  for (const auto& row : tables.map) {
    // The goal stands in the game row, not in the map row, yet the writer takes it as an argument,
    // so it is looked up by gid.
    const GoalTarget goal = MapData::GetGoalTarget(row.gid);
    auto board = MapBoardData::Read(row);
    ASSERT_TRUE(board.Ok()) << board.ErrorText();
    // Comparing whole records as JSON text covers the fields the codec writes in one check, and a
    // failure prints both texts.
    const auto text = [](const PacketGameMapData& r) { return engine::codec::DumpJson(engine::codec::WriteValue(r), 1); };
    EXPECT_EQ(text(board->ToMapRecord(row.gid, row.mid, goal)), text(row));
  }
  for (const auto& row : tables.game) {
    // Built by gid from the installed tables and then written out, so this covers both reading and
    // writing a game row.
    const MapData level(row.gid);
    EXPECT_EQ(engine::codec::DumpJson(engine::codec::WriteValue(level.ToLevelRecord())),
              engine::codec::DumpJson(engine::codec::WriteValue(row)));
  }
}

}  // namespace
}  // namespace game
