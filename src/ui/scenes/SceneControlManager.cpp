/*
 * Runs scene changes as routines, one after another. The public requests pass through Ask, which
 * either hands one to Begin or queues it; RunChange awaits the change and then starts what is
 * waiting. On a fresh load CurrentScene is not set here: LeaveOldScene clears it, and the new
 * root's OnCreate fills it while the additive load runs. CurrentSceneType is updated only after
 * that load, so until then it still names the scene being left.
 */
#include "ui/scenes/SceneControlManager.h"

#include <algorithm>
#include <utility>

#include "data/player/PlayerDataManager.h"
#include "engine/audio/SoundFacility.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "play/GameMain.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/UISceneLoading.h"

namespace game {

namespace {

// A cover that resolves to null counts as finished, so the loops that wait on it end instead of
// spinning forever.
bool StillFading(const engine::Ref<UISceneLoading>& cover, UISceneLoading::FadeState state) {
  const UISceneLoading* c = cover.Get();
  return c != nullptr && c->CurFadeState == state;
}

}  // namespace

std::string_view SceneControlManager::LobbySceneName(std::string_view abGroup) {
  return abGroup == "b" ? SCENE_LOBBY_NEW : SCENE_LOBBY;
}

// The chosen group is saved except when a stored one is reused. With nothing stored, an existing
// player gets "a", which is saved and gives "Lobby".
std::string_view SceneControlManager::ChooseLobbyScene() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.LoadLastLoginDateTime();
  if (player.IsFirstAppInstall || player.GetNewLobbyPlayer()) {
    player.FirstNewLobbyPlayer(true);
    player.adtest_type = "b";
    player.SaveNewLobby();
  } else {
    player.FirstNewLobbyPlayer(false);
    const std::string stored = player.GetAbTest_Type();
    if (stored.empty()) {
      player.adtest_type = "a";
      player.SaveNewLobby();
    } else {
      player.adtest_type = stored;
    }
  }
  return LobbySceneName(player.adtest_type);
}

void SceneControlManager::LoadScene(SceneType newSceneType, SceneChangeEffect sceneChangeEffect,
                                    engine::Color fadeColor) {
  // During a change CurrentSceneType may still name the scene being left, so the test is skipped.
  // While Game is changing to Lobby, a request for Game is queued and brings the player back
  // afterwards.
  if (!changeRunning_ && newSceneType == CurrentSceneType) return;
  Ask({RequestKind::Load, newSceneType, sceneChangeEffect, fadeColor});
}

void SceneControlManager::ChageLoadScene(SceneType newSceneType, SceneChangeEffect sceneChangeEffect,
                                         engine::Color fadeColor) {
  Ask({RequestKind::Reload, newSceneType, sceneChangeEffect, fadeColor});
}

void SceneControlManager::ReloadGameScene() { Ask({RequestKind::ReloadGame, SceneType::Game}); }

void SceneControlManager::Ask(Request request) {
  if (!changeRunning_) {
    Begin(request);
    return;
  }
  // A change already on its way to this scene, or waiting for it, covers the request.
  if (request.type == changingTo_ && request.kind != RequestKind::ReloadGame) return;
  // Effect and colour are not compared, so the first waiting request keeps its own. A second level
  // reload is dropped here too, though it skips the test above.
  const bool waiting = std::any_of(pending_.begin(), pending_.end(), [&request](const Request& r) {
    return r.type == request.type && r.kind == request.kind;
  });
  if (!waiting) pending_.push_back(request);
}

void SceneControlManager::Begin(Request request) {
  changeRunning_ = true;
  changingTo_ = request.type;
  // The way to a level runs at the level's own frame rate from its first frame, so the frame the
  // level starts in lasts alike whether it came from the lobby (its higher rate) or from a level.
  if (request.type == SceneType::Game) engine::Time::SetTargetFrameRate(GameMain::LOW_FPS);
  // A level reload does these steps itself, because RemoveCurrentScene needs OldScene to still
  // hold the scene before the level.
  if (request.kind != RequestKind::ReloadGame) {
    DisableEventSystem();
    OldScene = CurrentScene;
    OldSceneType = CurrentSceneType;
  }
  StartRoutine(RunChange(request));
}

engine::Routine SceneControlManager::RunChange(Request request) {
  if (request.kind == RequestKind::ReloadGame) {
    co_await ReloadGameSceneRoutine();
  } else {
    co_await LoadSceneAsync(request.type, request.effect, request.fadeColor);
  }
  // Cleared before the popups open, so a change asked for from there begins at once; the loop
  // below then leaves the queue to that change.
  changeRunning_ = false;
  changingTo_ = SceneType::None;
  // Popups left waiting when the change closed all popups open now, with the cover gone.
  PopupManager::Instance().OpenWaitingPopup();
  while (!changeRunning_ && !pending_.empty()) {
    Request next = pending_.front();
    pending_.pop_front();
    // An earlier change may have made this type current since the request was queued. Reload
    // requests are still carried out.
    if (next.kind == RequestKind::Load && next.type == CurrentSceneType) continue;
    Begin(next);
  }
}

