#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "ingame_ui/GameServices.h"
#include "ingame_ui/PopupGameStart.h"
#include "play/GameMain.h"
#include "support/Screenshots.h"
#include "ui/framework/PopupManager.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/lobby/UIEpisodeItemList.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"
#include "window/WindowSupport.h"

namespace game {
namespace {

using window_test::HEIGHT;
using window_test::PushMouse;
using window_test::VirtualDisplay;
using window_test::WIDTH;
namespace fs = std::filesystem;

using window_test::ClickWithTheMouse;

void Save(engine::App& app, const char* name) {
  fs::create_directories(test::ScreenshotDir());
  const fs::path file = test::ScreenshotDir() / name;
  ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());
  const auto colours = test::DistinctColours(file);
  ASSERT_TRUE(colours.has_value());
  EXPECT_GT(*colours, 12u);
}

// The game in a window under a virtual X server, as `chipfall --windowed` starts it: the first
// scene moves on to the lobby, a click on level 1's ball opens the game start popup and a click
// on its Play button starts the level.
TEST(WindowLobby, ALevelIsStartedFromTheMapWithTheMouse) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start()) << "Xvfb did not start";
  SceneLobby::firstLobby = true;
  {
    const window_test::WindowScope scope(display.Name());
    engine::App app(window_test::WindowConfig());
    window_test::InstallGame(app);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.Boot(GameScenes::SCENE_FIRST_LOAD));
    SceneControlManager& scenes = SceneControlManager::Instance();
    ASSERT_TRUE(app.RunUntil(
        [&scenes] { return scenes.CurrentSceneType == SceneType::Lobby && !scenes.IsChangingScene(); }, 600));
    app.RunFrames(30);
    Save(app, "window_lobby.png");

    auto* lobby = dynamic_cast<SceneLobby*>(scenes.CurrentScene.Get());
    ASSERT_NE(lobby, nullptr);
    ASSERT_FALSE(lobby->listObj.empty());
    auto* row = lobby->listObj.front()->GetComponent<UIEpisodeItemList>();
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->listObjLevelBalls.empty());
    engine::Entity* ball = row->listObjLevelBalls.front().Get();
    ASSERT_NE(ball, nullptr);
    ClickWithTheMouse(app, *ball);
    PopupManager& popups = PopupManager::Instance();
    ASSERT_EQ(popups.CurrentPopupType, PopupType::PopupGameStart);
    app.RunFrames(40);
    Save(app, "window_lobby_start_popup.png");
    auto* start = dynamic_cast<PopupGameStart*>(popups.CurrentPopup.Get());
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->goalIcons.empty()) << "level 1's goals stand as icons";
    Save(app, "window_game_start.png");

    engine::Transform* play = popups.CurrentPopup->GetTransform().Find("Frame/Button_OK");
    ASSERT_NE(play, nullptr);
    ClickWithTheMouse(app, play->GetEntity());
    ASSERT_TRUE(app.RunUntil(
        [&scenes] { return scenes.CurrentSceneType == SceneType::Game && !scenes.IsChangingScene(); }, 600));
    ASSERT_NE(GameMain::main.Get(), nullptr);
    ASSERT_NE(MapData::main, nullptr);
    EXPECT_EQ(MapData::main->gid, 1);
    // The level shows its board over its background, as a level opened by flag does, once its
    // start banner has come and gone.
    ASSERT_TRUE(window_test::LetTheStartBannerGo(app));
    app.RunFrames(60);
    fs::create_directories(test::ScreenshotDir());
    const fs::path level = test::ScreenshotDir() / "window_lobby_level_1.png";
    ASSERT_TRUE(app.SaveScreenshot(level.string()).Ok());
    window_test::ExpectBoardOverBackground(level, window_test::BoardOnScreen());
  }
}

// The shipped episode fills three rows of twenty. A player who has reached level 45 finds the
// lobby open on the row of levels 41 to 60, every ball of it on the screen, and starts level 45
// from its ball.
TEST(WindowLobby, ThePlayerOnLevel45SeesTheThirdRowAndStartsItsLevel) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start()) << "Xvfb did not start";
  SceneLobby::firstLobby = true;
  {
    const window_test::WindowScope scope(display.Name());
    engine::App app(window_test::WindowConfig());
    window_test::InstallGame(app);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.Boot(GameScenes::SCENE_FIRST_LOAD));
    SceneControlManager& scenes = SceneControlManager::Instance();
    const auto inLobby = [&scenes] { return scenes.CurrentSceneType == SceneType::Lobby && !scenes.IsChangingScene(); };
    ASSERT_TRUE(app.RunUntil(inLobby, 600));
    EXPECT_EQ(ServerDataTable::MAX_LEVEL, 60) << "the shipped options";
    ASSERT_EQ(MapData::LevelCount(), 60) << "every level of the lobby has a record";
    // The saved data is read as the first scene shows; the lobby is shown again for the player
    // who has come this far.
    PlayerDataManager::Instance().CurrentLevelNo = 45;
    PopupManager::Instance().CloseAllPopup();
    PopupManager::Instance().waitingPopups.clear();
    scenes.ChageLoadScene(SceneType::Lobby, SceneChangeEffect::None, {0, 0, 0, 0});
    app.RunFrames(2);
    ASSERT_TRUE(app.RunUntil(inLobby, 600));
    PopupManager::Instance().CloseAllPopup();
    app.RunFrames(60);
    auto* lobby = dynamic_cast<SceneLobby*>(scenes.CurrentScene.Get());
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->listObj.size(), 3u) << "three rows of twenty levels";
    auto* row = lobby->listObj.back()->GetComponent<UIEpisodeItemList>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->FirstLevel(), 41);
    EXPECT_EQ(row->LastLevel(), 60);
    ASSERT_EQ(row->listObjLevelBalls.size(), 20u) << "the current level's row stands open";
    Save(app, "window_lobby_levels_41_60.png");
    engine::Entity* ball45 = nullptr;
    for (const auto& ref : row->listObjLevelBalls) {
      engine::Entity* ball = ref.Get();
      ASSERT_NE(ball, nullptr);
      const engine::Rect r = engine::Canvas::ScreenRect(*ball->GetRectTransform());
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= WIDTH && r.y + r.height <= HEIGHT)
          << "ball " << ball->Name() << " at " << r.x << ", " << r.y << " lies off the screen";
      if (ball->Name() == "45") ball45 = ball;
    }
    ASSERT_NE(ball45, nullptr);
    ClickWithTheMouse(app, *ball45);
    PopupManager& popups = PopupManager::Instance();
    ASSERT_EQ(popups.CurrentPopupType, PopupType::PopupGameStart);
    app.RunFrames(40);
    ASSERT_NE(MapData::main, nullptr);
    EXPECT_EQ(MapData::main->gid, 45);
    auto* start = dynamic_cast<PopupGameStart*>(popups.CurrentPopup.Get());
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->goalIcons.empty()) << "level 45's goals stand as icons";
    Save(app, "window_lobby_start_45.png");
  }
}

}  // namespace
}  // namespace game
