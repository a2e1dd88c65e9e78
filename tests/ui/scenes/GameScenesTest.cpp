/*
 * Boots the whole game headless and checks what stands once the first-load scene has handed over
 * to the lobby: the scene root, the loader's list, the faded cover. The stores and hooks are
 * process-wide, so they are cleared before the boot, and again after it once the app has been
 * destroyed.
 */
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
#include "ui/lobby/SceneLobby.h"
#include "ui/scenes/SceneControlManager.h"
#include "ui/scenes/SceneFirstLoad.h"

namespace game {
namespace {

// The game as it starts: the first-load scene moves on to the lobby (the new lobby for a first
// install), whose map shows the player's current level.
TEST(GameScenes, TheFirstSceneMovesOnToTheLobby) {
  test::ClearGameState();
  {
    // The inner block ends the app's life before the clearing below it.
    engine::App app(test::HeadlessGameConfig(11));
    test::BootToLobby(app);
    // A failed ASSERT inside BootToLobby returns from that helper only, so the test must stop
    // itself here.
    if (::testing::Test::HasFatalFailure()) return;
    SceneControlManager& scenes = SceneControlManager::Instance();
    EXPECT_NE(dynamic_cast<SceneLobby*>(scenes.CurrentScene.Get()), nullptr);
    EXPECT_EQ(GameMain::main.Get(), nullptr) << "no level runs in the lobby";
    // FirstLoad is still listed although its root is gone, so this list does not tell which roots
    // are alive.
    EXPECT_EQ(engine::SceneLoader::Get().LoadedScenes(), (std::vector<std::string>{"FirstLoad", "Lobby_New"}));
    const UISceneLoading* cover = scenes.sceneChangeLoading.Get();
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->GetEntity().IsActive()) << "the cover has faded out";
    EXPECT_EQ(engine::FindFirst<SceneFirstLoad>(true), nullptr) << "the first scene's root is gone";
  }
  test::ClearGameState();
}

}  // namespace
}  // namespace game
