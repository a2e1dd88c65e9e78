#pragma once

#include <map>
#include <string>
#include <string_view>

#include "data/util/MonoSingleton.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "ui/scenes/SceneClass.h"
#include "ui/scenes/SceneType.h"

namespace game {

// Moves the game from one scene to another: closes the popups, hides and removes the old scene's
// root, stops the level's second scheduler when the game scene is left, releases content no
// longer used, loads the new scene additively and runs its root's show step. The interface's
// pointer events are off and IsLoadingScene is set for the whole change.
class SceneControlManager : public MonoSingleton<SceneControlManager> {
 public:
  static constexpr std::string_view SCENE_GAME_POOL = "GamePool";
  static constexpr std::string_view SCENE_GAME = "Game";
  static constexpr std::string_view SCENE_LOBBY = "Lobby";
  static constexpr std::string_view SCENE_LOBBY_NEW = "Lobby_New";
  static constexpr int TITLE_SCENE_INDEX = 1;

  engine::Ref<SceneClass> CurrentScene;
  SceneType CurrentSceneType = SceneType::None;
  engine::Ref<SceneClass> OldScene;
  SceneType OldSceneType = SceneType::None;
  std::map<SceneType, engine::Ref<SceneClass>> dicAllSceneClass;
  bool isLoadGamePool = false;
  bool IsLoadingScene = false;

  // Nothing when the type is already current.
  void LoadScene(SceneType newSceneType, SceneChangeEffect sceneChangeEffect = SceneChangeEffect::None,
                 engine::Color fadeColor = {0, 0, 0, 0});
  // The same without that test, so it also reloads the current type.
  void ChageLoadScene(SceneType newSceneType, SceneChangeEffect sceneChangeEffect, engine::Color fadeColor);
  // Hides and removes the current scene and makes the previous one current, without a fade.
  void RemoveCurrentScene();
  // The level editor started as the first scene.
  void SetFirstMapToolSet(SceneClass& mapToolSceneClass);
  void ReloadGameScene();

  // "Lobby_New" for the A/B group "b", else "Lobby".
  static std::string_view LobbySceneName(std::string_view abGroup);

 private:
  void BeginChange(SceneType newSceneType, SceneChangeEffect effect, engine::Color fadeColor);
  engine::Routine LoadSceneAsync(SceneType newSceneType, SceneChangeEffect effect, engine::Color fadeColor);
  engine::Routine ReloadGameSceneRoutine();
  void LeaveOldScene();
  void DisableEventSystem();
  void RestoreEventSystem();
  // The player's stored A/B group; the lobby rule's assignment of a group is the player data's.
  static std::string StoredLobbyGroup();

  bool eventSystemWasOn_ = false;
  bool eventSystemHeld_ = false;
};

}  // namespace game
