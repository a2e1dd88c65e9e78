/*
 * Drives the editor's top menu against a test server and compares the requests it sends, in order,
 * with the expected log. A save runs as a chain: the level's head, a clear where boards have to
 * go, the boards themselves, then a reload of the level. The reload fills the local store, so
 * tests look both at the server and at MapData. Levels must be on the server before LoadStores,
 * and a level must be opened before it is edited or saved.
 */
#include "editor/MapToolTopMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorMenuFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"

namespace game {
namespace {

using Log = std::vector<std::string>;

// The boards differ in one chip, so comparing their JSON tells which board was stored.
std::string Board(int chipColour) {
  MapBoardData board;
  board.chips[4][4] = chipColour;
  return board.GetBoardJsonFormat(GoalTarget::Score);
}

class MapToolTopMenuTest : public test_support::EditorFixture {
 protected:
  // Opens a level as its list entry would, then saves it through the whole chain.
  void Open(int gid) { top->ChangeLevel(gid); }
  // The log is cleared first so that it holds just this save's requests. True means the chain came
  // to an end, not that it succeeded: it is also true after a lost reply.
  bool Save() {
    server.ClearLog();
    top->OnPressButtonSave();
    return AwaitChainEnd();
  }
};

TEST_F(MapToolTopMenuTest, AOneBoardLevelIsSavedThenReloaded) {
  server.AddLevel(1, 0, {Board(1)});
  LoadStores();
  Open(1);
  MapData::main->moveCount = 17;
  ASSERT_TRUE(Save());
  EXPECT_EQ(server.Log(), (Log{"save_game gid=1 type=UP maps=1", "save_map gid=1 mid=1", "load_game gid=1",
                               "load_map gid=1"}));
  EXPECT_EQ(server.Level(1)["move_count"], 17);
  // The local store gets the new count from the reload at the end of the chain.
  EXPECT_EQ(MapData::dicServerGameData.at(1).move_count, 17);
  EXPECT_GT(manager->tweenMessageTime, 0) << "the message line says the level was saved";
}

TEST_F(MapToolTopMenuTest, TheBoardsOfAPathLevelKeepTheirPlacesAndANewOneIsAppended) {
  server.AddLevel(1, static_cast<int>(GoalTarget::Lurivan), {Board(1), Board(2)});
  LoadStores();
  Open(1);
  ASSERT_EQ(MapData::main->SubMapCount(), 2);
  ASSERT_TRUE(Save());
  EXPECT_EQ(server.Log(), (Log{"save_game gid=1 type=UP maps=2", "save_map gid=1 mid=1", "save_map gid=1 mid=2",
                               "load_game gid=1", "load_map gid=1"}));

  MapData::main->AddNewSubMap();
  ASSERT_TRUE(Save());
  // Known boards are saved under their own numbers, while a new one goes out with mid=0 and is
  // given its number by the server.
  EXPECT_EQ(server.Log(), (Log{"save_game gid=1 type=UP maps=3", "save_map gid=1 mid=1", "save_map gid=1 mid=2",
                               "save_map gid=1 mid=0", "load_game gid=1", "load_map gid=1"}));
  EXPECT_EQ(server.Maps(1).size(), 3u);
  EXPECT_EQ(MapData::main->receivedServerMapCount, 3);
}

TEST_F(MapToolTopMenuTest, AMultiBoardLevelOfAnotherModeIsCutToItsCurrentBoard) {
  server.AddLevel(1, static_cast<int>(GoalTarget::BringDown), {Board(1), Board(2), Board(3)});
  LoadStores();
  Open(1);
  // Index 1 is the second board, Board(2), the one that must be left after the cut.
  MapData::main->currentBoardDataIndex = 1;
  ASSERT_TRUE(Save());
  // The clear drops the stored boards, so the kept board is sent as a new one with mid=0 and not
  // under its former number.
  EXPECT_EQ(server.Log(), (Log{"save_game gid=1 type=UP maps=1", "clear gid=1", "save_map gid=1 mid=0",
                               "load_game gid=1", "load_map gid=1"}));
  ASSERT_EQ(server.Maps(1).size(), 1u);
  EXPECT_EQ(server.Maps(1).begin()->second["board_data"], Board(2));
}

TEST_F(MapToolTopMenuTest, AReplyLostMidChainEndsItAndASecondSaveRestoresTheWholeLevel) {
  server.AddLevel(1, static_cast<int>(GoalTarget::BringDown), {Board(1), Board(2), Board(3)});
  LoadStores();
  Open(1);
  MapData::main->currentBoardDataIndex = 2;
  server.DropReply("save_map", 2);  // the clear is answered, the board's own save is not
  ASSERT_TRUE(Save());
  // The chain stops at the unanswered step, so no reload follows and the local data still
  // describes the level before the save.
  EXPECT_EQ(server.Log(), (Log{"save_game gid=1 type=UP maps=1", "clear gid=1", "save_map gid=1 mid=0"}));
  EXPECT_TRUE(PopupManager::Instance().IsOpenPopupNow()) << "the designer is told which step failed";
  PopupManager::Instance().CloseAllPopup();

  // The second save clears again before sending the board. Whatever the first attempt left on the
  // server is thereby replaced, and one board remains instead of two.
  ASSERT_TRUE(Save());
  EXPECT_EQ(server.Log(), (Log{"save_game gid=1 type=UP maps=1", "clear gid=1", "save_map gid=1 mid=0",
                               "load_game gid=1", "load_map gid=1"}));
  ASSERT_EQ(server.Maps(1).size(), 1u);
  EXPECT_EQ(server.Maps(1).begin()->second["board_data"], Board(3));
  EXPECT_EQ(server.Level(1)["map_count"], 1);
  EXPECT_EQ(MapData::main->receivedServerMapCount, 1);
}

TEST_F(MapToolTopMenuTest, TheFirstLevelOfAnEmptyServerIsStoredFromItsReload) {
  LoadStores();
  Open(1);
  // This flag turns the head request from UP into IN; after the reload it is off again.
  MapData::main->isNewLevel = true;
  MapData::main->target = GoalTarget::Score;
  ASSERT_TRUE(Save());
  EXPECT_EQ(server.Log(), (Log{"save_game gid=1 type=IN maps=1", "save_map gid=1 mid=0", "load_game gid=1",
                               "load_map gid=1"}));
  ASSERT_EQ(MapData::dicServerGameData.count(1), 1u);
  EXPECT_EQ(MapData::dicServerGameData.at(1).map_count, 1);
  EXPECT_FALSE(MapData::main->isNewLevel);
}

TEST_F(MapToolTopMenuTest, ANewEpisodeUploadsFortyFiveEmptyLevelsAfterTheLastEpisode) {
  server.AddLevel(1, 0, {Board(1)});
  // An episode has 45 levels, so level 45 closes episode 1 and the new one takes 46 to 90.
  server.AddLevel(45, 0, {Board(1)});
  LoadStores();
  ASSERT_EQ(MapData::MaxEpisode, 1);
  server.ClearLog();
  top->OnPressNewEpisodeYes();
  ASSERT_TRUE(AwaitChainEnd());
  // Ninety requests store the 45 heads and then the 45 boards; the full reload follows. The wait
  // covers requests that arrive after the chain itself has ended.
  ASSERT_TRUE(StepUntil([this] { return server.Log().size() >= 92; }));
  const Log log = server.Log();
  EXPECT_EQ(log.front(), "save_game gid=46 type=IN maps=1");
  // Heads start at index 0, so index 44 is level 46 + 44 = 90. Boards start at index 45.
  EXPECT_EQ(log[44], "save_game gid=90 type=IN maps=1");
  EXPECT_EQ(log[45], "save_map gid=46 mid=0");
  EXPECT_EQ(log[89], "save_map gid=90 mid=0");
  EXPECT_EQ(log[90], "load_game gid=0");
  EXPECT_EQ(server.Level(60)["game_mode"], -1);
}

TEST_F(MapToolTopMenuTest, LevelsWithoutAModeAreMarkedUntilSaved) {
  server.AddLevel(91, 0, {Board(1)});
  server.AddLevel(92, -1, {Board(1)});
  LoadStores();
  // The value is set silently and the handler called by hand, so it runs once. Entry 2 is the
  // third episode, whose levels start at 2 * 45 + 1 = 91.
  top->DropDownEpisode->SetValueWithoutNotify(2);
  top->OnSelectDropDownEpisode(2);
  engine::Dropdown& levels = *top->DropDownLevel;
  ASSERT_EQ(levels.options.size(), 45u);
  EXPECT_EQ(levels.options[0], "LEVEL 91");
  EXPECT_EQ(levels.options[1], "LEVEL 92 X");
  EXPECT_EQ(levels.options[44], "LEVEL 135");

  // SetValue does notify, and that opens level 92.
  levels.SetValue(1);
  ASSERT_EQ(MapData::main->gid, 92);
  EXPECT_FALSE(top->ButtonSaveMobile->Interactable());
  EXPECT_FALSE(top->ButtonPlay->Interactable());
  // The mode list is shifted by one against GoalTarget, which leaves entry 0 for a level with mode
  // -1.
  top->OnSelectDropDownGameMode(static_cast<int>(GoalTarget::Jelly) + 1);
  EXPECT_TRUE(top->ButtonSaveMobile->Interactable());
  EXPECT_TRUE(top->ButtonPlay->Interactable());
  ASSERT_TRUE(Save());
  EXPECT_EQ(levels.options[1], "LEVEL 92");
  EXPECT_EQ(server.Level(92)["game_mode"], static_cast<int>(GoalTarget::Jelly));
}

TEST_F(MapToolTopMenuTest, TheEpisodeListNamesItsLevelRanges) {
  top->ResetEpisodeList(3);
  // Episode n covers (n - 1) * 45 + 1 to n * 45, so episode 2 is 46 to 90.
  EXPECT_EQ(top->DropDownEpisode->options, (std::vector<std::string>{"1 (1~45)", "2 (46~90)", "3 (91~135)"}));
}

TEST_F(MapToolTopMenuTest, HeadValuesFollowTheListsAndAScoreFieldKeepsItsValueOnText) {
  server.AddLevel(1, 0, {Board(1)});
  LoadStores();
  Open(1);
  // The list starts at one move, so entry 24 means 25 moves.
  top->OnSelectDropDownMoveCount(24);
  EXPECT_EQ(MapData::main->moveCount, 25);
  EXPECT_EQ(MapData::main->orgMoveCount, 25);
  top->InputTextScore[1]->SetText("4500");
  top->OnValueChangedInputScore(1);
  EXPECT_EQ(MapData::main->scorePoint[1], 4500);
  top->InputTextScore[1]->SetText("");
  top->OnValueChangedInputScore(1);
  EXPECT_EQ(MapData::main->scorePoint[1], 4500) << "an empty field changes nothing";
}

TEST_F(MapToolTopMenuTest, APastedLevelBringsTheCopiedBoardsUnderTheCurrentNumber) {
  server.AddLevel(1, static_cast<int>(GoalTarget::Lurivan), {Board(1), Board(2)}, 33);
  server.AddLevel(3, 0, {Board(5)});
  LoadStores();
  MapToolOptionMenu& option = MapToolOptionMenu::Create(*canvas);
  Open(1);
  option.OnPressLevelCopy();
  EXPECT_TRUE(option.ButtonLevelPaste->Interactable());
  Open(3);
  option.OnPressLevelPaste();
  ASSERT_NE(MapData::main, nullptr);
  EXPECT_EQ(MapData::main->gid, 3);
  // The move count of 33 comes from the copied level 1, while the level number stays that of the
  // open level.
  EXPECT_EQ(MapData::main->moveCount, 33);
  ASSERT_EQ(MapData::main->SubMapCount(), 2);
  EXPECT_EQ(MapData::main->listBoardData[1].GetBoardJsonFormat(GoalTarget::Score), Board(2));
  EXPECT_EQ(MapData::dicServerGameData.at(3).move_count, 20) << "nothing is stored before a save";
}

}  // namespace
}  // namespace game
