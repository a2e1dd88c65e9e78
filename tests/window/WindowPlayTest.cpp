#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/player/PlayerStores.h"
#include "engine/app/App.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "ingame_ui/GameServices.h"
#include "pieces/chips/Chip.h"
#include "play/GameMain.h"
#include "support/Screenshots.h"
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

    // The start banner: a click on its button.
    Popup* banner = PopupManager::Instance().CurrentPopup.Get();
    ASSERT_NE(banner, nullptr);
    app.RunFrames(60);
    engine::Transform* ok = banner->GetTransform().Find("Frame/Button_OK");
    ASSERT_NE(ok, nullptr);
    const engine::Rect r = engine::Canvas::ScreenRect(*ok->GetEntity().GetRectTransform());
    const engine::Vec2 okPoint{r.x + r.width / 2, r.y + r.height / 2};
    PushMouse(SDL_MOUSEBUTTONDOWN, okPoint);
    app.Step();
    PushMouse(SDL_MOUSEBUTTONUP, okPoint);
    app.Step();
    ASSERT_TRUE(app.RunUntil([] { return !PopupManager::Instance().IsOpenPopupNow(); }, 10));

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
    const auto colours = test::DistinctColours(file);
    ASSERT_TRUE(colours.has_value());
    EXPECT_GT(*colours, 8u) << "cells, chips and the background";
  }
}

}  // namespace
}  // namespace game
