#pragma once

#include <vector>

#include "economy/events/EventConstants.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class AbstractServerData;
class AbstractUIIcon;
class AbstractUserEventLocalData;

// One lobby icon per timed event that was on when the lobby was shown, under the lobby's icon
// rect; Tick keeps each icon's remaining time current and hides it once its event is over.
class ControllerLobbyIcon {
 public:
  struct LobbyIconItem {
    engine::Ref<AbstractUIIcon> icon;
    AbstractServerData* serverData = nullptr;
    AbstractUserEventLocalData* userData = nullptr;
  };

  explicit ControllerLobbyIcon(engine::RectTransform* parent);
  ~ControllerLobbyIcon() = default;
  ControllerLobbyIcon(const ControllerLobbyIcon&) = delete;
  ControllerLobbyIcon& operator=(const ControllerLobbyIcon&) = delete;

  void Add();
  void Add(EventConstants::eEventKey key);
  bool HasItem(EventConstants::eEventKey key) const;
  void Tick();
  // Needs nothing of the controller, so a tap reaching an icon that outlived it is safe.
  static void SwitchButtonHandler(EventConstants::eEventKey key);
  void Destroy();

  engine::RectTransform* Parent() const;
  const std::vector<LobbyIconItem>& Items() const { return _dictIcon; }

 private:
  engine::Ref<engine::RectTransform> _targetRect;
  std::vector<LobbyIconItem> _dictIcon;
};

}  // namespace game
