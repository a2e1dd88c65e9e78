/*
 * Checks the path of a level from server records to a playable or editable MapData. Level records
 * go into the store first, because map records are accepted only against a known level and its
 * map_count; a MapData built from a number then reads both stores and parses their texts. The
 * constructor falls back to defaults so the editor always gets a level, while LoadForPlay returns
 * an error instead. The remaining tests cover the text writers and the editor's changes to
 * sub-boards and stores. The stores, MapData::main and the hooks are shared state, which the
 * fixture empties around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/model/MapData.h"
#include "board/model/MapDataHooks.h"
#include "board/model/MapDataFixture.h"

namespace game {
namespace {

using MapDataTest = testing::MapDataFixture;

MapData WithGoal(GoalTarget goal) {
  MapData level;
  level.target = goal;
  return level;
}

TEST_F(MapDataTest, CollectDataEntries) {
  struct Case {
    const char* text;
    std::vector<MapDataCollectBlock> goals;
  };
  // An entry's position picks its goal slot, so an empty entry leaves a gap: "N1:20,,O2.1:5" fills
  // slots 0 and 2. An unreadable count becomes 0, while an entry with two colons is dropped whole
  // and its slot stays empty. A trailing comma after four goals is accepted, since the empty fifth
  // entry holds no goal.
  const std::vector<Case> cases{
      {"N1:20,,O2.1:5", {{"N1", 20}, {"", 0}, {"O2.1", 5}, {"", 0}}},
      {"N1:x", {{"N1", 0}, {"", 0}, {"", 0}, {"", 0}}},
      {"N1:2:3,RB:4", {{"", 0}, {"RB", 4}, {"", 0}, {"", 0}}},
      {"J:30,N2:1,N3:2,N4:3,", {{"J", 30}, {"N2", 1}, {"N3", 2}, {"N4", 3}}},
  };
  for (const auto& c : cases) {
    MapData level;
    ASSERT_TRUE(level.ReadCollectData(c.text).Ok()) << c.text;
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(level.collectBlocks[i], c.goals[i]) << c.text << " goal " << i;
  }
  MapData level;
  level.gid = 12;
  // Unlike malformed entries, a fifth goal is an error, because there is no slot to hold it. The
  // message carries the level number and the offending entry.
  const auto status = level.ReadCollectData("N1:1,N2:1,N3:1,N4:1,N5:1");
  ASSERT_FALSE(status.Ok());
  EXPECT_EQ(status.ErrorText(), "level 12: collect_data: more than 4 collect goals: \"N5:1\"");
}

TEST_F(MapDataTest, MapModeByGoalKind) {
  MapData bringDown = WithGoal(GoalTarget::BringDown);
  ASSERT_TRUE(bringDown.ReadMapMode("ReducingMoveCount:5,KeepShow:4,Prob:10/20/70").Ok());
  EXPECT_EQ(bringDown.reducingMoveCount, 5);
  EXPECT_EQ(bringDown.keepShowBringDownObjectCount, 4);
  EXPECT_EQ(bringDown.dropBringDownProb, (std::array<std::int32_t, 3>{10, 20, 70}));

  MapData score = WithGoal(GoalTarget::Score);
  // A score level reads only ReducingMoveCount. The other items, even the bare KeepShow at the
  // end, are passed over, so the defaults stay.
  ASSERT_TRUE(score.ReadMapMode("ReducingMoveCount:5,KeepShow:4,Prob:10/20/70,KeepShow").Ok());
  EXPECT_EQ(score.reducingMoveCount, 5);
  EXPECT_EQ(score.keepShowBringDownObjectCount, 3);
  EXPECT_EQ(score.dropBringDownProb, MapData::DEFAULT_DROP_BRING_DOWN_PROB);

  MapData cracker = WithGoal(GoalTarget::CollectCracker);
  ASSERT_TRUE(cracker.ReadMapMode("Prob:50").Ok());
  // One value replaces only the first probability; the other two keep their defaults of 33 and 34,
  // and the sum is not brought back to 100.
  EXPECT_EQ(cracker.dropBringDownProb, (std::array<std::int32_t, 3>{50, 33, 34}));

  MapData vs = WithGoal(GoalTarget::RescueVS);
  ASSERT_TRUE(vs.ReadMapMode("ThrowProb:1/2/3/4/5/6/7,,Unknown:3").Ok());
  // Seven values are given for six places, so the last is dropped. The empty item and the unknown
  // one are skipped without an error.
  EXPECT_EQ(vs.bossThrowObsProbs, (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6}));

  MapData dig = WithGoal(GoalTarget::Digging);
  ASSERT_TRUE(dig.ReadMapMode("Direction:3,KeepShow:x").Ok());
  EXPECT_EQ(dig.diggingScrollDirection, 3);
  ASSERT_TRUE(dig.ReadMapMode("Direction:x").Ok());
  EXPECT_EQ(dig.diggingScrollDirection, 0);  // unreadable reads 0, and still overwrites
}

TEST_F(MapDataTest, BareMapModeItemsThatTheGoalReadsFail) {
  struct Case {
    GoalTarget goal;
    const char* text;
    const char* token;
  };
  // Each text holds an item its goal kind reads, but with no colon and value. In the cracker case
  // KeepShow:2 is not read for that goal, so the error names Prob.
  const std::vector<Case> cases{
      {GoalTarget::BringDown, "KeepShow", "KeepShow"},
      {GoalTarget::CollectCracker, "KeepShow:2,Prob", "Prob"},
      {GoalTarget::RescueVS, "ThrowProb", "ThrowProb"},
      {GoalTarget::Digging, "Direction", "Direction"},
      {GoalTarget::Score, "ReducingMoveCount", "ReducingMoveCount"},
  };
  for (const auto& c : cases) {
    MapData level = WithGoal(c.goal);
    level.gid = 33;
    const auto status = level.ReadMapMode(c.text);
    ASSERT_FALSE(status.Ok()) << c.text;
    EXPECT_EQ(status.ErrorText(), "level 33: map_mode: an item without its value: \"" + std::string(c.token) + "\"");
  }
  // Bare items of other goal kinds are not read, so they cannot fail.
  EXPECT_TRUE(WithGoal(GoalTarget::Jelly).ReadMapMode("KeepShow,Prob,ThrowProb,Direction").Ok());
}

TEST_F(MapDataTest, WritersOfTheLevelTexts) {
  MapData level;
  level.collectBlocks = {MapDataCollectBlock("N3", 20), MapDataCollectBlock(), MapDataCollectBlock("O2.1", 5),
                         MapDataCollectBlock("J", 0)};
  // Slots without a name or with count 0 are left out and the gaps close. O2.1 sits in slot 2
  // here, but reading the text back would put it in slot 1.
  EXPECT_EQ(level.GetCollectJsonFormat(), "N3:20,O2.1:5");
  // ReducingMoveCount is written only when it is not 0, and a score level adds nothing else, so a
  // default level gives an empty text.
  EXPECT_EQ(level.GetParamJsonFormat(), "");
  level.target = GoalTarget::Digging;
  level.diggingScrollDirection = 3;
  level.reducingMoveCount = 2;
  EXPECT_EQ(level.GetParamJsonFormat(), "ReducingMoveCount:2,Direction:3");
  level.target = GoalTarget::BringDown;
  level.reducingMoveCount = 0;
  EXPECT_EQ(level.GetParamJsonFormat(), "KeepShow:3,Prob:33/33/34");
  level.target = GoalTarget::RescueVS;
  level.bossThrowObsProbs = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(level.GetParamJsonFormat(), "ThrowProb:1/2/3/4/5/6");
  // Each writer's text reads back to the same values.
  MapData back = WithGoal(GoalTarget::RescueVS);
  ASSERT_TRUE(back.ReadMapMode(level.GetParamJsonFormat()).Ok());
  EXPECT_EQ(back.bossThrowObsProbs, level.bossThrowObsProbs);
}

TEST_F(MapDataTest, LevelStore) {
  std::vector<PacketGameLevelData> rows;
  for (int gid = 1; gid <= 300; ++gid) rows.push_back(Level(gid));
  rows.push_back(Level(10001));
  PacketGameLevelData duplicate = Level(5);
  duplicate.move_count = 99;
  rows.push_back(duplicate);
  MapData::ReceiveServerGameData(rows);
  // Episodes hold 45 levels: 300 / 45 rounds up to 7. Level 10001 is left out of this figure,
  // though LevelCount includes it: 300 + 1 = 301, with the duplicate of level 5 not counted.
  EXPECT_EQ(MapData::MaxEpisode, 7);
  EXPECT_EQ(MapData::LevelCount(), 301);
  EXPECT_EQ(MapData::dicServerGameData.at(5).move_count, 25);  // the first record of a number wins
  // Level 0 is held to the first episode; 45 is the last level of episode 1 and 46 the first of
  // episode 2.
  EXPECT_EQ(MapData::GetEpsidoeNoByLevel(0), 1);
  EXPECT_EQ(MapData::GetEpsidoeNoByLevel(45), 1);
  EXPECT_EQ(MapData::GetEpsidoeNoByLevel(46), 2);
}

TEST_F(MapDataTest, MapStoreSkipsRecordsOutsideTheirLevel) {
  MapData::ReceiveServerGameData({Level(1, GoalTarget::Score, 3), Level(2)});
  // Level 1 allows mids 1 to 3, so 0 and 4 are dropped, and so is the record of level 9, which has
  // no level record. Records are kept at mid - 1, which is why At(0) finds mid 1.
  MapData::ReceiveServerMapData({Map(1, 0), Map(1, 1, "N1"), Map(1, 3, "N3"), Map(1, 4), Map(9, 1), Map(2, 1, "N2"),
                                 Map(2, 1, "N5")});
  const MapRecordArray& one = MapData::dicArrayServerMapData.at(1);
  EXPECT_EQ(one.length, 3);
  EXPECT_EQ(one.records.size(), 2u);
  EXPECT_EQ(MapData::dicArrayServerMapData.count(9), 0u);
  EXPECT_EQ(MapData::dicArrayServerMapData.at(2).At(0)->board_data, "N5");  // a later mid replaces

  // mid 2 is missing: the sub-boards of mid 1 and 3, in that order.
  const MapData level(1);
  ASSERT_EQ(level.SubMapCount(), 2);
  EXPECT_EQ(level.listBoardData[0].chips[0][0], 1);
  EXPECT_EQ(level.listBoardData[1].chips[0][0], 3);
}

TEST_F(MapDataTest, AHugeMapCountTakesNoMemory) {
  PacketGameLevelData level = Level(1);
  // Storage and loading have to go by the records present, not by the claimed count. Reserving or
  // looping over two billion entries would exhaust memory or time, while the single record at the
  // far end gives one sub-board.
  level.map_count = 2000000000;
  MapData::ReceiveServerGameData({level});
  MapData::ReceiveServerMapData({Map(1, 1999999999, "N4")});
  EXPECT_EQ(MapData(1).SubMapCount(), 1);
}

TEST_F(MapDataTest, LevelFromItsRecords) {
  PacketGameLevelData r = Level(8, GoalTarget::BringDown, 1);
  r.collect_data = "N0D:3,N2:10";
  r.map_mode = "KeepShow:2,Prob:50/25/25";
  r.res_level = 3;
  r.res_star = 2;
  MapData::ReceiveServerGameData({r});
  // The map text is the fixture's default, "N1", one cell only; the level needs some map record to
  // load without an error.
  MapData::ReceiveServerMapData({Map(8, 1)});
  const MapData level(8);
  EXPECT_TRUE(level.LoadError().empty());
  EXPECT_EQ(level.gid, 8);
  EXPECT_EQ(level.target, GoalTarget::BringDown);
  EXPECT_EQ(level.moveCount, 25);
  // Both move counts start from the record's move_count.
  EXPECT_EQ(level.orgMoveCount, 25);
  EXPECT_EQ(level.scorePoint, (std::array<std::int32_t, 3>{100, 200, 300}));
  EXPECT_EQ(level.GetBringDownCount(), 3);
  EXPECT_EQ(level.GetRescueGingerManCount(), 0);
  EXPECT_EQ(level.keepShowBringDownObjectCount, 2);
  EXPECT_EQ(level.bonusOpenConditionLevel, 3);
  EXPECT_EQ(level.receivedServerMapCount, 1);
  EXPECT_FALSE(level.isNewLevel);
  EXPECT_TRUE(MapData::IsHardLevel(8));
  EXPECT_FALSE(MapData::IsHardLevel(9));
  EXPECT_EQ(MapData::GetGoalTarget(8), GoalTarget::BringDown);
  // A number without a record reads as a score level.
  EXPECT_EQ(MapData::GetGoalTarget(9), GoalTarget::Score);
}

TEST_F(MapDataTest, CollectGoalsThatAskForSpecials) {
  PacketGameLevelData special = Level(1);
  // The special goal comes second, so a check of the first entry alone would miss it. The same
  // goal on a jelly level does not count, nor does an entry without a colon and count, nor a level
  // that has no record.
  special.collect_data = "N1:3,N0H:2";
  PacketGameLevelData notScore = Level(2, GoalTarget::Jelly);
  notScore.collect_data = "N0H:2";
  PacketGameLevelData oneSided = Level(3);
  oneSided.collect_data = "N0W";
  MapData::ReceiveServerGameData({special, notScore, oneSided});
  EXPECT_TRUE(MapData::IsCollectMakeSpecial(1));
  EXPECT_FALSE(MapData::IsCollectMakeSpecial(2));
  EXPECT_FALSE(MapData::IsCollectMakeSpecial(3));
  EXPECT_FALSE(MapData::IsCollectMakeSpecial(4));
}

TEST_F(MapDataTest, DefaultsForTheEditorRefusalForPlay) {
  // An empty store: a new level for the editor.
  const MapData fresh(5);
  EXPECT_TRUE(fresh.isNewLevel);
  EXPECT_TRUE(fresh.listBoardData.at(0).isNewMap);

  MapData::ReceiveServerGameData({Level(1), Level(2)});
  MapData::ReceiveServerMapData({Map(1, 1, "N4")});
  // The store is filled but lacks 77. The result is numbered 1 yet has 30 moves where the record
  // of level 1 has 25, so these are defaults and not a copy of that level. It is not marked new,
  // unlike the level built from an empty store.
  const MapData missing(77);
  EXPECT_EQ(missing.gid, 1);
  EXPECT_EQ(missing.target, GoalTarget::Score);
  EXPECT_EQ(missing.moveCount, 30);
  EXPECT_EQ(missing.SubMapCount(), 1);
  EXPECT_FALSE(missing.isNewLevel);

  const auto notThere = MapData::LoadForPlay(77);
  ASSERT_FALSE(notThere.Ok());
  EXPECT_EQ(notThere.ErrorText(), "level 77: there is no level record for this number");
  // Level 2 has a level record but no map record. Play refuses that as well, since it would start
  // without a board.
  const auto noBoard = MapData::LoadForPlay(2);
  ASSERT_FALSE(noBoard.Ok());
  EXPECT_EQ(noBoard.ErrorText(), "level 2: the level has no map record, so no board");
  const auto ok = MapData::LoadForPlay(1);
  ASSERT_TRUE(ok.Ok()) << ok.ErrorText();
  EXPECT_EQ(ok->gid, 1);
  EXPECT_EQ(ok->listBoardData.at(0).chips[0][0], 4);
}

TEST_F(MapDataTest, ALevelWhoseTextsFailIsNotBuilt) {
  PacketGameLevelData badMode = Level(3, GoalTarget::Digging);
  badMode.map_mode = "Direction";
  MapData::ReceiveServerGameData({Level(1), Level(2), badMode});
  // Cells are numbered along x first, so the second entry, "NX", is cell 1 at x 1, y 0. Level 2
  // has sound texts and shows that a broken neighbour does not stop it from loading.
  MapData::ReceiveServerMapData({Map(1, 1, "R,NX"), Map(2, 1, "R"), Map(3, 1)});
  const auto cell = MapData::LoadForPlay(1);
  ASSERT_FALSE(cell.Ok());
  EXPECT_EQ(cell.ErrorText(), "level 1 board 1: board_data: cell 1 (x 1, y 0): a chip code needs a colour digit after "
                              "\"N\": \"NX\"");
  // The constructor cannot return an error, so it builds a default level and keeps the message in
  // LoadError. Editor code has to look there to tell this level from one that loaded.
  const MapData editor(1);
  EXPECT_EQ(editor.LoadError(), cell.ErrorText());
  EXPECT_EQ(editor.gid, 1);
  EXPECT_EQ(editor.SubMapCount(), 1);
  EXPECT_FALSE(MapData::LoadForPlay(3).Ok());
  EXPECT_TRUE(MapData::LoadForPlay(2).Ok());
}

TEST_F(MapDataTest, PlayRefusesDigDirectionsAndFiguresOffTheBoard) {
  PacketGameLevelData dig = Level(1, GoalTarget::Digging);
  // The item is well formed, but 7 is none of the four scroll directions; a digging level played
  // with it would have empty grids.
  dig.map_mode = "Direction:7";
  MapData::ReceiveServerGameData({dig, Level(2)});
  std::string cells = "R:RB24";  // anchored at (0, 0), reaching three rows below the board
  MapData::ReceiveServerMapData({Map(1, 1), Map(2, 1, cells)});
  const auto direction = MapData::LoadForPlay(1);
  ASSERT_FALSE(direction.Ok());
  EXPECT_NE(direction.ErrorText().find("\"Direction:7\""), std::string::npos);
  const auto figure = MapData::LoadForPlay(2);
  ASSERT_FALSE(figure.Ok());
  EXPECT_NE(figure.ErrorText().find("(0, 0)"), std::string::npos) << figure.ErrorText();
}

TEST_F(MapDataTest, TheEditorIsToldWhenMapRecordsAreLost) {
  std::string title;
  bool reset = false;
  MapDataHooks::Get().isMapToolScene = [] { return true; };
  // These hooks hold references to the test's locals. The fixture clears the hooks in TearDown, so
  // a later test cannot call into variables that are gone.
  MapDataHooks::Get().openCommonAlarm = [&](std::string_view t, std::string_view) { title = std::string(t); };
  MapDataHooks::Get().mapToolMapDataReset = [&] { reset = true; };
  MapData::ReceiveServerGameData({Level(6)});
  // Level 6 has its level record but no map record, which in the editor scene raises the alarm and
  // asks for a reset. The level still keeps its own number.
  const MapData level(6);
  EXPECT_EQ(title, "Error");
  EXPECT_TRUE(reset);
  EXPECT_EQ(level.gid, 6);
}

TEST_F(MapDataTest, CurrentSubBoard) {
  MapData level;
  level.listBoardData.emplace_back();
  level.listBoardData[1].chips[0][0] = 5;
  level.currentBoardDataIndex = 1;
  EXPECT_EQ(level.CurrentMapBoardData().chips[0][0], 5);
  level.currentBoardDataIndex = 5;
  // An index past the end falls back to the first sub-board itself, not to a copy, so changes
  // through the reference reach the level.
  EXPECT_EQ(&level.CurrentMapBoardData(), &level.listBoardData[0]);
  level.listBoardData.clear();
  // With no sub-board at all, the call adds a new one to the level; the reference it returns
  // always points at a stored board.
  EXPECT_TRUE(level.CurrentMapBoardData().isNewMap);
  EXPECT_EQ(level.SubMapCount(), 1);
}

TEST_F(MapDataTest, EditorOperations) {
  MapData level;
  level.AddNewSubMap();
  level.AddNewSubMap();
  EXPECT_EQ(level.SubMapCount(), 3);
  EXPECT_TRUE(level.listBoardData[2].isNewMap);
  level.currentBoardDataIndex = 2;
  // An index outside the list changes nothing.
  level.RemoveSubMap(5);
  EXPECT_EQ(level.SubMapCount(), 3);
  level.RemoveSubMap(1);
  EXPECT_EQ(level.SubMapCount(), 2);
  // Three boards became two while index 2 was current, so keeping it would point past the end;
  // removal sets the current index to 0.
  EXPECT_EQ(level.currentBoardDataIndex, 0);
  level.currentBoardDataIndex = 1;
  // All sub-boards are replaced by a single new one, whichever was current.
  level.SetCurrentOneMap();
  EXPECT_EQ(level.SubMapCount(), 1);
  EXPECT_TRUE(level.listBoardData[0].isNewMap);
  level.RemoveSubMap(0);  // the last sub-board stays
  EXPECT_EQ(level.SubMapCount(), 1);

  level.MapToolReset();
  EXPECT_EQ(level.collectBlocks[0], MapDataCollectBlock("O2.1", 555));
  EXPECT_EQ(level.CurrentMapBoardData().dicGeneratorDropBlock.Size(), 9u);
  EXPECT_TRUE(level.CurrentMapBoardData().dicGeneratorDropBlock.Contains(BoardPosition(3, 8)));
}

TEST_F(MapDataTest, NewLevelAndPasteInTheStores) {
  MapData made;
  made.target = GoalTarget::Jelly;
  made.collectBlocks[0] = MapDataCollectBlock("J", 12);
  made.CurrentMapBoardData().jellyTile[2][2] = true;
  MapData::ReceiveServerGameData({Level(1)});
  // The level goes through the records and their texts on its way into the stores, so reading it
  // back as level 50 also checks that the goals and jelly tiles survive writing and parsing.
  MapData::AddNewServerData(50, made);
  const MapData stored(50);
  EXPECT_EQ(stored.target, GoalTarget::Jelly);
  EXPECT_EQ(stored.collectBlocks[0], MapDataCollectBlock("J", 12));
  ASSERT_EQ(stored.SubMapCount(), 1);
  EXPECT_TRUE(stored.listBoardData[0].jellyTile[2][2]);

  // Paste level 50 (one sub-board) into the editor under level 1 (one sub-board): the stores
  // are left as they were.
  MapData::ReceiveServerMapData({Map(1, 1, "N6")});
  PacketGameLevelData two = Level(60, GoalTarget::Jelly, 2);
  MapData::dicServerGameData[60] = two;
  // Written straight into the store, so the length and the keys, mid - 1, have to be set by hand
  // to match map_count 2.
  MapData::dicArrayServerMapData[60] = MapRecordArray{2, {{0, Map(60, 1, "N2")}, {1, Map(60, 2, "N3")}}};
  MapData::main = std::make_shared<MapData>(1);
  MapDataHooks::Get().mapToolChangeLevel = [](int gid) { MapData::main = std::make_shared<MapData>(gid); };
  const auto levelsBefore = MapData::dicServerGameData;
  MapData::CopyAndPasteGameData(1, 60);
  EXPECT_EQ(MapData::main->target, GoalTarget::Jelly);
  ASSERT_EQ(MapData::main->SubMapCount(), 2);
  EXPECT_EQ(MapData::main->listBoardData[1].chips[0][0], 3);
  // The pasted content has two boards, but the server holds one map record for level 1. The
  // received count therefore stays 1, which leaves board 0 an existing map and marks board 1 as
  // new, to be added when saved.
  EXPECT_EQ(MapData::main->receivedServerMapCount, 1);
  EXPECT_FALSE(MapData::main->listBoardData[0].isNewMap);
  EXPECT_TRUE(MapData::main->listBoardData[1].isNewMap);
  EXPECT_EQ(MapData::dicServerGameData, levelsBefore);
  EXPECT_EQ(MapData::dicArrayServerMapData.at(1).At(0)->board_data, "N6");
}

TEST_F(MapDataTest, EditorReloadOfOneLevel) {
  MapData::ReceiveServerGameData({Level(1, GoalTarget::Score, 2)});
  MapData::ReceiveServerMapData({Map(1, 1, "N1")});
  PacketGameLevelData changed = Level(1, GoalTarget::Jelly, 2);
  // Unlike ReceiveServerGameData, where the first record wins, an update replaces the stored
  // record.
  MapData::UpdateServerGameData(1, {changed});
  // The record belongs to level 1, not 3, so nothing is added and the count stays 1.
  MapData::UpdateServerGameData(3, {changed});
  EXPECT_EQ(MapData::GetGoalTarget(1), GoalTarget::Jelly);
  EXPECT_EQ(MapData::LevelCount(), 1);
  // The records arrive out of order and one lies past map_count 2. They are placed by mid, so
  // board 0 gets "N5" in place of "N1", board 1 gets "N2", and mid 3 is dropped.
  MapData::UpdateServerMapData(1, {Map(1, 2, "N2"), Map(1, 1, "N5"), Map(1, 3, "N6")});
  const MapData level(1);
  ASSERT_EQ(level.SubMapCount(), 2);
  EXPECT_EQ(level.listBoardData[0].chips[0][0], 5);
  EXPECT_EQ(level.listBoardData[1].chips[0][0], 2);
}

}  // namespace
}  // namespace game
