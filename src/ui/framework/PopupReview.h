#pragma once

#include "ui/framework/Popup.h"

namespace game {

// Asks the player to rate the game in the store.
class PopupReview : public Popup {
 public:
  static constexpr const char* KEY_GO_STORE = "GoStore";

  // The store button: the lobby never asks again, and the store page opens.
  void OnClickStore();
};

}  // namespace game
