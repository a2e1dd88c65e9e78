#pragma once

#include "ui/framework/PopupCommon.h"

namespace game {

// The quit popup of a level: quit to the lobby (OK, the opener's action), retry the level (the
// negative button), or go on playing (close).
class PopupGameQuit : public PopupCommon {
 public:
  void OnEventNegative() override;
};

}  // namespace game
