#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "ui/framework/Popup.h"

namespace game {

// The options popup. So far it has the social login button and the device id with its copy
// control; its sound switches, version line, help page and lobby switch are still to come.
class PopupSetting : public Popup {
 public:
  enum class OptionMenuType { Lobby = 0, Game = 1 };

  static constexpr const char* COPY_FORMAT_PREFIX = "DeviceID : ";
  static constexpr const char* COPIED_TOAST = "Copied to clipboard.";

  engine::Ref<engine::Text> deviceID;
  OptionMenuType type = OptionMenuType::Lobby;

  void SetPopup(OptionMenuType menuType);
  // Logs out (and closes) when logged in; otherwise, with a network, logs in behind the loading
  // overlay, and without one opens the connection-lost popup.
  void OnPressButtonFacebook();
  void OnPressCopyToClipboard();
};

}  // namespace game
