#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ContentServer.h"
#include "board/model/MapData.h"
#include "data/server/NetworkManager.h"
#include "data/server/VorteGameSettings.h"
#include "editor/MapToolManager.h"
#include "editor/SceneMapTool.h"
#include "engine/app/App.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Content.h"
#include "ingame_ui/GameServices.h"
#include "support/TempDir.h"
#include "ui/scenes/GameScenes.h"

namespace game::test {

// The editor scene in a headless 1280 x 720 app, on the real HTTP transport, against the content
// server over a copy of the shipped tables in a temporary folder.
class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(engine::Content::Root() / "tables", tables.Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    ASSERT_GT(server.Start(0), 0);
    VorteGameSettings::LevelEditorEnabled = true;
    // As `--content-token` gives it to the editor of a run.
    VorteGameSettings::ContentServerToken = server.Token();
    InstallGameServices();
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::NetVerified);
    NetworkManager& network = NetworkManager::Instance();
    network.URL = BaseUrl();
    network.MapToolURL = BaseUrl();
    GameScenes::Register();
  }
  void TearDown() override {
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::PendingVerification);
    VorteGameSettings::LevelEditorEnabled = false;
    VorteGameSettings::ContentServerToken.clear();
    MapData::main.reset();
    MapData::ClearStores();
  }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(server.Port()) + "/"; }

  // Boots the editor scene and waits until the first load has ended.
  bool OpenEditor() {
    app.Boot(SceneMapTool::SCENE_NAME);
    app.RunFrames(3);
    return StepUntil([] { return !Manager().IsLoading(); }) && MapData::main != nullptr;
  }

  // Frames about 1 ms apart until pred holds (network answers come in real time).
  bool StepUntil(const std::function<bool()>& pred, int maxSteps = 5000) {
    for (int i = 0; i < maxSteps; ++i) {
      if (pred()) return true;
      app.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }

  static MapToolManager& Manager() { return MapToolManager::Instance(); }
  static MapBoardData& Board() { return MapData::main->CurrentMapBoardData(); }

  // One left-button edit of cell (x, y) with the palette item `key` of `menu`.
  static bool Edit(MapToolMainMenu::MenuType menu, std::string_view key, int x, int y, int button = 0) {
    MapToolManager& m = Manager();
    m.OnSelectItem(menu, key);
    m.prevInputDownSlot = nullptr;
    MapToolSlot* cell = m.SlotAt(x, y);
    return cell != nullptr && m.EditSlotObject(cell->objParent.Get(), button);
  }

  ::test::TempDir tables;
  content_server::ContentServer server{tables.Path()};
  engine::App app{[] {
    engine::AppConfig config = engine::AppConfig::Headless(1280, 720);
    config.memorySettings = true;
    config.http = std::make_shared<engine::CurlTransport>();
    return config;
  }()};
};

}  // namespace game::test
