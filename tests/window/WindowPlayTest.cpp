#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "editor/tools/Command.h"
#include "engine/app/App.h"
#include "engine/codec/Json.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "ingame_ui/GameServices.h"
#include "ingame_ui/PopupGameMessage.h"
#include "pieces/chips/Chip.h"
#include "play/GameMain.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"
#include "window/WindowSupport.h"
#include "ui/framework/PopupManager.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"
#include "ui/scenes/SceneGame.h"

namespace game {
namespace {

using window_test::HEIGHT;
using window_test::PushMouse;
using window_test::VirtualDisplay;
using window_test::WIDTH;
namespace fs = std::filesystem;

engine::Vec2 ScreenOf(const engine::Camera& camera, const Slot& slot) {
  const engine::Vec3 p = camera.WorldToScreen(slot.GetTransform().Position());
  return {p.x, p.y};
}

// Level 1 in a window under a virtual X server, as `chipfall --windowed --level 1` opens it:
// the start banner is closed and one swap is played with the mouse through the window's event
// path, and the board is written to build/tests/screenshots.
TEST(WindowPlay, LevelOneIsPlayedWithTheMouseInAWindow) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start()) << "Xvfb did not start";
  {
    const window_test::WindowScope scope(display.Name());
    engine::App app(window_test::WindowConfig());
    window_test::InstallGame(app);
    if (HasFatalFailure()) return;
    GameScenes::CreateInterface();
    app.Step();
    SceneGame::LoadLevel(1);
    ASSERT_TRUE(app.RunUntil([] { return !SceneControlManager::Instance().IsChangingScene(); }, 600));
    GameMain* gm = GameMain::main.Get();
    ASSERT_NE(gm, nullptr);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);

    // The start banner slides up with the level's goals and leaves by itself.
    ASSERT_TRUE(app.RunUntil(
        [] {
          auto* banner = dynamic_cast<PopupGameMessage*>(PopupManager::Instance().CurrentPopup.Get());
          return banner != nullptr && banner->isShowing;
        },
        300));
    fs::create_directories(test::ScreenshotDir());
    const fs::path bannerFile = test::ScreenshotDir() / "window_banner.png";
    ASSERT_TRUE(app.SaveScreenshot(bannerFile.string()).Ok());
    EXPECT_GT(test::DistinctColours(bannerFile, 5).value_or(0), 40u);
    ASSERT_TRUE(window_test::LetTheStartBannerGo(app));
    // Level 1 teaches the swap on its lesson page, answered with the mouse.
    ASSERT_TRUE(window_test::RunUntilPopup(app, PopupType::PopupLiteTutorial, 300)) << "level 1's lesson";
    ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_OK"));

    ASSERT_TRUE(app.RunUntil(
        [gm] {
          return !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait() && gm->FindSolutions().empty();
        },
        1200));
    const BoardManager* board = BoardManager::main.Get();
    ASSERT_NE(board, nullptr);
    const std::vector<GameMain::Move> swaps = gm->FindMoves(false);
    ASSERT_FALSE(swaps.empty());
    const Slot* from = board->GetSlot(swaps.front().fromX, swaps.front().fromY);
    const Slot* to = board->GetSlot(swaps.front().toX, swaps.front().toY);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    const engine::Vec2 a = ScreenOf(*camera, *from);
    const engine::Vec2 b = ScreenOf(*camera, *to);
    PushMouse(SDL_MOUSEMOTION, a);
    PushMouse(SDL_MOUSEBUTTONDOWN, a);
    app.Step();
    for (int i = 1; i <= 4; ++i) {
      PushMouse(SDL_MOUSEMOTION, {a.x + (b.x - a.x) * static_cast<float>(i) / 4, a.y + (b.y - a.y) * static_cast<float>(i) / 4});
      app.Step();
    }
    PushMouse(SDL_MOUSEBUTTONUP, b);
    app.Step();
    EXPECT_TRUE(app.RunUntil([gm] { return gm->usedMoveCount == 1; }, 120)) << "the swap spent a move";
    app.RunFrames(20);

    fs::create_directories(test::ScreenshotDir());
    const fs::path file = test::ScreenshotDir() / "window_level_1_swap.png";
    ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());
    window_test::ExpectBoardOverBackground(file, window_test::BoardOnScreen());
  }
}

