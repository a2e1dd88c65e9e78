#pragma once

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "engine/app/App.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/time/Time.h"
#include "ingame_ui/GameServices.h"
#include "support/Screenshots.h"
#include "support/VirtualDisplay.h"
#include "ui/framework/PopupManager.h"
#include "ui/scenes/GameScenes.h"

namespace game::window_test {

namespace fs = std::filesystem;

constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;

using test::VirtualDisplay;

// The mouse as the window system delivers it: SDL events in window coordinates (origin top-left),
// read by the window's own event pump.
inline void PushMouse(Uint32 type, engine::Vec2 screen) {
  SDL_Event ev{};
  ev.type = type;
  const int x = static_cast<int>(screen.x);
  const int y = engine::Screen::Height() - static_cast<int>(screen.y);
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


// The test's window goes to the virtual display (and to no dummy video driver) while the scope
// lasts; the level stores start and end empty.
class WindowScope {
 public:
  explicit WindowScope(const std::string& display) {
    const char* old = std::getenv("DISPLAY");
    previous_ = old != nullptr ? old : "";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    MapData::ClearStores();
    MapData::main.reset();
  }
  ~WindowScope() {
    MapData::ClearStores();
    MapData::main.reset();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (previous_.empty()) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", previous_.c_str(), 1);
    }
  }

 private:
  std::string previous_;
};

inline engine::AppConfig WindowConfig() {
  engine::AppConfig config;
  config.headless = false;
  config.width = WIDTH;
  config.height = HEIGHT;
  config.memorySettings = true;
  config.seed = 7;
  return config;
}

// The game's services, the shipped level tables and the scenes, on frames of a fixed length so
// that the game's timing does not hang on the machine's speed.
inline void InstallGame(engine::App& app) {
  ASSERT_FALSE(app.Config().headless) << "the window opened";
  app.GetRuntime().SetDriver(std::make_unique<engine::FixedStepDriver>());
  InstallGameServices();
  auto tables = LoadLevelTables();
  ASSERT_TRUE(tables.Ok()) << tables.ErrorText();
  InstallLevelTables(*tables);
  GameScenes::Register();
}

// A left click in the middle of an interface element, through the window's event path.
inline void ClickWithTheMouse(engine::App& app, engine::Entity& target) {
  const engine::Rect r = engine::Canvas::ScreenRect(*target.GetRectTransform());
  const engine::Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
  PushMouse(SDL_MOUSEMOTION, p);
  PushMouse(SDL_MOUSEBUTTONDOWN, p);
  app.Step();
  PushMouse(SDL_MOUSEBUTTONUP, p);
  app.Step();
  app.RunFrames(3);
}

// Clicks the named button of the top popup once its opening tween has ended; false when there is
// no such popup or button, or when the popup that was on top went away meanwhile (one that
// closes by itself), so that the next popup is never answered unseen.
inline bool ClickPopupButton(engine::App& app, const char* path) {
  Popup* before = PopupManager::Instance().CurrentPopup.Get();
  app.RunFrames(40);
  Popup* popup = PopupManager::Instance().CurrentPopup.Get();
  if (popup == nullptr || (before != nullptr && popup != before)) return false;
  engine::Transform* button = popup->GetTransform().Find(path);
  if (button == nullptr) return false;
  ClickWithTheMouse(app, button->GetEntity());
  return true;
}

// Runs until the top popup is of the kind wanted, answering every other popup on the way as a
// player who wants on would (its OK, else its close button).
inline bool RunUntilPopup(engine::App& app, PopupType wanted, int maxFrames) {
  PopupManager& popups = PopupManager::Instance();
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (popups.IsOpenPopupNow() && popups.CurrentPopupType == wanted) return true;
    if (popups.IsOpenPopupNow() && popups.CurrentPopup.Get() != nullptr) {
      if (!ClickPopupButton(app, "Frame/Button_OK") && popups.CurrentPopupType != wanted) {
        ClickPopupButton(app, "Frame/Button_Close");
      }
      continue;
    }
    app.Step();
  }
  return false;
}

// Waits, as a player who watches it, for the level's start banner to come and to slide away by
// itself; false when none came or it stayed.
inline bool LetTheStartBannerGo(engine::App& app, int maxFrames = 900) {
  PopupManager& popups = PopupManager::Instance();
  const auto open = [&popups] { return popups.IsOpendPopupObject(PopupType::PopupGameMessageStart); };
  if (!open() && !app.RunUntil(open, 300)) return false;
  return app.RunUntil([&open] { return !open(); }, maxFrames);
}

// The board's slots on the screen, in picture pixels from the top-left corner, shrunk by a cell's
// margin so that only cells are inside.
struct PictureRect {
  int left = 0, top = 0, width = 0, height = 0;
};
inline PictureRect BoardOnScreen() {
  const BoardManager* board = BoardManager::main.Get();
  const engine::Camera* camera = engine::Camera::Main();
  PictureRect r;
  if (board == nullptr || camera == nullptr) return r;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& [key, ref] : board->slots) {
    const Slot* slot = ref.Get();
    if (slot == nullptr) continue;
    const engine::Vec3 p = camera->WorldToScreen(slot->GetTransform().Position());
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  if (x1 < x0) return r;
  r.left = static_cast<int>(x0);
  r.width = static_cast<int>(x1 - x0);
  r.top = static_cast<int>(static_cast<float>(engine::Screen::Height()) - y1);
  r.height = static_cast<int>(y1 - y0);
  return r;
}

// A picture of a level shows its chips where the board stands (a stretched or blurred picture
// over the board has no sharp edges there) and its background outside it.
inline void ExpectBoardOverBackground(const fs::path& file, const PictureRect& board) {
  ASSERT_GT(board.width, 100) << "the board is on the screen";
  const auto edges = test::SharpEdgeShare(file, board.left, board.top, board.width, board.height);
  ASSERT_TRUE(edges.has_value());
  EXPECT_GT(*edges, 0.01) << "chips drawn in the board's area";
  const int below = board.top + board.height + 60;
  const auto backdrop = test::DistinctColoursIn(file, 0, below, engine::Screen::Width(), engine::Screen::Height() - below);
  ASSERT_TRUE(backdrop.has_value());
  EXPECT_GT(*backdrop, 4u) << "the level's background below the board";
}

}  // namespace game::window_test
