/*
 * Decides which event popups are due and queues them with the popup manager. It asks the server
 * settings whether an event is running, not the player's IsEventOn, so it does not depend on that
 * flag being refreshed first. Without a player registry nothing is queued.
 */
#include "economy/events/ControllerLobbyAlertPoup.h"

#include "data/player/PlayerDataManager.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "ui/framework/PopupManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {
namespace {

using Key = EventConstants::eEventKey;

CommonUserLocalData* Registry() {
  return dynamic_cast<CommonUserLocalData*>(PlayerDataManager::Instance().commonUserLocalData.get());
}

// Nothing is marked as shown here, so each call made while the popup is due adds it again.
void CheckSlotPopup(Key key, PopupType type) {
  CommonUserLocalData* registry = Registry();
  const AbstractServerData* server = CommonServerDataTable::Instance().GetDataKey(key);
  const auto* local = registry ? dynamic_cast<const UserLocalSlotEventTime*>(registry->GetDataKey(key)) : nullptr;
  if (server == nullptr || local == nullptr || !server->IsEventTime()) return;
  // The lobby goes by the unused spin, other scenes by the level number alone: with an interval of
  // 10, level 20 queues the popup and level 21 does not.
  const bool due = SceneControlManager::Instance().CurrentSceneType == SceneType::Lobby
                       ? local->IsFreeSpin
                       : PlayerDataManager::Instance().CurrentLevelNo % ServerDataSlotEvent::interalLevel == 0;
  if (due) PopupManager::Instance().Add(type);
}

}  // namespace

void ControllerLobbyAlertPoup::CheckPartyTimeAlertPoup() {
  CommonUserLocalData* registry = Registry();
  const AbstractServerData* server = CommonServerDataTable::Instance().GetDataKey(Key::EVENTPARTYTIME);
  auto* local = registry ? registry->GetData<UserLocalPartyTime>() : nullptr;
  if (server == nullptr || local == nullptr || !local->IsViewAlert || !server->IsEventTime()) return;
  // Clears IsViewAlert and saves the time, so neither the next refresh nor a restart within 24
  // hours queues the info again.
  local->SetViewAlertTime(engine::DateTime::UtcNow());
  PopupManager::Instance().Add(PopupType::PopupEventPartInfo);
}

void ControllerLobbyAlertPoup::CheckHalloweenPopup() { CheckSlotPopup(Key::HALLOWEEN, PopupType::PopupSlotGame); }

void ControllerLobbyAlertPoup::CheckSaintPopup() { CheckSlotPopup(Key::SAINTPATRICK, PopupType::PopupSaintPatrick); }

}  // namespace game
