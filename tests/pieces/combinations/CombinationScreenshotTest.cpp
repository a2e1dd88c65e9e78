/*
 * Plays a shipped level in a headless app, starts a rainbow combination near the middle of its
 * board and saves one frame as a picture. The test checks that each stage succeeds and that the
 * file exists; judging the image is left to people. Level data and hooks are static state, so they
 * are cleared around the run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "board/model/MapDataHooks.h"
#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "pieces/combinations/BombMixEffect.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "support/HeadlessApp.h"
#include "support/Screenshots.h"

namespace game {
namespace {

// A rainbow bomb swapped with a plain chip on a shipped level's board, drawn while its bolts are
// in the air, for people to look at.
TEST(CombinationScreenshot, ARainbowThrowIsDrawnMidway) {
  MapData::ClearStores();
  MapData::main.reset();
  PlayHooks::Get().Clear();
  {
    // The app lives in this inner block so that it is destroyed before the level data and hooks
    // are cleared at the end.
    engine::App app(::test::HeadlessGameConfig(3));
    auto tables = LoadLevelTables();
    ASSERT_TRUE(tables.Ok()) << tables.ErrorText();
    InstallLevelTables(*tables);
    auto level = MapData::LoadForPlay(5);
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
    app.RunFrames(120);

    BombMixEffect::Initialize();
    Slot* at = nullptr;
    Slot* from = nullptr;
    // Takes the first slot within two steps of (4, 4), counted along x and y together, that holds
    // a coloured chip and has a chip above it. (3, 5) is near enough, (2, 5) is not.
    for (const auto& [key, ref] : bm.slots) {
      Slot* s = ref.Get();
      Slot* up = s != nullptr ? s->Item(Side::Top) : nullptr;
      if (s != nullptr && up != nullptr && s->GetChip() != nullptr && up->GetChip() != nullptr &&
          s->GetChip()->id >= 0 && std::abs(s->x - 4) + std::abs(s->y - 4) <= 2) {
        at = s;
        from = up;
        break;
      }
    }
    ASSERT_NE(at, nullptr);
    // Read before the chips are hidden, since hiding empties the cell and the colour is what the
    // bolts aim at.
    const int colour = at->GetChip()->id;
    at->GetChip()->HideChip(true);
    from->GetChip()->HideChip(true);
    // A throw leaves about 0.1 s after this call and a bolt flies for at least 0.6 s, so the
    // picture has to be taken within about 0.7 s.
    ASSERT_NE(BombMixEffect::Mix(ChipType::RainbowBomb, ChipType::SimpleChip, at->slotForChip.Get(),
                                 from->slotForChip.Get(), colour, -1, Side::Null),
              nullptr);
    // Half a second in: the first bolts are on their way, none has landed yet.
    app.RunFrames(36);

    std::filesystem::create_directories(test::ScreenshotDir());
    const std::filesystem::path file = test::ScreenshotDir() / "combination_rainbow_midway.png";
    ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());
    EXPECT_TRUE(std::filesystem::exists(file));
  }
  MapData::ClearStores();
  MapData::main.reset();
  MapDataHooks::Get().Clear();
  PlayHooks::Get().Clear();
}

}  // namespace
}  // namespace game
