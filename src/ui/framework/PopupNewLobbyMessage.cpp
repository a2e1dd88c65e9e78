/*
 * Switches the player to the other lobby layout: the type and the raised count are updated first,
 * then the lobby reloads and the analytics event goes out. Choosing the current type changes
 * nothing.
 */
#include "ui/framework/PopupNewLobbyMessage.h"

#include "data/player/PlayerDataManager.h"
#include "services/analytics/AppEventManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

void PopupNewLobbyMessage::OnClickReStart(std::string lobby) { SwitchLobby(lobby, EVENT_PLACE, false); }

bool PopupNewLobbyMessage::SwitchLobby(const std::string& lobby, const std::string& place, bool dropCollected) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (lobby == player.adtest_type) return false;
  // The two callers differ in order only where nothing reads the values in between.
  player.SetSwichUICnt();
  // Set before SaveNewLobby, so the new type is already in place when it saves.
  player.adtest_type = lobby;
  player.SaveNewLobby();
  if (dropCollected) player._getCollectCnt = 0;
  SceneControlManager::Instance().ChageLoadScene(SceneType::Lobby, SceneChangeEffect::Color, {0, 0, 0, 0});
  AppEventManager::Instance().SendAppEventUIAB(player.GetSwichUICnt(), place, lobby);
  return true;
}

}  // namespace game
