#include "ui/scenes/SceneControlManager.h"

#include "engine/app/App.h"
#include "engine/audio/SoundFacility.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/EventSystem.h"
#include "ui/framework/PopupManager.h"

namespace game {

std::string_view SceneControlManager::LobbySceneName(std::string_view abGroup) {
  return abGroup == "b" ? SCENE_LOBBY_NEW : SCENE_LOBBY;
}

std::string SceneControlManager::StoredLobbyGroup() {
  engine::App* app = engine::App::Current();
  return app != nullptr ? app->Settings().GetText("AbTestType") : std::string();
}

void SceneControlManager::LoadScene(SceneType newSceneType, SceneChangeEffect sceneChangeEffect,
                                    engine::Color fadeColor) {
  if (newSceneType == CurrentSceneType) return;
  BeginChange(newSceneType, sceneChangeEffect, fadeColor);
}

void SceneControlManager::ChageLoadScene(SceneType newSceneType, SceneChangeEffect sceneChangeEffect,
                                         engine::Color fadeColor) {
  BeginChange(newSceneType, sceneChangeEffect, fadeColor);
}

void SceneControlManager::BeginChange(SceneType newSceneType, SceneChangeEffect effect, engine::Color fadeColor) {
  DisableEventSystem();
  OldScene = CurrentScene;
  OldSceneType = CurrentSceneType;
  StartRoutine(LoadSceneAsync(newSceneType, effect, fadeColor));
}

void SceneControlManager::DisableEventSystem() {
  engine::EventSystem& events = engine::EventSystem::Get();
  if (!eventSystemHeld_) eventSystemWasOn_ = events.IsEnabled();
  eventSystemHeld_ = true;
  events.SetEnabled(false);
}

void SceneControlManager::RestoreEventSystem() {
  if (!eventSystemHeld_) return;
  eventSystemHeld_ = false;
  if (eventSystemWasOn_) engine::EventSystem::Get().SetEnabled(true);
}

// The effect and colour are the scene-change cover's: it fades over the change when a cover is
// present, and the change runs the same without one.
engine::Routine SceneControlManager::LoadSceneAsync(SceneType newSceneType, [[maybe_unused]] SceneChangeEffect effect,
                                                    [[maybe_unused]] engine::Color fadeColor) {
  IsLoadingScene = true;
  // Leaving the first-load scene closes no popup and runs no hide step.
  if (CurrentSceneType != SceneType::FirstLoad) {
    PopupManager::Instance().CloseAllPopup(false);
    if (SceneClass* old = OldScene.Get()) old->OnSceneHideStart();
  }
  LeaveOldScene();

  auto known = dicAllSceneClass.find(newSceneType);
  if (known != dicAllSceneClass.end() && known->second) {
    CurrentScene = known->second;
    CurrentSceneType = newSceneType;
    known->second->GetEntity().SetActive(true);
  } else {
    engine::SceneLoader& loader = engine::SceneLoader::Get();
    switch (newSceneType) {
      case SceneType::Title:
        co_await loader.LoadAdditive(TITLE_SCENE_INDEX);
        break;
      case SceneType::Lobby: {
        engine::SoundFacility::Get().StopAllEffects();
        const std::string group = StoredLobbyGroup();
        co_await loader.LoadAdditive(LobbySceneName(group));
        break;
      }
      case SceneType::Game:
        if (!isLoadGamePool) {
          co_await loader.LoadAdditive(SCENE_GAME_POOL);
          isLoadGamePool = true;
        }
        co_await loader.LoadAdditive(SCENE_GAME);
        break;
      default:
        break;
    }
  }

  if (SceneClass* root = CurrentScene.Get()) {
    dicAllSceneClass.try_emplace(newSceneType, root);
    CurrentSceneType = newSceneType;
    co_await root->OnSceneShow();
  }
  RestoreEventSystem();
  IsLoadingScene = false;
}

void SceneControlManager::LeaveOldScene() {
  if (CurrentSceneType == SceneType::Game) engine::LevelScheduler().StopAll();
  if (SceneClass* old = OldScene.Get()) {
    old->OnSceneHideEnd();
    if (old->DontDestroyAtSceneChange) {
      old->GetEntity().SetActive(false);
    } else {
      dicAllSceneClass.erase(OldSceneType);
      engine::Object::Destroy(&old->GetEntity());
      OldScene = nullptr;
    }
  }
  // Only a root that registers itself from now on is the new scene's.
  CurrentScene = nullptr;
  engine::SceneLoader::Get().ReleaseUnused();
}

void SceneControlManager::RemoveCurrentScene() {
  if (SceneClass* current = CurrentScene.Get()) {
    current->OnSceneHideStart();
    current->OnSceneHideEnd();
    if (CurrentSceneType == SceneType::Game) engine::LevelScheduler().StopAll();
    if (current->DontDestroyAtSceneChange) {
      current->GetEntity().SetActive(false);
    } else {
      dicAllSceneClass.erase(CurrentSceneType);
      engine::Object::Destroy(&current->GetEntity());
      CurrentScene = nullptr;
    }
  }
  CurrentScene = OldScene;
  CurrentSceneType = OldSceneType;
}

void SceneControlManager::SetFirstMapToolSet(SceneClass& mapToolSceneClass) {
  dicAllSceneClass[SceneType::MapTool] = &mapToolSceneClass;
  CurrentScene = &mapToolSceneClass;
  CurrentSceneType = SceneType::MapTool;
}

void SceneControlManager::ReloadGameScene() { StartRoutine(ReloadGameSceneRoutine()); }

engine::Routine SceneControlManager::ReloadGameSceneRoutine() {
  DisableEventSystem();
  PopupManager::Instance().CloseAllPopup(false);
  RemoveCurrentScene();
  OldScene = CurrentScene;
  OldSceneType = CurrentSceneType;
  co_await LoadSceneAsync(SceneType::Game, SceneChangeEffect::None, {0, 0, 0, 1});
  RestoreEventSystem();
}

}  // namespace game
