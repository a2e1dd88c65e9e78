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

namespace game {
namespace {

std::filesystem::path ScreenshotDir() {
  const char* bin = std::getenv("CHIPFALL_TEST_BIN_DIR");
  std::filesystem::path dir = bin ? std::filesystem::path(bin) : std::filesystem::temp_directory_path();
  return dir / "screenshots";
}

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

    std::filesystem::create_directories(ScreenshotDir());
    const std::filesystem::path file = ScreenshotDir() / ("board_level_" + std::to_string(levelNumber) + ".png");
    ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());

    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = engine::DecodeImage(bytes);
    ASSERT_TRUE(image.Ok()) << image.ErrorText();
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image->height; y += 7) {
      for (int x = 0; x < image->width; x += 7) {
        const std::uint8_t* p = image->PixelAt(x, y);
        colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
      }
    }
    // Cells, chips and the background: far more than one colour.
    EXPECT_GT(colours.size(), 8u);
  }
  MapData::ClearStores();
  MapData::main.reset();
  MapDataHooks::Get().Clear();
  PlayHooks::Get().Clear();
}

}  // namespace
}  // namespace game
