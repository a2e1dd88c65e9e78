/*
 * Gives device tests a running headless game whose requests go through a real HTTP client to a
 * server in the same process. SetUp resets the game's static state, builds the app and points
 * storage and link opening at objects the fixture owns. A test then sets replies and addresses,
 * calls Boot and drives frames with StepUntil until a reply has taken effect. TearDown undoes the
 * static settings, which would otherwise reach the next test; derived fixtures call the base SetUp
 * first and the base TearDown last.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataHooks.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/LocalDataManager.h"
#include "data/server/ServerDataHooks.h"
#include "data/server/VorteGameSettings.h"
#include "engine/app/App.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/render/TextureIO.h"
#include "engine/storage/DataFolder.h"
#include "ingame_ui/GameServices.h"
#include "play/PlayHooks.h"
#include "services/device/DeviceLinks.h"
#include "support/HeadlessApp.h"
#include "support/LoopbackServer.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"

namespace game::test {

// A PNG of stripes in two colours, as a promotion server would serve it.
inline std::string StripedPng(const ::test::TempDir& dir, int width, int height, engine::Color a, engine::Color b) {
  engine::Image image(width, height, a);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Bands of 24 run diagonally and the even ones keep the fill colour. Pixel (10, 20) gives 30
      // / 24 = 1 and is painted in b; pixel (3, 4) gives 0 and stays a.
      if (((x + y) / 24) % 2 == 0) continue;
      std::uint8_t* p = image.PixelAt(x, y);
      // The cast cuts off the fraction: a channel of 0.7 becomes 178, not 179.
      p[0] = static_cast<std::uint8_t>(b.r * 255);
      p[1] = static_cast<std::uint8_t>(b.g * 255);
      p[2] = static_cast<std::uint8_t>(b.b * 255);
      p[3] = 255;
    }
  }
  // One fixed name serves repeated calls, since the bytes are read into memory and the file is
  // removed before the function returns.
  const std::filesystem::path file = dir.Path() / "fixture.png";
  EXPECT_TRUE(engine::SavePng(image, file).Ok());
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::filesystem::remove(file);
  return bytes.str();
}

// The game booted headless from its first scene on the real HTTP transport, with the platform
// servers on the loopback server, a data folder of its own and the browser's links recorded.
// Tests set replies and settings, then Boot().
class DeviceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    MapData::ClearStores();
    MapData::main.reset();
    SceneLobby::firstLobby = true;
    engine::AppConfig config = ::test::HeadlessGameConfig(11);
    config.http = std::make_shared<engine::CurlTransport>();
    app = std::make_unique<engine::App>(config);
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::NetVerified);
    LocalDataManager::SetDataFolder(*engine::DataFolder::At(dir.Path()));
    InstallGameServices();
    auto tables = LoadLevelTables();
    // A fatal failure here keeps the test body from running, while TearDown still runs.
    ASSERT_TRUE(tables.Ok()) << tables.ErrorText();
    InstallLevelTables(*tables);
    VorteGameSettings::VQCrossPromotionAppID = "CHF";
    // The lambda holds this, so TearDown has to take it out again before the fixture is gone.
    DeviceLinks::Platform().SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return engine::Status{};
    });
  }
  void TearDown() override {
    // The app goes first, while the transport, data folder and hooks it was running with are still
    // in place.
    app.reset();
    engine::HttpClient::Default().SetTransport(nullptr);
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::PendingVerification);
    DeviceLinks::Platform().SetUrlOpener(nullptr);
    LocalDataManager::SetDataFolder(std::nullopt);
    VorteGameSettings::VQCrossPromotionAppID.clear();
    VorteGameSettings::CrossPromotionServerURL.clear();
    VorteGameSettings::BannerServerURL.clear();
    VorteGameSettings::CommonServerURL.clear();
    VorteGameSettings::MarketServerURL.clear();
    SceneLobby::firstLobby = true;
    MapData::ClearStores();
    MapData::main.reset();
    PlayHooks::Get().Clear();
    PlayerDataHooks::Get().Clear();
    ServerDataHooks::Get().Clear();
  }

  // Kept apart from SetUp so that replies, addresses and stored settings are in place before the
  // first scene starts. A failed assertion only leaves this function; the calling test goes on.
  void Boot() {
    GameScenes::Register();
    ASSERT_TRUE(app->Boot(GameScenes::SCENE_FIRST_LOAD));
  }
  // Frames about 1 ms apart until pred holds (replies arrive on the server's threads).
  bool StepUntil(const std::function<bool()>& pred, int maxSteps = 3000) {
    for (int i = 0; i < maxSteps; ++i) {
      // The check comes before the step, so a condition that already holds costs no frame. The
      // check after the loop covers the effect of the last step.
      if (pred()) return true;
      app->Step();
      // Without the pause the frames could run out before a server thread has answered. With it,
      // 3000 steps last at least three seconds.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  bool RunToLobby() {
    return StepUntil([] {
      const SceneControlManager& s = SceneControlManager::Instance();
      // All three parts are needed: the type alone does not show that the change of scene is over
      // or that the scene object is there, and callers use that object at once.
      return s.CurrentSceneType == SceneType::Lobby && !s.IsChangingScene() &&
             dynamic_cast<SceneLobby*>(s.CurrentScene.Get()) != nullptr;
    });
  }
  // Returns the number of distinct colours, so a blank picture gives a low count. A picture that
  // cannot be saved or read gives 0, which fails a caller's minimum.
  std::size_t Screenshot(const char* name) {
    std::filesystem::create_directories(::test::ScreenshotDir());
    const std::filesystem::path file = ::test::ScreenshotDir() / name;
    if (!app->SaveScreenshot(file.string()).Ok()) return 0;
    return ::test::DistinctColours(file, 5).value_or(0);
  }
  // The files in the data folder, relative, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path())) {
      // The generic form uses forward slashes on every platform, so expected names can be written
      // one way.
      if (e.is_regular_file()) names.push_back(std::filesystem::relative(e.path(), dir.Path()).generic_string());
    }
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());
    return names;
  }

  ::test::LoopbackServer server;
  ::test::TempDir dir;
  std::vector<std::string> opened;
  std::unique_ptr<engine::App> app;
};

}  // namespace game::test
