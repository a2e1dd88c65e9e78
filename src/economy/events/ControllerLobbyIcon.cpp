/*
 * Builds the lobby's event icons from prefabs named by the server settings and keeps them up to
 * date. The constructor adds an icon for each suitable event, Tick then shows, updates or hides it
 * from the player's event state, and a tap opens the matching popup. Events are chosen by
 * IsEventOn, so that flag must be set before the controller is made. Destroy ends the icons' life.
 */
#include "economy/events/ControllerLobbyIcon.h"

#include <memory>

#include "data/content/ResourcesManager.h"
#include "data/player/PlayerDataManager.h"
#include "economy/events/AbstractUIIcon.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/events/PopupDataHalloweenSlot.h"
#include "engine/ui/Button.h"
#include "ui/framework/PopupManager.h"

namespace game {
namespace {

using Key = EventConstants::eEventKey;

CommonUserLocalData* Registry() {
  return dynamic_cast<CommonUserLocalData*>(PlayerDataManager::Instance().commonUserLocalData.get());
}

}  // namespace

ControllerLobbyIcon::ControllerLobbyIcon(engine::RectTransform* parent) : _targetRect(parent) { Add(); }

engine::RectTransform* ControllerLobbyIcon::Parent() const { return _targetRect.Get(); }

void ControllerLobbyIcon::Add() {
  CommonUserLocalData* registry = Registry();
  if (registry == nullptr) return;
  for (Key key : {Key::EVENTPARTYTIME, Key::HALLOWEEN, Key::SAINTPATRICK}) {
    const AbstractServerData* server = CommonServerDataTable::Instance().GetDataKey(key);
    const AbstractUserEventLocalData* local = registry->GetDataKey(key);
    if (server == nullptr || local == nullptr || !local->IsEventOn) continue;
    // Party time shows on the level popups, never in the lobby strip.
    if (key == Key::EVENTPARTYTIME || !server->IsExistIcon()) continue;
    Add(key);
  }
}

void ControllerLobbyIcon::Add(Key key) {
  // Players in test group "a" get no icons; HasItem keeps a repeated call from adding a second
  // icon for the same event.
  if (PlayerDataManager::Instance().adtest_type == "a" || HasItem(key)) return;
  AbstractServerData* server = CommonServerDataTable::Instance().GetDataKey(key);
  CommonUserLocalData* registry = Registry();
  AbstractUserEventLocalData* local = registry ? registry->GetDataKey(key) : nullptr;
  if (server == nullptr || local == nullptr) return;
  PrefabResource* prefab = ResourcesManager::Instance().CreatePrefabResource(server->IconName(), server->Path());
  engine::Entity* made = prefab ? prefab->Instantiate(_targetRect.Get()) : nullptr;
  if (made == nullptr) return;
  AbstractUIIcon* icon = made->GetComponentInChildren<AbstractUIIcon>(true);
  if (icon == nullptr) {
    // Without an icon component the object could not be tracked in _dictIcon, so it would stay
    // under the lobby rect after Destroy.
    engine::Object::Destroy(made);
    return;
  }
  made->GetTransform().SetLocalScale({1, 1, 1});
  const Key iconKey = icon->KEY();
  if (auto* button = made->GetComponentInChildren<engine::Button>(true)) {
    // The listener captures only the key by value, so it holds no pointer to this controller or
    // the icon.
    button->onClick.AddListener([iconKey] { SwitchButtonHandler(iconKey); });
  }
  // The icon stays hidden until the first Tick decides whether it shows.
  icon->DeActive();
  icon->SetTimeEvent(!server->IsUnLimit());
  icon->Init();
  // The server and user pointers are borrowed from the two registries, which must outlive the
  // item.
  _dictIcon.push_back({engine::Ref<AbstractUIIcon>(icon), server, local});
}

bool ControllerLobbyIcon::HasItem(Key key) const {
  for (const LobbyIconItem& item : _dictIcon) {
    if (item.serverData != nullptr && item.serverData->KEY() == key) return true;
  }
  return false;
}

void ControllerLobbyIcon::Tick() {
  for (const LobbyIconItem& item : _dictIcon) {
    AbstractUIIcon* icon = item.icon.Get();
    if (icon == nullptr || item.userData == nullptr) continue;
    if (icon->IsTimeEvent() && item.userData->IsEventOn) {
      // The base class's text overload does nothing, so a timed icon's own class has to show the
      // object as well as the text.
      icon->Active(item.userData->GetRemainTimeToString());
    } else if (!icon->IsTimeEvent()) {
      // An icon without a time limit is shown whatever IsEventOn says.
      icon->Active();
    } else {
      icon->DeActive();
    }
  }
}

void ControllerLobbyIcon::SwitchButtonHandler(Key key) {
  PopupManager& popups = PopupManager::Instance();
  switch (key) {
    case Key::SAINTPATRICK:
      popups.Add(PopupType::PopupSaintPatrick);
      break;
    case Key::HALLOWEEN: {
      auto data = std::make_shared<PopupDataHalloweenSlot>();
      // Tells the popup that it was reached through the icon.
      data->eHalloweenSlotAccessed = AppEventManager::eHalloweenSlotAccessed::ICON;
      popups.Add(PopupType::PopupSlotGame, data);
      break;
    }
    case Key::EVENTPARTYTIME:
      popups.Open(PopupType::PopupEventPartInfo);
      break;
  }
}

// The destructor does not call this, so the owner must do it to remove the icons from the scene.
// The list is empty afterwards, so a second call does nothing and Add can build the icons anew.
void ControllerLobbyIcon::Destroy() {
  for (LobbyIconItem& item : _dictIcon) {
    if (AbstractUIIcon* icon = item.icon.Get()) engine::Object::Destroy(&icon->GetEntity());
    item = {};
  }
  _dictIcon.clear();
}

}  // namespace game
