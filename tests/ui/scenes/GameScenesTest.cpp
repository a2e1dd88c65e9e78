#include "ui/scenes/GameScenes.h"

#include <gtest/gtest.h>

#include "ui/scenes/GameBoot.h"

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
#include "ui/scenes/SceneControlManager.h"
#include "ui/scenes/SceneFirstLoad.h"

namespace game {
namespace {

// The game as it starts: the first-load scene, and, with no lobby yet, the game scene on the
// player's current level.
TEST(GameScenes, TheFirstSceneMovesOnToTheGameSceneOnTheCurrentLevel) {
  test::ClearGameState();
  {
    engine::App app(test::HeadlessGameConfig(11));
    test::BootToGameScene(app);
    if (::testing::Test::HasFatalFailure()) return;
    SceneControlManager& scenes = SceneControlManager::Instance();
    ASSERT_NE(GameMain::main.Get(), nullptr);
    ASSERT_NE(MapData::main, nullptr);
    EXPECT_EQ(MapData::main->gid, PlayerDataManager::Instance().CurrentLevelNo);
    ASSERT_NE(BoardManager::main.Get(), nullptr);
    EXPECT_FALSE(BoardManager::main->slots.empty()) << "the level's board is built";
    EXPECT_EQ(engine::SceneLoader::Get().LoadedScenes(),
              (std::vector<std::string>{"FirstLoad", "GamePool", "Game"}));
    const UISceneLoading* cover = scenes.sceneChangeLoading.Get();
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->GetEntity().IsActive()) << "the cover has faded out";
    EXPECT_EQ(engine::FindFirst<SceneFirstLoad>(true), nullptr) << "the first scene's root is gone";
  }
  test::ClearGameState();
}

}  // namespace
}  // namespace game
