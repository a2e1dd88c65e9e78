/*
 * Builds a working level editor without a window for the menu tests: a canvas, a 9 by 9 board of
 * cells, the map tool manager and the top menu, all connected to a local content server. The
 * constructor leaves the level data empty; a test that needs levels calls LoadStores, which copies
 * the server's records into MapData. Work that waits for the network is driven by StepUntil, which
 * runs frames until a condition holds. MapData, NetworkManager and the settings are global, so the
 * fixture resets the level data both before and after a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/model/MapData.h"
#include "board/model/PacketGameLevelData.h"
#include "board/model/PacketGameMapData.h"
#include "data/server/NetworkManager.h"
#include "data/server/VorteGameSettings.h"
#include "editor/MapToolGeneratorMenu.h"
#include "editor/MapToolGeneratorWeightedMenu.h"
#include "editor/MapToolMainMenuCollect.h"
#include "editor/MapToolMainMenuDrop.h"
#include "editor/MapToolMainMenuMode.h"
#include "editor/MapToolManager.h"
#include "editor/MapToolOptionMenu.h"
#include "editor/MapToolTopMenu.h"
#include "editor/MapToolUi.h"
#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "ingame_ui/GameServices.h"
#include "support/MapToolServer.h"
#include "ui/framework/PopupManager.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"

namespace game::test_support {

// The editor's menus on a headless app with the game's services installed, in the editor
// scene, talking to the loopback content server.
class EditorFixture : public ::testing::Test {
 protected:
  EditorFixture() {
    // Services, scenes and interface are set up before any editor object is created, and one frame
    // runs so that the interface exists when the scene type is switched.
    InstallGameServices();
    GameScenes::Register();
    GameScenes::CreateInterface();
    app.Step();
    SceneControlManager::Instance().CurrentSceneType = SceneType::MapTool;
    VorteGameSettings::LevelEditorEnabled = true;
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::NetVerified);
    NetworkManager& network = NetworkManager::Instance();
    network.URL = server.BaseUrl();
    network.MapToolURL = server.BaseUrl();
    // The stores are emptied before a new map is made, so levels left by an earlier test cannot
    // show up in this one.
    MapData::ClearStores();
    MapData::main = std::make_shared<MapData>();

    canvas = &engine::Entity::Create("EditorCanvas", nullptr, true);
    canvas->AddComponent<engine::Canvas>();
    auto& scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    cellBoard = &engine::Entity::Create("Board", &canvas->GetTransform(), true);
    for (int y = 0; y < 9; ++y) {
      // Cells are named row first, from 0x0 to 8x8, and must exist before InitEditor receives the
      // board.
      for (int x = 0; x < 9; ++x) engine::Entity::Create(std::to_string(y) + "x" + std::to_string(x), &cellBoard->GetTransform(), true);
    }
    manager = &engine::Entity::Create("MapToolManager").AddComponent<MapToolManager>();
    manager->InitEditor(*cellBoard);
    top = &MapToolTopMenu::Create(*canvas);
    // The manager is given the top menu by hand, because the menu is created after InitEditor has
    // run.
    manager->topMenu = top;
    app.Step();
  }
  ~EditorFixture() override {
    // This body runs while the app and server members are still alive; they are destroyed only
    // after it.
    VorteGameSettings::LevelEditorEnabled = false;
    MapData::ClearStores();
    MapData::main.reset();
  }

  // The records of the content server in the level stores, as the editor's load leaves them.
  void LoadStores() {
    std::vector<PacketGameLevelData> levels;
    std::vector<PacketGameMapData> maps;
    // Level ids without a record are skipped, so gaps between 1 and 200 do no harm, but a level
    // above 200 is not loaded.
    for (int gid = 1; gid <= 200; ++gid) {
      const nlohmann::json level = server.Level(gid);
      if (level.is_null()) continue;
      PacketGameLevelData row;
      // The server holds its records in another JSON type, so each one passes through text to
      // become the engine's type.
      FromJson(engine::Json::parse(level.dump()), row);
      levels.push_back(row);
      for (const auto& [mid, map] : server.Maps(gid)) {
        PacketGameMapData m;
        FromJson(engine::Json::parse(map.dump()), m);
        maps.push_back(m);
      }
    }
    MapData::ReceiveServerGameData(levels);
    MapData::ReceiveServerMapData(maps);
    // The episode list is rebuilt last, because MaxEpisode should reflect the levels just
    // received.
    top->ResetEpisodeList(MapData::MaxEpisode);
  }

  // Steps frames about 1 ms apart until pred holds; false when maxSteps pass first.
  bool StepUntil(const std::function<bool()>& pred, int maxSteps = 20000) {
    // With a sleep of at least 300 microseconds a step, the default limit waits six seconds or
    // more. The condition is tested once more after the last step, so an answer arriving there
    // still counts.
    for (int i = 0; i < maxSteps; ++i) {
      if (pred()) return true;
      app.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return pred();
  }
  bool AwaitChainEnd() {
    // This is true at once when no chain is running, so the action that starts the chain has to
    // come first.
    return StepUntil([this] { return top->PendingStep() == MapToolTopMenu::ChainStep::None; });
  }

  // Before the app: the app and its transport go first, while the server still answers.
  ::test::MapToolServer server;
  engine::App app{[] {
    engine::AppConfig config = engine::AppConfig::Headless(1280, 720);
    config.memorySettings = true;
    config.http = std::make_shared<engine::CurlTransport>();
    return config;
  }()};
  // These point to objects created in the constructor body; the fixture does not delete them.
  engine::Entity* canvas = nullptr;
  engine::Entity* cellBoard = nullptr;
  MapToolManager* manager = nullptr;
  MapToolTopMenu* top = nullptr;
};

}  // namespace game::test_support
