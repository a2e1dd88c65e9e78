/*
 * Runs a level headless to the middle of a square's quarter turn, proves by the pivot's angle that
 * the turn is under way, and saves a picture of that moment. The order matters: old level state
 * goes first, the app stands before the entities made in it, and the level tables are installed
 * before the level is loaded and its board started. The turn is then run to its end before the
 * level state is dropped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "board/live/BoardManager.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "board/model/MapDataHooks.h"
#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "support/Screenshots.h"

namespace game {
namespace {

void CleanLevelState() {
  MapData::ClearStores();
  MapData::main.reset();
  MapDataHooks::Get().Clear();
  PlayHooks::Get().Clear();
}

// A shipped level with a turning square, drawn headless while the square is half-way through its
// quarter turn, for people to look at.
TEST(BoardMotionScreenshot, ASquareMidTurn) {
  CleanLevelState();
  engine::AppConfig config = engine::AppConfig::Headless(720, 1280);
  config.memorySettings = true;
  config.seed = 3;
  engine::App app(config);
  engine::Entity& cameraRoot = engine::Entity::Create("Main Camera");
  auto& camera = cameraRoot.AddComponent<engine::Camera>();
  camera.orthoSize = 640;
  camera.isMain = true;
  cameraRoot.GetTransform().SetPosition({0, 0, -10});
  GameMain* gm = &engine::Entity::Create("GameMain").AddComponent<GameMain>();
  BoardManager* bm = &engine::Entity::Create("BoardManager").AddComponent<BoardManager>();

  auto tables = LoadLevelTables();
  ASSERT_TRUE(tables.Ok()) << tables.ErrorText();
  InstallLevelTables(*tables);
  auto level = MapData::LoadForPlay(13);
  ASSERT_TRUE(level.Ok()) << level.ErrorText();
  MapData::main = std::make_shared<MapData>(std::move(*level));
  bm->StartBoard();
  ASSERT_EQ(bm->boardData->listRotationSlot.size(), 1u);
  app.RunFrames(120);

  const engine::RoutineHandle turn = gm->StartRoutine(gm->DoRotationBoardEachBoard(0, true));
  // Past the scale pulse (0.24 s) and into the turn, at the level's 50 frames a second.
  app.RunFrames(22);
  // 22 frames at 50 a second are 0.44 s, so about 0.2 s of the turn itself has run after the
  // pulse.
  ASSERT_TRUE(turn.IsRunning());
  const engine::Transform* pivot = bm->slotGroup->GetTransform().Find("rotation_center");
  ASSERT_NE(pivot, nullptr);
  // remainder folds the angle into -180 to 180, so 315 and -45 degrees both read as 45 whichever
  // way the square turns.
  const float z = std::fabs(std::remainder(pivot->Euler().z, 360.0f));
  EXPECT_GT(z, 15.0f) << "turning";
  EXPECT_LT(z, 75.0f) << "not yet done";

  std::filesystem::create_directories(test::ScreenshotDir());
  const std::filesystem::path file = test::ScreenshotDir() / "board_level_13_square_mid_turn.png";
  ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());
  const auto colours = test::DistinctColours(file);
  ASSERT_TRUE(colours.has_value());
  EXPECT_GT(*colours, 8u);

  // The frame limit turns a routine that never ends into a failed check instead of a hang.
  for (int i = 0; i < 120 && turn.IsRunning(); ++i) app.RunFrames(1);
  EXPECT_FALSE(turn.IsRunning());
  CleanLevelState();
}

}  // namespace
}  // namespace game
