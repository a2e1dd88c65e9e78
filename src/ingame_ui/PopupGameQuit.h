#pragma once

#include <string_view>

#include "ui/framework/PopupCommon.h"

namespace game {

// The quit popup of a level: quit to the lobby (OK, the opener's action), retry the level (the
// negative button), or go on playing (close).
class PopupGameQuit : public PopupCommon {
 public:
  // The text table's key of the question the popup asks.
  static constexpr std::string_view MESSAGE_KEY = "POPUP_GAME_QUIT_DESC";

  // Opens with its question in the player's language.
  void Open(PopupType popupType, Callback actionEvent, Callback actionNegativeEvent, Callback actionCloseEvent,
            bool holdOK, bool holdNegative) override;
  void OnEventNegative() override;
};

}  // namespace game
