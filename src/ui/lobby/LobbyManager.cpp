/*
 * Stores the running app version once and hands the player's current level number to the level
 * ball's start routine.
 */
#include "ui/lobby/LobbyManager.h"

#include "data/player/PlayerDataManager.h"
#include "data/server/GlobalSetting.h"
#include "ui/framework/SoundSFX.h"
#include "ui/lobby/UIEpisodeItemList.h"

namespace game {

void LobbyManager::OnStart() {
  engine::KeyValueStore& plain = PlayerDataManager::Stores().Plain();
  // Written only while the key is absent, so an app update keeps the earlier value.
  if (!plain.Has(KEY_FIRST_INSTALLED_VERSION)) plain.SetText(KEY_FIRST_INSTALLED_VERSION, GlobalSetting::ConfigData.AppVersion);
}

void LobbyManager::OnPressStartLevel() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  UILevelBallButtonEvent::StartLevel(PlayerDataManager::Instance().CurrentLevelNo);
}

}  // namespace game
