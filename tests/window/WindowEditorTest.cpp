/*
 * Drives the level editor in a virtual X display, with pushed SDL events in place of a designer's
 * hands. The first test serves a copy of the level tables from a local HTTP server, boots the
 * editor scene, clicks through its tabs, starts a test play, leaves it by the quit popup and
 * compares the level with a copy taken before. Much of the state lives in singletons and static
 * fields, so the addresses must be set before the scene boots, and two process-wide settings are
 * put back at the end. The second test opens a bare window on a small display and measures it
 * through SDL.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <chrono>

#include "ContentServer.h"
#include "board/model/MapData.h"
#include "data/server/NetworkManager.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Content.h"
#include "support/TempDir.h"
#include "data/server/VorteGameSettings.h"
#include "editor/MapToolGeneratorMenu.h"
#include "editor/MapToolMainMenu.h"
#include "editor/MapToolManager.h"
#include "editor/MapToolTopMenu.h"
#include "editor/SceneMapTool.h"
#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "play/GameMain.h"
#include "support/Screenshots.h"
#include "ui/framework/PopupManager.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"
#include "window/WindowSupport.h"

namespace game {
namespace {

using window_test::VirtualDisplay;
namespace fs = std::filesystem;

// Press and release go into separate frames: the same event is pushed as key down, stepped,
// changed to key up and stepped again. SDL_PushEvent copies the event, so changing it afterwards
// does not touch the one already queued.
void PressEscape(engine::App& app) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_ESCAPE;
  ev.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&ev);
  app.Step();
  ev.type = SDL_KEYUP;
  SDL_PushEvent(&ev);
  app.Step();
}

// The editor in its 1280 x 720 window: Play tests the level in a 640 x 960 window (its board
// drawn); the quit popup's X goes on playing, and its Quit, clicked with the mouse, comes back to
// the editor's 1280 x 720 window with the level as it was before the test play.
TEST(WindowEditor, ATestPlayShowsTheBoardAndQuitReturnsToTheEditorWithTheLevelUnchanged) {
  // The shell's exit status tells whether Xvfb is on the path. Without it the test is skipped
  // rather than failed, as no window could be opened for it.
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  VirtualDisplay display;
  // The display is taller than the editor's 720 rows because the test play's window needs 960; on
  // a shorter screen the size check further down could not hold.
  ASSERT_TRUE(display.Start("1280x1280x24")) << "Xvfb did not start";
  // The editor loads its levels from the content server, over a copy of the shipped tables.
  const ::test::TempDir tables;
  // The server gets this copy as its root, so a level written there lands in the temporary
  // directory and not among the shipped tables.
  fs::copy(engine::Content::Root() / "tables", tables.Path(), fs::copy_options::recursive);
  content_server::ContentServer server{tables.Path()};
  // Port 0 asks for any free port, which lets test runs share a machine; the port obtained is read
  // back when the URL is built.
  ASSERT_GT(server.Start(0), 0);
  // A static flag outlives the app, so it is set back after the inner block.
  VorteGameSettings::LevelEditorEnabled = true;
  {
    // The scope is declared before the app, so the app is destroyed first, while the display's
    // scope still stands. The server and the tables lie outside the block and outlive both.
    const window_test::WindowScope scope(display.Name());
    engine::AppConfig config = window_test::WindowConfig();
    config.width = 1280;
    config.height = 720;
    config.http = std::make_shared<engine::CurlTransport>();
    engine::App app(config);
    window_test::InstallGame(app);
    // A fatal assertion inside InstallGame returns from that function alone, so the test has to
    // look for it and stop here itself.
    if (HasFatalFailure()) return;
    // The status is set by hand on the shared default client.
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::NetVerified);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    // Both addresses point at the local server, and they must do so before Boot, which starts the
    // scene that loads from them.
    NetworkManager::Instance().URL = url;
    NetworkManager::Instance().MapToolURL = url;
    ASSERT_TRUE(app.Boot(SceneMapTool::SCENE_NAME));
    SceneControlManager& scenes = SceneControlManager::Instance();
    app.RunFrames(3);
    // The sleep gives the HTTP transfer real time, since frames alone may pass faster than the
    // answers arrive. The loop stops after 5000 steps, at least five seconds, and the assertion
    // after it tells a finished load from one that ran out of time.
    for (int i = 0; i < 5000 && MapToolManager::Instance().IsLoading(); ++i) {
      app.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(MapToolManager::Instance().IsLoading()) << "the editor's load ended";
    ASSERT_NE(MapData::main, nullptr);
    MapToolTopMenu* top = MapToolManager::Instance().topMenu.Get();
    ASSERT_NE(top, nullptr);
    app.RunFrames(30);
    // Popups that open on entry would cover the editor, so they are closed with OK one by one. A
    // click that fails ends the test, so a popup without that button cannot keep the loop going.
    PopupManager& popups = PopupManager::Instance();
    while (popups.IsOpenPopupNow()) ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_OK"));
    // Held by value, because the test play works through the same static pointer and the
    // comparison at the end needs the state from before it.
    const MapData before = *MapData::main;

    // Each tab, clicked with the mouse, for people to look at its layout.
    MapToolMainMenu* tabs = nullptr;
    // Climbs from the top menu towards the root, looking for a child called MainMenu at each
    // level. A child without the component leaves tabs null, so the climb goes on; running out of
    // parents ends it and the assertion below reports that.
    for (engine::Transform* at = &top->GetTransform(); at != nullptr && tabs == nullptr; at = at->Parent()) {
      if (engine::Transform* strip = at->Find("MainMenu")) tabs = strip->GetEntity().GetComponent<MapToolMainMenu>();
    }
    ASSERT_NE(tabs, nullptr);
    fs::create_directories(test::ScreenshotDir());
    engine::Transform* canvas = tabs->GetTransform().Parent();
    ASSERT_NE(canvas, nullptr);
    engine::Transform* boardBack = canvas->Find("BoardBack");
    ASSERT_NE(boardBack, nullptr);
    // Measured once, before a tab is clicked, and then used for the checks on all of them.
    const engine::Rect board = engine::Canvas::ScreenRect(*boardBack->GetEntity().GetRectTransform());
    // What a tab shows lies whole inside the window and leaves the board uncovered.
    auto checkShown = [&](const std::string& what) {
      // A failed ASSERT in this lambda leaves the lambda and not the test, so the remaining tabs
      // are still visited.
      for (const char* area : {"MainMenus", "Palette"}) {
        engine::Transform* shown = canvas->Find(area);
        ASSERT_NE(shown, nullptr);
        std::vector<engine::Graphic*> graphics;
        shown->GetEntity().CollectInChildren(graphics);
        for (const engine::Graphic* g : graphics) {
          const engine::RectTransform* rt = g->GetEntity().GetRectTransform();
          // The collected graphics can include those of tabs that are not showing; these are
          // passed over, since their rectangles say nothing about what is on screen.
          if (rt == nullptr || !g->IsActiveAndEnabled()) continue;
          const engine::Rect r = engine::Canvas::ScreenRect(*rt);
          // Half a pixel of slack absorbs rounding: a left edge at -0.4 passes, one at -1 fails.
          EXPECT_TRUE(r.x >= -0.5f && r.XMax() <= 1280.5f && r.y >= -0.5f && r.YMax() <= 720.5f)
              << what << ": " << g->GetEntity().Name() << " is cut at the window's edge";
          // Two rectangles are apart when one lies wholly to the left, right, below or above the
          // other. Edges that just touch count as apart.
          EXPECT_TRUE(r.XMax() <= board.x || r.x >= board.XMax() || r.YMax() <= board.y || r.y >= board.YMax())
              << what << ": " << g->GetEntity().Name() << " covers the board";
        }
      }
    };
    // Counts down with an unsigned index: the test comes before the decrement, so three tabs give
    // 2, 1, 0 and an empty list gives no pass. The first tab is thus the last one clicked before
    // Play.
    for (std::size_t i = tabs->tabToggles.size(); i-- > 0;) {
      engine::Toggle* tab = tabs->tabToggles[i].Get();
      ASSERT_NE(tab, nullptr);
      window_test::ClickWithTheMouse(app, tab->GetEntity());
      app.RunFrames(20);
      EXPECT_TRUE(tab->IsOn()) << "tab " << i << " takes the click";
      checkShown("tab " + std::to_string(i));
      if (tabs->CurrentMenuType == MapToolMainMenu::MenuType::Collect) {
        // The goal's piece list opens from its goal toggle, below the rows.
        engine::Transform* goal = canvas->Find("MainMenus/MainMenuCollect/ToggleCollect0");
        ASSERT_NE(goal, nullptr);
        window_test::ClickWithTheMouse(app, goal->GetEntity());
        app.RunFrames(10);
        engine::Transform* list = canvas->Find("MainMenus/MainMenuCollect/ObjListSelectCollectBlock");
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->GetEntity().IsActiveInTree()) << "the goal toggle opens its piece list";
        checkShown("the goal piece list");
        ASSERT_TRUE(app.SaveScreenshot((test::ScreenshotDir() / "window_editor_goal_list.png").string()).Ok());
        // The same toggle is clicked a second time to put the list away before the tab's own
        // picture is taken.
        window_test::ClickWithTheMouse(app, goal->GetEntity());
        app.RunFrames(10);
      }
      // The generators' chip picker leaves every generator row free.
      if (MapToolGeneratorMenu* generators = MapToolManager::Instance().generatorMenu.Get();
          generators != nullptr && generators->GetEntity().IsActiveInTree()) {
        engine::Entity* picker = generators->ObjBlockListContent.Get();
        ASSERT_NE(picker, nullptr);
        std::vector<engine::Button*> chips;
        picker->CollectInChildren(chips);
        // Without a chip the overlap loop below would have nothing to compare and would pass
        // unnoticed.
        EXPECT_FALSE(chips.empty());
        for (std::size_t row = 0; row < generators->listGeneratorDropList.size(); ++row) {
          const GeneratorDropList* list = generators->listGeneratorDropList[row].Get();
          ASSERT_NE(list, nullptr);
          const engine::Rect rr = engine::Canvas::ScreenRect(*list->GetEntity().GetRectTransform());
          for (const engine::Button* chip : chips) {
            const engine::Rect c = engine::Canvas::ScreenRect(*chip->GetEntity().GetRectTransform());
            // The same four-sided separation test as for the board, here for each pair of chip and
            // row. The message adds 1, so index 0 is reported as row 1.
            EXPECT_TRUE(c.XMax() <= rr.x || c.x >= rr.XMax() || c.YMax() <= rr.y || c.y >= rr.YMax())
                << "the chip " << chip->GetEntity().Name() << " sits over generator row " << row + 1;
          }
        }
      }
      const fs::path shot = test::ScreenshotDir() / ("window_editor_tab_" + std::to_string(i) + ".png");
      ASSERT_TRUE(app.SaveScreenshot(shot.string()).Ok());
    }

    ASSERT_NE(top->ButtonPlay.Get(), nullptr);
    const fs::path editor = test::ScreenshotDir() / "window_editor.png";
    fs::create_directories(test::ScreenshotDir());
    ASSERT_TRUE(app.SaveScreenshot(editor.string()).Ok());
    window_test::ClickWithTheMouse(app, top->ButtonPlay->GetEntity());
    // The scene type alone is not enough, as the change may still be under way when it switches;
    // both conditions must hold before GameMain is used.
    ASSERT_TRUE(app.RunUntil(
        [&scenes] { return scenes.CurrentSceneType == SceneType::Game && !scenes.IsChangingScene(); }, 600));
    ASSERT_NE(GameMain::main.Get(), nullptr);
    app.RunFrames(90);
    fs::create_directories(test::ScreenshotDir());
    const fs::path file = test::ScreenshotDir() / "window_editor_test_play.png";
    ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());
    window_test::ExpectBoardOverBackground(file, window_test::BoardOnScreen());

    ASSERT_NE(app.GetWindow(), nullptr);
    EXPECT_EQ(app.GetWindow()->Size(), (engine::PixelSize{640, 960})) << "the test play's window";

    // The quit popup's X goes on playing; its Quit, clicked with the mouse, goes back.
    PressEscape(app);
    ASSERT_TRUE(app.RunUntil([&popups] { return popups.CurrentPopupType == PopupType::PopupGameQuit; }, 60));
    ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_Close"));
    ASSERT_TRUE(app.RunUntil([&popups] { return !popups.IsOpenPopupNow(); }, 120)) << "the X closes the popup";
    // Closing the popup must not have started a scene change.
    EXPECT_EQ(scenes.CurrentSceneType, SceneType::Game);
    app.RunFrames(10);
    PressEscape(app);
    ASSERT_TRUE(app.RunUntil([&popups] { return popups.CurrentPopupType == PopupType::PopupGameQuit; }, 60));
    app.RunFrames(40);
    const fs::path quit = test::ScreenshotDir() / "window_editor_test_play_quit.png";
    ASSERT_TRUE(app.SaveScreenshot(quit.string()).Ok());
    Popup* quitPopup = popups.CurrentPopup.Get();
    ASSERT_NE(quitPopup, nullptr);
    // A popup keeps its proportions in the test play's screen: its frame is drawn as laid out.
    {
      engine::Transform* frame = quitPopup->GetTransform().Find("Frame");
      ASSERT_NE(frame, nullptr);
      const engine::Rect r = engine::Canvas::ScreenRect(*frame->GetEntity().GetRectTransform());
      const engine::Rect laidRect = frame->GetEntity().GetRectTransform()->LocalRect();
      const engine::Vec2 laid{laidRect.width, laidRect.height};
      // Both heights are divisors below, so a collapsed frame has to fail here first.
      ASSERT_GT(laid.y, 0.0f);
      ASSERT_GT(r.height, 0.0f);
      // Compares shapes, not sizes, within two percent. A frame laid out at 600 x 400 has the
      // ratio 1.5, so 1.47 to 1.53 on screen passes at any scale.
      EXPECT_NEAR(r.width / r.height, laid.x / laid.y, 0.02f * laid.x / laid.y) << "the frame is not stretched";
    }
    // Quit is the popup's yes button.
    ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_Yes"));
    ASSERT_TRUE(app.RunUntil(
        [&scenes] { return scenes.CurrentSceneType == SceneType::MapTool && !scenes.IsChangingScene(); }, 600))
        << "back in the editor";
    ASSERT_NE(MapData::main, nullptr);
    EXPECT_EQ(app.GetWindow()->Size(), (engine::PixelSize{1280, 720})) << "the editor's window";
    EXPECT_EQ(MapData::main->gid, before.gid);
    EXPECT_EQ(MapData::main->moveCount, before.moveCount) << "the level start's move balance is undone";
    // The loop indexes both lists by the old size, so a shorter new list would be read past its
    // end if the sizes were not asserted first.
    ASSERT_EQ(MapData::main->listBoardData.size(), before.listBoardData.size());
    for (std::size_t i = 0; i < before.listBoardData.size(); ++i) {
      EXPECT_EQ(MapData::main->listBoardData[i].slots, before.listBoardData[i].slots);
      EXPECT_EQ(MapData::main->listBoardData[i].chips, before.listBoardData[i].chips);
      EXPECT_EQ(MapData::main->listBoardData[i].blocks, before.listBoardData[i].blocks);
    }
    app.RunFrames(30);
    const fs::path back = test::ScreenshotDir() / "window_editor_after_test_play.png";
    ASSERT_TRUE(app.SaveScreenshot(back.string()).Ok());
  }
  // The app is gone by now; these static settings are not, and later tests in the same process
  // would inherit them.
  VorteGameSettings::LevelEditorEnabled = false;
  engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::PendingVerification);
}

// On a display narrower than the editor's 1280 x 720, the window opens inside it, centred, with
// the editor's proportions.
TEST(WindowEditor, OnANarrowDisplayTheWindowOpensCentredAndInside) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start("800x600x24")) << "Xvfb did not start";
  const window_test::WindowScope scope(display.Name());
  // The window is made directly, without an App, so nothing but its own placement is measured.
  auto made = engine::Window::Create("chipfall editor", 1280, 720, false, false);
  ASSERT_TRUE(made.Ok()) << made.ErrorText();
  // Geometry is read from SDL through the native handle, which checks the real window and not the
  // engine's record of it.
  auto* w = static_cast<SDL_Window*>((*made)->NativeHandle());
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &width, &height);
  EXPECT_GE(x, 0);
  EXPECT_GE(y, 0);
  EXPECT_LE(x + width, 800);
  EXPECT_LE(y + height, 600);
  // The left margin is compared with the right one. An odd remainder cannot be split evenly: a
  // width of 781 leaves 19 pixels, 9 and 10, hence the tolerance of 1.
  EXPECT_NEAR(x, 800 - (x + width), 1) << "centred across";
  // The cast keeps the division from being done in integers, where 800 / 450 would give 1 instead
  // of about 1.78.
  EXPECT_NEAR(static_cast<double>(width) / height, 1280.0 / 720.0, 0.01);
  // Resized to a size taller than the display (the test play's), it stays inside too.
  (*made)->SetSize(640, 960);
  // The earlier values describe the window before the resize, so both are read again. Scaled to
  // the full 600 rows, 640 x 960 would be 400 wide, which keeps the ratio of 2 to 3.
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &width, &height);
  EXPECT_GE(y, 0);
  EXPECT_LE(y + height, 600);
  EXPECT_NEAR(static_cast<double>(width) / height, 640.0 / 960.0, 0.01);
}

}  // namespace
}  // namespace game
