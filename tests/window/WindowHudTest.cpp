/*
 * Plays one swap on level 2 with pushed mouse events and checks the in-game display two ways: its
 * texts against the state in GameMain, and its elements by counting colours in a saved picture.
 * The whole run is done once in a portrait and once in a landscape window, each with its own
 * display and app. The swap is chosen from GameMain's list of moves after the board has come to
 * rest, since a drag before that could be ignored or spoil the move count.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/MapData.h"
#include "engine/app/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ingame_ui/InGameUICollectBlock.h"
#include "ingame_ui/InGameUIOrientationVariable.h"
#include "pieces/boosters/Booster.h"
#include "play/GameMain.h"
#include "support/Screenshots.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"
#include "ui/scenes/SceneGame.h"
#include "window/WindowSupport.h"

namespace game {
namespace {

using window_test::PushMouse;
using window_test::VirtualDisplay;
namespace fs = std::filesystem;

// Projects the slot's world position through the camera and drops the depth, which leaves the
// point the mouse events are aimed at.
engine::Vec2 ScreenOf(const engine::Camera& camera, const Slot& slot) {
  const engine::Vec3 p = camera.WorldToScreen(slot.GetTransform().Position());
  return {p.x, p.y};
}

// Many colours where an interface element stands, in a picture of the window.
std::size_t ColoursAt(const fs::path& file, const engine::Entity& e) {
  const engine::Rect r = engine::Canvas::ScreenRect(*e.GetRectTransform());
  // Screen rectangles count y upwards from the bottom, picture rows downwards from the top. On a
  // screen 1280 high, an element at y 1100 with height 100 starts at row 1280 - 1200 = 80.
  const int top = engine::Screen::Height() - static_cast<int>(r.y + r.height);
  // A picture that yields no count becomes 0, which fails the callers' lower bounds.
  return test::DistinctColoursIn(file, static_cast<int>(r.x), top, static_cast<int>(r.width), static_cast<int>(r.height))
      .value_or(0);
}

// Level 2 in a window of each shape: the start banner closed and one swap made with the mouse, then
// the display shows one move less, the score, the star gauge, both goals and the booster bar.
TEST(WindowHud, LevelTwoShowsItsDisplayAfterASwapInBothShapes) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  struct Shape {
    int width, height;
    const char* screen;
    const char* file;
  };
  for (const Shape s : {Shape{720, 1280, "720x1280x24", "window_level_hud.png"},
                        Shape{1280, 720, "1280x720x24", "window_level_hud_landscape.png"}}) {
    // Adds the picture's name to failure messages, so they tell which of the two shapes was
    // running.
    SCOPED_TRACE(s.file);
    VirtualDisplay display;
    ASSERT_TRUE(display.Start(s.screen)) << "Xvfb did not start";
    const window_test::WindowScope scope(display.Name());
    engine::AppConfig config = window_test::WindowConfig();
    config.width = s.width;
    config.height = s.height;
    engine::App app(config);
    window_test::InstallGame(app);
    if (HasFatalFailure()) return;
    GameScenes::CreateInterface();
    app.Step();
    SceneGame::LoadLevel(2);
    ASSERT_TRUE(app.RunUntil([] { return !SceneControlManager::Instance().IsChangingScene(); }, 600));
    UIManager::Instance().HideCoinCurrentMenuLayer();
    ASSERT_TRUE(window_test::LetTheStartBannerGo(app)) << "the start banner came and went";
    GameMain* gm = GameMain::main.Get();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(app.RunUntil(
        [gm] {
          // The condition also acts: it closes open popups whenever it is asked, so that none of
          // them holds up the start. It then waits until the first setting of the board and the
          // last turn are over and no solution is left to clear.
          if (PopupManager::Instance().IsOpenPopupNow()) PopupManager::Instance().CloseAllPopup();
          return !gm->isFirstBoardSetting && gm->isPlaying && gm->isTurnResultEnd && gm->CanIWait() &&
                 gm->FindSolutions().empty();
        },
        1500));
    // Read before the swap; the display is later expected to show this number less one.
    const int moves = gm->MoveCount();
    const BoardManager* board = BoardManager::main.Get();
    const engine::Camera* camera = engine::Camera::Main();
    const std::vector<GameMain::Move> swaps = gm->FindMoves(false);
    // The first move is taken from the list with front(), which needs at least one element.
    ASSERT_FALSE(swaps.empty());
    const engine::Vec2 a = ScreenOf(*camera, *board->GetSlot(swaps.front().fromX, swaps.front().fromY));
    const engine::Vec2 b = ScreenOf(*camera, *board->GetSlot(swaps.front().toX, swaps.front().toY));
    PushMouse(SDL_MOUSEMOTION, a);
    PushMouse(SDL_MOUSEBUTTONDOWN, a);
    app.Step();
    // The drag is spread over four frames at quarter points, so the game sees a moving pointer and
    // not a jump. From x 100 to 180 it passes 120, 140, 160 and 180.
    for (int i = 1; i <= 4; ++i) {
      PushMouse(SDL_MOUSEMOTION, {a.x + (b.x - a.x) * static_cast<float>(i) / 4, a.y + (b.y - a.y) * static_cast<float>(i) / 4});
      app.Step();
    }
    PushMouse(SDL_MOUSEBUTTONUP, b);
    app.Step();
    // The spent move proves that the drag was accepted as a swap and not undone.
    ASSERT_TRUE(app.RunUntil([gm] { return gm->usedMoveCount == 1; }, 120)) << "the swap spent a move";
    app.RunFrames(200);

    CPanelGameUI* hud = CPanelGameUI::Instance();
    ASSERT_NE(hud, nullptr);
    InGameUIOrientationVariable& layout = *hud->Layout();
    EXPECT_EQ(hud->IsOrientationPortrait, s.height > s.width);
    EXPECT_EQ(layout.TextMoveCount->text, std::to_string(moves - 1));
    EXPECT_GT(gm->Score(), 0);
    EXPECT_NE(layout.TextScore->text, "0");
    fs::create_directories(test::ScreenshotDir());
    const fs::path file = test::ScreenshotDir() / s.file;
    ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());
    window_test::ExpectBoardOverBackground(file, window_test::BoardOnScreen());
    // These are lower bounds: an area left blank holds very few colours, while drawn text or art
    // brings in more through its shades and edges.
    EXPECT_GT(ColoursAt(file, layout.TextMoveCount->GetEntity()), 3u) << "the moves";
    EXPECT_GT(ColoursAt(file, layout.sldGaugeBar->GetEntity()), 3u) << "the star gauge";
    int goals = 0;
    for (const auto& [kind, icon] : layout.dicCollectObjs) {
      // An entry may hold no icon; it is skipped and not counted among the two goals expected
      // below.
      if (icon.Get() == nullptr) continue;
      ++goals;
      EXPECT_GT(ColoursAt(file, icon->ImageTarget->GetEntity()), 8u) << "a goal icon";
    }
    EXPECT_EQ(goals, 2);
    ASSERT_EQ(layout.boosterUI.size(), 5u);
    for (const auto& ref : layout.boosterUI) {
      ASSERT_NE(ref.Get(), nullptr);
      EXPECT_GT(ColoursAt(file, ref->GetEntity()), 12u) << "a booster button with its icon";
      // Compared with the booster's own count, so the check does not depend on how many boosters a
      // new player holds.
      EXPECT_EQ(ref->TextBoosterCount->text, std::to_string(ref->OwnedCount()));
    }
  }
}

}  // namespace
}  // namespace game
