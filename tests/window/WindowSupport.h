#pragma once

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "engine/app/App.h"
#include "engine/core/Math.h"
#include "engine/time/Time.h"
#include "ingame_ui/GameServices.h"
#include "ui/scenes/GameScenes.h"

namespace game::window_test {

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
inline void PushMouse(Uint32 type, engine::Vec2 screen) {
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

}  // namespace game::window_test
