#include "ui/scenes/GameScenes.h"

#include <gtest/gtest.h>

#include "board/live/BoardManager.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataHooks.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataHooks.h"
#include "engine/app/App.h"
#include "engine/scene/SceneLoader.h"
#include "ingame_ui/GameServices.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "ui/framework/UISceneLoading.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/scenes/SceneControlManager.h"
#include "ui/scenes/SceneFirstLoad.h"

namespace game {
namespace {

// The game as it starts: the first-load scene moves on to the lobby (the new lobby for a first
// install), whose map shows the player's current level.
TEST(GameScenes, TheFirstSceneMovesOnToTheLobby) {
  MapData::ClearStores();
  MapData::main.reset();
  {
    engine::AppConfig config = engine::AppConfig::Headless(720, 1280);
    config.memorySettings = true;
    config.seed = 11;
    engine::App app(config);
    InstallGameServices();
    auto tables = LoadLevelTables();
    ASSERT_TRUE(tables.Ok()) << tables.ErrorText();
    InstallLevelTables(*tables);
    GameScenes::Register();
    ASSERT_TRUE(app.Boot(GameScenes::SCENE_FIRST_LOAD));
    SceneControlManager& scenes = SceneControlManager::Instance();
    ASSERT_TRUE(app.RunUntil(
        [&scenes] { return scenes.CurrentSceneType == SceneType::Lobby && !scenes.IsChangingScene(); }, 600));
    EXPECT_NE(dynamic_cast<SceneLobby*>(scenes.CurrentScene.Get()), nullptr);
    EXPECT_EQ(GameMain::main.Get(), nullptr) << "no level runs in the lobby";
    EXPECT_EQ(engine::SceneLoader::Get().LoadedScenes(), (std::vector<std::string>{"FirstLoad", "Lobby_New"}));
    const UISceneLoading* cover = scenes.sceneChangeLoading.Get();
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->GetEntity().IsActive()) << "the cover has faded out";
    EXPECT_EQ(engine::FindFirst<SceneFirstLoad>(true), nullptr) << "the first scene's root is gone";
  }
  MapData::ClearStores();
  MapData::main.reset();
  PlayHooks::Get().Clear();
  PlayerDataHooks::Get().Clear();
  ServerDataHooks::Get().Clear();
}

}  // namespace
}  // namespace game
