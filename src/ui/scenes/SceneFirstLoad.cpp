/*
 * Sets up input and frame rate when the first root is made, then on start loads the configuration
 * and hands over to the start-up loader. MoveToLobby is static and picks the next scene from what
 * the loader has registered.
 */
#include "ui/scenes/SceneFirstLoad.h"

#include "data/player/PlayerDataManager.h"
#include "data/server/GameDataLoadManager.h"
#include "data/server/GlobalSetting.h"
#include "engine/platform/PlatformProfile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"
#include "services/device/VQCrossPromotion.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"
#include "ui/scenes/SceneGame.h"

namespace game {

void SceneFirstLoad::OnCreate() {
  SceneClass::OnCreate();
  if (engine::PlatformProfile::Current().multiTouch) {
    engine::PlatformProfile profile = engine::PlatformProfile::Current();
    profile.multiTouch = false;
    engine::PlatformProfile::SetCurrent(profile);
  }
  engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
}

void SceneFirstLoad::OnStart() {
  GlobalSetting::LoadConfigData();
  SceneControlManager& scenes = SceneControlManager::Instance();
  // The FirstLoad type makes the first change skip closing popups and fading in.
  scenes.CurrentScene = this;
  scenes.CurrentSceneType = SceneType::FirstLoad;
  VQCrossPromotion::Instance().LoadData();
  UIManager::Instance().HideCoinCurrentMenuLayer();
  GameDataLoadManager& loader = GameDataLoadManager::Instance();
  loader.StartLoadData();
  loader.MoveToLobbyScene();
}

void SceneFirstLoad::MoveToLobby() {
  SceneControlManager& scenes = SceneControlManager::Instance();
  const engine::SceneLoader& loader = engine::SceneLoader::Get();
  // Either lobby is enough here; ChooseLobbyScene picks between them during the change.
  if (loader.IsRegistered(SceneControlManager::SCENE_LOBBY) ||
      loader.IsRegistered(SceneControlManager::SCENE_LOBBY_NEW)) {
    scenes.LoadScene(SceneType::Lobby, SceneChangeEffect::Color);
    return;
  }
  // LoadLevel sets MapData::main before asking for the scene, so the show step finds its level.
  SceneGame::LoadLevel(PlayerDataManager::Instance().CurrentLevelNo);
}

}  // namespace game
