#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataHooks.h"
#include "data/server/ServerDataHooks.h"
#include "engine/app/App.h"
#include "ingame_ui/GameServices.h"
#include "play/PlayHooks.h"
#include "play/VerdictHooks.h"
#include "support/HeadlessApp.h"
#include "ui/lobby/LobbyManager.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"

namespace game::test {

using ::test::HeadlessGameConfig;

// The game as it starts, with the shipped level tables: the first-load scene, then the lobby,
// the change finished.
inline void BootToLobby(engine::App& app) {
  InstallGameServices();
  auto tables = LoadLevelTables();
  ASSERT_TRUE(tables.Ok()) << tables.ErrorText();
  InstallLevelTables(*tables);
  GameScenes::Register();
  ASSERT_TRUE(app.Boot(GameScenes::SCENE_FIRST_LOAD));
  SceneControlManager& scenes = SceneControlManager::Instance();
  ASSERT_TRUE(app.RunUntil(
      [&scenes] { return scenes.CurrentSceneType == SceneType::Lobby && !scenes.IsChangingScene(); }, 600));
}

// The game as it starts, then the player's current level started from the lobby, the change to
// the game scene finished.
inline void BootToGameScene(engine::App& app) {
  BootToLobby(app);
  if (::testing::Test::HasFatalFailure()) return;
  LobbyManager::Instance().OnPressStartLevel();
  SceneControlManager& scenes = SceneControlManager::Instance();
  ASSERT_TRUE(app.RunUntil(
      [&scenes] { return scenes.CurrentSceneType == SceneType::Game && !scenes.IsChangingScene(); }, 600));
}

// What a booted game leaves in the process: the level stores and the installed hooks.
inline void ClearGameState() {
  MapData::ClearStores();
  MapData::main.reset();
  PlayHooks::Get().Clear();
  VerdictHooks::Get().Clear();
  PlayerDataHooks::Get().Clear();
  ServerDataHooks::Get().Clear();
}

}  // namespace game::test