// Plays the level on the screen to its clear: one swap with the mouse, then its goals counted as
// met (as `--meet-goals` does), and on through the end-of-level bonus to the clear popup.
// `bannerFirst`: the level's start banner is still to come and go.
void PlayToTheClearPopup(engine::App& app, bool bannerFirst) {
  if (bannerFirst) {
    ASSERT_TRUE(window_test::LetTheStartBannerGo(app));
  }
  GameMain* gm = GameMain::main.Get();
  ASSERT_NE(gm, nullptr);
  const engine::Ref<GameMain> ref(gm);
  PopupManager& popups = PopupManager::Instance();
  for (int frame = 0; frame < 1500 && gm->usedMoveCount == 0; ++frame) {
    if (popups.IsOpenPopupNow()) {
      // The level's tutorials.
      if (!window_test::ClickPopupButton(app, "Frame/Button_OK")) window_test::ClickPopupButton(app, "Frame/Button_Close");
      continue;
    }
    if (!gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->isPlaying && gm->CanIWait() && gm->FindSolutions().empty()) {
      const std::vector<GameMain::Move> swaps = gm->FindMoves(false);
      ASSERT_FALSE(swaps.empty());
      const BoardManager* board = BoardManager::main.Get();
      const engine::Camera* camera = engine::Camera::Main();
      const engine::Vec2 a = ScreenOf(*camera, *board->GetSlot(swaps.front().fromX, swaps.front().fromY));
      const engine::Vec2 b = ScreenOf(*camera, *board->GetSlot(swaps.front().toX, swaps.front().toY));
      PushMouse(SDL_MOUSEMOTION, a);
      PushMouse(SDL_MOUSEBUTTONDOWN, a);
      app.Step();
      for (int i = 1; i <= 4; ++i) {
        PushMouse(SDL_MOUSEMOTION, {a.x + (b.x - a.x) * static_cast<float>(i) / 4, a.y + (b.y - a.y) * static_cast<float>(i) / 4});
        app.Step();
      }
      PushMouse(SDL_MOUSEBUTTONUP, b);
      app.RunFrames(30);
      continue;
    }
    app.Step();
  }
  ASSERT_EQ(gm->usedMoveCount, 1) << "a swap with the mouse";
  ASSERT_TRUE(app.RunUntil([ref] { return ref.Get() != nullptr && ref->CanIWait(); }, 600));
  gm->countOfEachTargetCount.fill(0);
  gm->countOfEachTargetCountPreValue.fill(0);
  ASSERT_TRUE(window_test::RunUntilPopup(app, PopupType::PopupGameClearNew, 6000)) << "the clear popup";
}

// Level 3 cleared, Next on the clear popup and Play on the next level's start popup: level 4 is
// played in the game scene (not the lobby), its board drawn; and once more, 4 to 5.
TEST(WindowPlay, NextThenPlayStartsTheNextLevel) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start()) << "Xvfb did not start";
  {
    const window_test::WindowScope scope(display.Name());
    engine::App app(window_test::WindowConfig());
    window_test::InstallGame(app);
    if (HasFatalFailure()) return;
    GameScenes::CreateInterface();
    app.Step();
    SceneControlManager& scenes = SceneControlManager::Instance();
    SceneGame::LoadLevel(3);
    ASSERT_TRUE(app.RunUntil([&scenes] { return !scenes.IsChangingScene(); }, 600));
    // The player has reached level 3 (the saved data is read as the first scene shows).
    PlayerDataManager::Instance().CurrentLevelNo = 3;
    for (int level = 3; level <= 4; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      PlayToTheClearPopup(app, level == 3);
      if (HasFatalFailure()) return;
      ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_OK")) << "Next";
      ASSERT_TRUE(window_test::RunUntilPopup(app, PopupType::PopupGameStart, 600));
      ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_OK")) << "Play";
      app.RunFrames(5);
      ASSERT_TRUE(app.RunUntil([&scenes] { return !scenes.IsChangingScene(); }, 600));
      EXPECT_EQ(scenes.CurrentSceneType, SceneType::Game) << "Play starts the level, not the lobby";
      ASSERT_NE(MapData::main, nullptr);
      EXPECT_EQ(MapData::main->gid, level + 1);
      ASSERT_NE(GameMain::main.Get(), nullptr);
      ASSERT_TRUE(window_test::LetTheStartBannerGo(app));
      app.RunFrames(60);
      fs::create_directories(test::ScreenshotDir());
      const fs::path file = test::ScreenshotDir() / ("window_next_level_" + std::to_string(level + 1) + ".png");
      ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());
      window_test::ExpectBoardOverBackground(file, window_test::BoardOnScreen());
    }
  }
}


// `chipfall --windowed --level 1 --autoplay`: the autoplayer's swaps go through the window's input
// and play the level to its verdict, at the pace of a window (the frames take at least their
// budget), and the result stays on screen before the window closes.
TEST(WindowPlay, TheAutoplayerPlaysALevelToItsResultInAWindow) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  const char* binary = std::getenv("CHIPFALL_BINARY");
  ASSERT_NE(binary, nullptr);
  VirtualDisplay display;
  ASSERT_TRUE(display.Start()) << "Xvfb did not start";
  const ::test::TempDir dir;
  const fs::path report = dir.Path() / "report.json";
  {
    const window_test::WindowScope scope(display.Name());
    auto run = Command::Run(binary, {"--windowed", "--level", "1", "--autoplay", "--time-scale", "4", "--report",
                                     report.string(), "--data-dir", (dir.Path() / "data").string()});
    ASSERT_TRUE(run.Ok()) << run.ErrorText();
    EXPECT_EQ(run->exitCode, 0) << run->output;
  }
  std::ifstream in(report);
  const engine::Json j = engine::Json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j.value("exit_reason", ""), "quit");
  // A window's frames take real time, so the run is not the fixed-step one: what counts is that
  // the swaps were made and the level reached its verdict.
  const std::string verdict = j.value("verdict", "");
  EXPECT_TRUE(verdict == "win" || verdict == "lose") << verdict;
  EXPECT_GT(j.value("moves_used", 0), 0);
  const int frames = j.value("frames", 0);
  const double seconds = j.value("wall_seconds", 0.0);
  ASSERT_GT(frames, 0);
  // Sleeping out each frame's budget makes the frames no faster than the target rate; an unpaced
  // loop runs thousands a second.
  EXPECT_GE(seconds, 0.95 * frames / 60.0) << frames << " frames";
  EXPECT_GE(seconds, 3.0) << "the result is held on screen";
}

}  // namespace
}  // namespace game
