#pragma once

#include "ui/framework/PopupCommon.h"

namespace game {

// The popup after a level was given up: retry the level (OK) or go to the lobby (the negative
// button, the close button and the back key). It is opened without callbacks; its buttons ask
// the level controller themselves.
class PopupGameRestart : public PopupCommon {
 public:
  void OnEventOK() override;
  void OnEventNegative() override;
  void OnEventClose() override;
};

}  // namespace game
