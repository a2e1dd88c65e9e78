#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataHooks.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataHooks.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "ingame_ui/GameServices.h"
#include "play/PlayHooks.h"
#include "support/HeadlessApp.h"
#include "ui/framework/PopupManager.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/lobby/UIEpisodeItemList.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"

namespace game::test {

// The game booted headless from its first scene to the lobby, on the fixed-step clock and the
// fake wall clock, with the shipped level tables.
class LobbyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    MapData::ClearStores();
    MapData::main.reset();
    SceneLobby::firstLobby = true;
    app = std::make_unique<engine::App>(::test::HeadlessGameConfig(11));
    InstallGameServices();
    auto tables = LoadLevelTables();
    ASSERT_TRUE(tables.Ok()) << tables.ErrorText();
    InstallLevelTables(*tables);
    GameScenes::Register();
    ASSERT_TRUE(app->Boot(GameScenes::SCENE_FIRST_LOAD));
    ASSERT_TRUE(RunToLobby());
  }

  void TearDown() override {
    app.reset();
    ServerDataTable::MAX_LEVEL = savedMaxLevel;
    SceneLobby::firstLobby = true;
    MapData::ClearStores();
    MapData::main.reset();
    PlayHooks::Get().Clear();
    PlayerDataHooks::Get().Clear();
    ServerDataHooks::Get().Clear();
  }

  static SceneControlManager& Scenes() { return SceneControlManager::Instance(); }
  static PlayerDataManager& Player() { return PlayerDataManager::Instance(); }
  static PopupManager& Popups() { return PopupManager::Instance(); }

  bool RunToLobby(int frames = 600) {
    return app->RunUntil(
        [] {
          return Scenes().CurrentSceneType == SceneType::Lobby && !Scenes().IsChangingScene() &&
                 dynamic_cast<SceneLobby*>(Scenes().CurrentScene.Get()) != nullptr;
        },
        frames);
  }

  // The lobby shown again with the player's state as the test set it: a new lobby object runs
  // its start and show steps.
  bool ShowLobbyAgain() {
    Popups().CloseAllPopup();
    Popups().waitingPopups.clear();
    Scenes().ChageLoadScene(SceneType::Lobby, SceneChangeEffect::None, {0, 0, 0, 0});
    app->Step();
    return RunToLobby();
  }

  static SceneLobby& Lobby() { return *dynamic_cast<SceneLobby*>(Scenes().CurrentScene.Get()); }

  static UIEpisodeItemList* Row(int index) {
    SceneLobby& lobby = Lobby();
    if (index < 0 || index >= static_cast<int>(lobby.listObj.size())) return nullptr;
    engine::Entity* e = lobby.listObj[static_cast<std::size_t>(index)].Get();
    return e != nullptr ? e->GetComponent<UIEpisodeItemList>() : nullptr;
  }

  // The ball of a level in an open row, or nullptr.
  static engine::Entity* Ball(int level) {
    UIEpisodeItemList* row = Row((level - 1) / UIEpisodeItemList::LEVELS_PER_EPISODE);
    if (row == nullptr) return nullptr;
    for (const auto& ref : row->listObjLevelBalls) {
      if (engine::Entity* ball = ref.Get(); ball != nullptr && ball->Name() == std::to_string(level)) return ball;
    }
    return nullptr;
  }

  static bool ChildShown(engine::Entity& parent, const char* child) {
    engine::Transform* t = parent.GetTransform().Find(child);
    return t != nullptr && t->GetEntity().IsActive();
  }

  // A mouse click at the middle of an interface element, through the event system.
  void Click(engine::Entity& target) {
    const engine::Rect r = engine::Canvas::ScreenRect(*target.GetRectTransform());
    app->Input()->Tap({r.x + r.width / 2, r.y + r.height / 2});
    app->RunFrames(3);
  }

  PopupType TopPopup() const { return Popups().IsOpenPopupNow() ? Popups().CurrentPopupType : PopupType::PopupNone; }

  std::unique_ptr<engine::App> app;
  const int savedMaxLevel = ServerDataTable::MAX_LEVEL;
};

}  // namespace game::test
