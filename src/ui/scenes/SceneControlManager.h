#pragma once

#include <deque>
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

class UISceneLoading;

// Moves the game from one scene to another: closes the popups, fades the cover over the screen,
// hides and removes the old scene's root, stops the level's second scheduler when the game scene
// is left, releases content no longer used, loads the new scene additively, runs its root's show
// step and fades back. The interface's pointer events are off and IsLoadingScene is set for the
// whole change.
//
// One change runs at a time: a change asked for while one runs waits and runs after it (and a
// request for the scene already being loaded, or already waiting, is dropped), so no two changes
// ever interleave their steps.
class SceneControlManager : public MonoSingleton<SceneControlManager> {
 public:
  static constexpr std::string_view SCENE_GAME_POOL = "GamePool";
  static constexpr std::string_view SCENE_GAME = "Game";
  static constexpr std::string_view SCENE_LOBBY = "Lobby";
  static constexpr std::string_view SCENE_LOBBY_NEW = "Lobby_New";
  static constexpr std::string_view SCENE_MAP_TOOL = "MapTool";
  static constexpr int TITLE_SCENE_INDEX = 1;

  engine::Ref<SceneClass> CurrentScene;
  SceneType CurrentSceneType = SceneType::None;
  engine::Ref<SceneClass> OldScene;
  SceneType OldSceneType = SceneType::None;
  std::map<SceneType, engine::Ref<SceneClass>> dicAllSceneClass;
  bool isLoadGamePool = false;
  bool IsLoadingScene = false;
  // Scene value: the cover faded over a change with an effect. Without one the change runs
  // unfaded.
  engine::Ref<UISceneLoading> sceneChangeLoading;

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
  // True from a change's request to the end of its fade-out, reloads included.
  bool IsChangingScene() const { return changeRunning_; }

  // "Lobby_New" for the A/B group "b", else "Lobby".
  static std::string_view LobbySceneName(std::string_view abGroup);
  // The lobby rule: a first install or a player already marked for the new lobby is put in group
  // "b"; anyone else keeps the stored group, "a" when none is stored. Returns the scene's name.
  static std::string_view ChooseLobbyScene();

 private:
  enum class RequestKind { Load, Reload, ReloadGame };
  struct Request {
    RequestKind kind = RequestKind::Load;
    SceneType type = SceneType::None;
    SceneChangeEffect effect = SceneChangeEffect::None;
    engine::Color fadeColor{};
  };

  void Ask(Request request);
  void Begin(Request request);
  engine::Routine RunChange(Request request);
  engine::Routine LoadSceneAsync(SceneType newSceneType, SceneChangeEffect effect, engine::Color fadeColor);
  engine::Routine ReloadGameSceneRoutine();
  void LeaveOldScene();
  void DisableEventSystem();
  void RestoreEventSystem();
  engine::Routine FadeCoverOut();

  bool eventSystemWasOn_ = false;
  bool eventSystemHeld_ = false;
  bool changeRunning_ = false;
  SceneType changingTo_ = SceneType::None;
  std::deque<Request> pending_;
};

}  // namespace game
