#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/app/App.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"
#include "support/HeadlessApp.h"
#include "support/Screenshots.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/GameScenes.h"

namespace game::test {

// The interface that lives for the whole process (the popup layer on its camera, the coin bar,
// the waiting overlay, the banners), as the first-load scene makes it, in a headless app on the
// fixed-step clock (60 frames a second).
class InterfaceTest : public ::testing::Test {
 protected:
  InterfaceTest() {
    GameScenes::Register();
    app.Boot(GameScenes::SCENE_FIRST_LOAD);
    app.RunFrames(2);
    UIManager::holdOnUpdateCoin = false;
  }
  ~InterfaceTest() override { UIManager::holdOnUpdateCoin = false; }

  PopupManager& Popups() { return PopupManager::Instance(); }
  void Seconds(float s) { app.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
  engine::Entity* Find(engine::Entity& root, const char* path) {
    engine::Transform* t = root.GetTransform().Find(path);
    return t != nullptr ? &t->GetEntity() : nullptr;
  }
  engine::Vec2 Centre(engine::Entity& e) {
    const engine::Rect r = engine::Canvas::ScreenRect(*e.GetRectTransform());
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  int Plays(SFXIndex index) {
    const std::string clip(SoundSFX::ClipName(index));
    const auto& log = app.AudioLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&clip](const auto& e) { return e.clip == clip; }));
  }
  // Writes the screen as PNG and gives the number of distinct colours on a coarse grid.
  std::size_t Screenshot(const char* name) {
    std::filesystem::create_directories(::test::ScreenshotDir());
    const std::filesystem::path file = ::test::ScreenshotDir() / name;
    if (!app.SaveScreenshot(file.string()).Ok()) return 0;
    return ::test::DistinctColours(file, 5).value_or(0);
  }

  engine::App app{::test::HeadlessGameConfig()};
};

}  // namespace game::test
