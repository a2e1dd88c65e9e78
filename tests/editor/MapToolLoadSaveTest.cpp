// The editor's load flow against the content server, and an edit saved through the request
// layer reaching the tables on disk and the game's own reading of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/server/NetRequests.h"
#include "data/server/ReqPackets.h"
#include "editor/EditorFixture.h"
#include "editor/MapToolTopMenu.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/FirebaseHandler.h"
#include "ui/Recorders.h"
#include "support/RunBinary.h"
#include "support/Screenshots.h"
#include "ui/framework/PopupCommon.h"
#include "ui/framework/PopupManager.h"

namespace game {
namespace {

using MenuType = MapToolMainMenu::MenuType;
using MapToolLoadSaveTest = test::EditorFixture;

// The episode index is out of range on purpose, and the level index is set to 3 so that its return
// to 0 can be seen too. Recovery has two halves: a popup for the user and a selection that falls
// back to the first entry of both lists.
TEST_F(MapToolLoadSaveTest, ARememberedEpisodeThatIsGoneOpensTheErrorAndLandsOnEpisodeOne) {
  ASSERT_TRUE(OpenEditor());
  Manager().CurrentSelectEpisodeIndex = MapData::MaxEpisode;  // one past the last
  Manager().CurrentSelectLevelIndex = 3;
  Manager().WaitLoadData();
  ASSERT_TRUE(StepUntil([] { return !Manager().IsLoading(); }));
  app.RunFrames(2);
  // The cast gives null when no popup is open and also when the open one is of another class, so
  // the ASSERT has to come before any use of popup.
  auto* popup = dynamic_cast<PopupCommon*>(PopupManager::Instance().CurrentPopup.Get());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(PopupManager::Instance().CurrentPopupType, PopupType::PopupCommonInfo);
  EXPECT_EQ(popup->TextTitle->text, "Error");
  EXPECT_EQ(Manager().CurrentSelectEpisodeIndex, 0);
  EXPECT_EQ(Manager().CurrentSelectLevelIndex, 0);
  // Level ids count from 1 while both selection indices count from 0, so index 0 in both lists
  // means gid 1.
  EXPECT_EQ(MapData::main->gid, 1);
}

TEST_F(MapToolLoadSaveTest, ALoadWithoutAnswerEndsWithAMessageNamingTheStep) {
  ASSERT_TRUE(OpenEditor());
  // The server stops only after the editor is open, so the first load succeeds and just the second
  // one goes unanswered.
  server.Stop();
  Manager().WaitLoadData();
  // The refused connection drops the request without an answer; the editor gives up by itself.
  app.RunFrames(static_cast<int>(MapToolManager::LOAD_TIMEOUT_SECONDS * 60) + 10);
  // The frames run above are the timeout at 60 a second plus ten to spare, so a changed timeout
  // constant stretches the wait by itself.
  EXPECT_FALSE(Manager().IsLoading());
  ASSERT_NE(Manager().TextMessageLog.Get(), nullptr);
  EXPECT_EQ(Manager().TextMessageLog->text, "Load failed: no answer to load_game");
}

// Follows one edit along its whole way: changed in memory, sent in two requests, written to disk,
// read by the game binary and finally loaded back into the editor.
TEST_F(MapToolLoadSaveTest, AnEditSavedThroughTheEditorCommandsChangesTheTablesTheGameReads) {
  ASSERT_TRUE(OpenEditor());
  ASSERT_TRUE(Edit(MenuType::Block, "N5", 0, 0));
  ASSERT_TRUE(Edit(MenuType::Obstacle, "O2.3", 8, 4));
  MapData& level = *MapData::main;
  // Set straight on the level record, which goes out with the first request; the dump below is
  // searched for this number. The two cell edits travel in the second request.
  level.moveCount = 27;
  // Read before the first request, because the save changes the file. The stream closes when the
  // lambda returns, so the test holds no open handle while the server writes.
  const std::string before = [&] {
    std::ifstream in(tables.Path() / "MapData.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();

  // Only a response that is not null counts, so a failed save leaves the total short and the wait
  // below fails. The callbacks hold a reference to this local, which must outlive them.
  int answers = 0;
  NetRequestSaveGameData::Request(ReqPacketSaveGameData::FromLevelRow(level.ToLevelRecord()),
                                  [&answers](const ResPacketSaveGameData* res) { answers += res != nullptr ? 1 : 0; });
  // The first save is answered before the second is sent, so the two writes cannot overlap.
  ASSERT_TRUE(StepUntil([&] { return answers == 1; }));
  NetRequestSaveMapData::Request(
      ReqPacketSaveMapData::FromMapRow(level.CurrentMapBoardData().ToMapRecord(level.gid, 1, level.target)),
      [&answers](const ResPacketSaveMapData* res) { answers += res != nullptr ? 1 : 0; });
  ASSERT_TRUE(StepUntil([&] { return answers == 2; }));

  std::ifstream in(tables.Path() / "MapData.json");
  const std::string after((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(after, before);
  EXPECT_TRUE(std::filesystem::exists(tables.Path() / "MapData.json.bak"));

  // The game's own reading of that folder plays the edited level.
  std::string dump;
  ASSERT_EQ(::test::RunChipfall("--dump-level 1 --tables " + tables.Str(), &dump), 0);
  EXPECT_NE(dump.find("\"moveCount\": 27"), std::string::npos);
  // Both receivers get an empty set before the reload, so the cell checks below rest on rows
  // fetched again and not on those already in memory.
  MapData::ReceiveServerGameData({});
  MapData::ReceiveServerMapData({});
  Manager().WaitLoadData();
  ASSERT_TRUE(StepUntil([] { return !Manager().IsLoading(); }));
  EXPECT_EQ(Board().chips[0][0], 5);
  EXPECT_EQ(Board().blocks[8][4], IBlockType::Crunky_HP3);
}

TEST_F(MapToolLoadSaveTest, TheEditorWithALoadedLevelIsDrawnWithItsPaletteAndBoard) {
  ASSERT_TRUE(OpenEditor());
  MapData::main = std::make_shared<MapData>(6);
  Manager().ChangeLevel();
  ASSERT_TRUE(Edit(MenuType::Direction, "RBN01", 0, 1));
  ASSERT_TRUE(Edit(MenuType::Direction, "KNOT.2", 0, 1));
  ASSERT_TRUE(Edit(MenuType::Obstacle, "O13.3", 1, 1));
  ASSERT_TRUE(Edit(MenuType::Direction, "GateEnter", 2, 1));
  ASSERT_TRUE(Edit(MenuType::Collect, "RB21", 6, 2));
  ASSERT_TRUE(Edit(MenuType::Obstacle, "WV", 3, 1));
  Manager().OnSelectItem(MenuType::Block, "N2");
  Manager().SetMessageLog("Level 6 loaded");
  app.RunFrames(30);
  // The folder may not exist yet; the call does no harm when it does.
  std::filesystem::create_directories(::test::ScreenshotDir());
  const std::filesystem::path file = ::test::ScreenshotDir() / "editor_level_6.png";
  ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());
  const auto colours = ::test::DistinctColours(file, 5);
  ASSERT_TRUE(colours.has_value());
  // A lower bound instead of a comparison with a stored picture: an empty window fails, while a
  // change of art does not.
  EXPECT_GT(*colours, 60u) << "board cells, chips, obstacles and the palette";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(MapToolLoadSaveTest, NoAnalyticsEventLeavesWhileTheEditorIsOpen) {
  ASSERT_TRUE(OpenEditor());
  auto sink = std::make_shared<test::RecordingAnalyticsSink>();
  AppEventManager::Instance().SetSink(sink);
  FirebaseHandler::Instance();
  app.RunFrames(2);
  // Whatever the handler's creation and the first frames log is dropped here, so the sink holds
  // only what the explicit calls below produce.
  sink->events.clear();
  EXPECT_TRUE(MapToolManager::IsMapTool);
  AppEventManager::Instance().LogEvent("LEVEL_STARTED_M", {});
  EXPECT_TRUE(sink->events.empty());
  // The flag goes with the editor.
  MapToolManager::IsMapTool = false;
  // The same event as before the flag changed, so the flag alone accounts for the different
  // outcome.
  AppEventManager::Instance().LogEvent("LEVEL_STARTED_M", {});
  EXPECT_EQ(sink->Names(), std::vector<std::string>{"LEVEL_STARTED_M"});
  // The manager is a singleton that outlives the test, so the recording sink is taken out again.
  AppEventManager::Instance().SetSink(nullptr);
}

}  // namespace
}  // namespace game
