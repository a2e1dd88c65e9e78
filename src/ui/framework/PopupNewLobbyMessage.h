#pragma once

#include <string>

#include "ui/framework/Popup.h"

namespace game {

// Offers the two lobby layouts; choosing the other one switches the player's A/B type and
// reloads the lobby in it.
class PopupNewLobbyMessage : public Popup {
 public:
  static constexpr const char* EVENT_PLACE = "UI_Switching_Popup";

  // "a" or "b".
  void OnClickReStart(std::string lobby);

  // The switch the settings popup shares: the type saved, the count raised, the lobby reloaded,
  // the event sent with `place`. Nothing when `lobby` is the player's type already; true when it
  // switched.
  static bool SwitchLobby(const std::string& lobby, const std::string& place, bool dropCollected);
};

}  // namespace game
