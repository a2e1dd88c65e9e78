#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "board/model/MapDataHooks.h"
#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/TextureIO.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "support/Screenshots.h"

namespace game {
namespace {

// A shipped level's board drawn headless, for people to look at; the test only makes sure the
// picture shows something.
TEST(BoardScreenshot, AShippedLevelsBoardIsDrawn) {
  MapData::ClearStores();
  MapData::main.reset();
  PlayHooks::Get().Clear();
  {
    engine::AppConfig config = engine::AppConfig::Headless(720, 1280);
    config.memorySettings = true;
    config.seed = 3;
    engine::App app(config);
    auto tables = LoadLevelTables();
    ASSERT_TRUE(tables.Ok()) << tables.ErrorText();
    InstallLevelTables(*tables);
    const int levelNumber = 5;
    auto level = MapData::LoadForPlay(levelNumber);
    ASSERT_TRUE(level.Ok()) << level.ErrorText();
    MapData::main = std::make_shared<MapData>(std::move(*level));

    engine::Entity& cameraRoot = engine::Entity::Create("Main Camera");
    auto& camera = cameraRoot.AddComponent<engine::Camera>();
    camera.orthoSize = 640;
    camera.isMain = true;
    cameraRoot.GetTransform().SetPosition({0, 0, -10});
    engine::Entity::Create("GameMain").AddComponent<GameMain>();
    auto& bm = engine::Entity::Create("BoardManager").AddComponent<BoardManager>();
    bm.StartBoard();
    ASSERT_FALSE(bm.slots.empty());
    app.RunFrames(120);

    std::filesystem::create_directories(test::ScreenshotDir());
    const std::filesystem::path file = test::ScreenshotDir() / ("board_level_" + std::to_string(levelNumber) + ".png");
    ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());

    const auto colours = test::DistinctColours(file);
    ASSERT_TRUE(colours.has_value());
    // Cells, chips and the background: far more than one colour.
    EXPECT_GT(*colours, 8u);
  }
  MapData::ClearStores();
  MapData::main.reset();
  MapDataHooks::Get().Clear();
  PlayHooks::Get().Clear();
}

}  // namespace
}  // namespace game
