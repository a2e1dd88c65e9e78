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
#include "ui/framework/PopupManager.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"
#include "ui/scenes/SceneGame.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;

// A virtual X server of its own on a free display, stopped with the test.
class VirtualDisplay {
 public:
  bool Start() {
    for (int display = 90; display < 110; ++display) {
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(display))) continue;
      const std::string name = ":" + std::to_string(display);
      pid_ = fork();
      if (pid_ == 0) {
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "720x1280x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
      }
      for (int i = 0; i < 100; ++i) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(display))) {
          name_ = name;
          return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      Stop();
    }
    return false;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  ~VirtualDisplay() { Stop(); }
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// The mouse as the window system delivers it: SDL events in window coordinates (origin top-left),
// read by the window's own event pump.
void PushMouse(Uint32 type, engine::Vec2 screen) {
  SDL_Event ev{};
  ev.type = type;
  const int x = static_cast<int>(screen.x);
  const int y = HEIGHT - static_cast<int>(screen.y);
  if (type == SDL_MOUSEMOTION) {
    ev.motion.x = x;
    ev.motion.y = y;
    ev.motion.state = SDL_BUTTON_LMASK;
  } else {
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = x;
    ev.button.y = y;
  }
  SDL_PushEvent(&ev);
}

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
  const char* oldDisplay = std::getenv("DISPLAY");
  const std::string previousDisplay = oldDisplay != nullptr ? oldDisplay : "";
  setenv("DISPLAY", display.Name().c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  MapData::ClearStores();
  MapData::main.reset();
  {
    engine::AppConfig config;
    config.headless = false;
    config.width = WIDTH;
    config.height = HEIGHT;
    config.memorySettings = true;
    config.seed = 7;
    engine::App app(config);
    ASSERT_FALSE(app.Config().headless) << "the window opened";
    // Frames of a fixed length, so the level's timing does not hang on the machine's speed.
    app.GetRuntime().SetDriver(std::make_unique<engine::FixedStepDriver>());
    InstallGameServices();
    auto tables = LoadLevelTables();
    ASSERT_TRUE(tables.Ok()) << tables.ErrorText();
    InstallLevelTables(*tables);
    GameScenes::Register();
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
  MapData::ClearStores();
  MapData::main.reset();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (previousDisplay.empty()) {
    unsetenv("DISPLAY");
  } else {
    setenv("DISPLAY", previousDisplay.c_str(), 1);
  }
}

}  // namespace
}  // namespace game
