#pragma once

#include "ui/framework/Popup.h"

namespace game {

// The data a game start popup is queued with: the level it starts.
class PopupDataGameStart : public IPopupData {
 public:
  PopupDataGameStart() = default;
  explicit PopupDataGameStart(int level_) : level(level_) {}
  int level = 0;
};

}  // namespace game