void SceneControlManager::DisableEventSystem() {
  engine::EventSystem& events = engine::EventSystem::Get();
  // Only the first hold records the state, so a repeated call can't store the "off" that this
  // method itself set.
  if (!eventSystemHeld_) eventSystemWasOn_ = events.IsEnabled();
  eventSystemHeld_ = true;
  events.SetEnabled(false);
}

void SceneControlManager::RestoreEventSystem() {
  if (!eventSystemHeld_) return;
  eventSystemHeld_ = false;
  if (eventSystemWasOn_) engine::EventSystem::Get().SetEnabled(true);
}

engine::Routine SceneControlManager::LoadSceneAsync(SceneType newSceneType, SceneChangeEffect effect,
                                                    engine::Color fadeColor) {
  IsLoadingScene = true;
  // Leaving the first-load scene closes no popup, runs no fade-in and no hide-start step.
  if (CurrentSceneType != SceneType::FirstLoad) {
    PopupManager::Instance().CloseAllPopup(false);
    // The default colour {0, 0, 0, 0} would be an invisible cover, so it becomes opaque black, {0,
    // 0, 0, 1}.
    if (fadeColor.a == 0.0f) fadeColor = fadeColor.WithAlpha(1.0f);
    if (effect != SceneChangeEffect::None) {
      if (UISceneLoading* cover = sceneChangeLoading.Get()) {
        co_await cover->FadeIn(newSceneType, effect, {}, fadeColor);
      }
      while (StillFading(sceneChangeLoading, UISceneLoading::FadeState::FadeIn)) co_await engine::NextFrame{};
    }
    if (SceneClass* old = OldScene.Get()) old->OnSceneHideStart();
  }
  LeaveOldScene();

  auto known = dicAllSceneClass.find(newSceneType);
  // A root kept by DontDestroyAtSceneChange is switched back on. No load makes a root that would
  // register itself, so both fields are set by hand.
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
        const std::string_view lobby = ChooseLobbyScene();
        co_await loader.LoadAdditive(lobby);
        break;
      }
      case SceneType::Game:
        if (!isLoadGamePool) {
          co_await loader.LoadAdditive(SCENE_GAME_POOL);
          isLoadGamePool = true;
        }
        co_await loader.LoadAdditive(SCENE_GAME);
        break;
      case SceneType::MapTool:
        co_await loader.LoadAdditive(SCENE_MAP_TOOL);
        break;
      // A type without a case, such as LevelTestTool, loads nothing; CurrentScene stays null and
      // the show step below is skipped.
      default:
        break;
    }
  }

  if (SceneClass* root = CurrentScene.Get()) {
    dicAllSceneClass.try_emplace(newSceneType, root);
    // Set before the show step runs. OldSceneType still names the scene left, which SceneGame's
    // show step checks for MapTool.
    CurrentSceneType = newSceneType;
    co_await root->OnSceneShow();
  }
  if (effect != SceneChangeEffect::None) co_await FadeCoverOut();
  // Pointer events return only after the fade-out above, so nothing can be pressed under the
  // cover.
  RestoreEventSystem();
  IsLoadingScene = false;
}

engine::Routine SceneControlManager::FadeCoverOut() {
  if (UISceneLoading* cover = sceneChangeLoading.Get()) cover->FadeOut();
  while (StillFading(sceneChangeLoading, UISceneLoading::FadeState::FadeOut)) co_await engine::NextFrame{};
}

void SceneControlManager::LeaveOldScene() {
  if (CurrentSceneType == SceneType::Game) engine::LevelScheduler().StopAll();
  if (SceneClass* old = OldScene.Get()) {
    old->OnSceneHideEnd();
    if (old->DontDestroyAtSceneChange) {
      old->GetEntity().SetActive(false);
    } else {
      // With the entry gone, the next change to this type loads the scene anew instead of reviving
      // a destroyed root.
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
  // Only the record moves back; the earlier scene is not reactivated. This must follow the steps
  // above, which still need the removed scene's type.
  CurrentScene = OldScene;
  CurrentSceneType = OldSceneType;
}

// This scene did not come through LoadSceneAsync, so its map entry and type are recorded here.
void SceneControlManager::SetFirstMapToolSet(SceneClass& mapToolSceneClass) {
  dicAllSceneClass[SceneType::MapTool] = &mapToolSceneClass;
  CurrentScene = &mapToolSceneClass;
  CurrentSceneType = SceneType::MapTool;
}

engine::Routine SceneControlManager::ReloadGameSceneRoutine() {
  DisableEventSystem();
  PopupManager::Instance().CloseAllPopup(false);
  if (UISceneLoading* cover = sceneChangeLoading.Get()) {
    co_await cover->FadeIn(SceneType::Game, SceneChangeEffect::Color, {}, {0, 0, 0, 1});
  }
  while (StillFading(sceneChangeLoading, UISceneLoading::FadeState::FadeIn)) co_await engine::NextFrame{};
  // Runs once the screen is covered, hiding the board's removal. For a level entered from the
  // lobby, the type goes back to Lobby, then LoadSceneAsync sets Game again.
  RemoveCurrentScene();
  OldScene = CurrentScene;
  OldSceneType = CurrentSceneType;
  // No effect is passed because the cover is already up; the fade-out follows separately.
  co_await LoadSceneAsync(SceneType::Game, SceneChangeEffect::None, {0, 0, 0, 1});
  co_await FadeCoverOut();
}

}  // namespace game
