#pragma once

#include "engine/core/Entity.h"

namespace game {

// The editor's drop tab: the colour weights of the current sub-board.
class MapToolMainMenuDrop : public engine::Component {
 public:
  void Refresh() {}
};

}  // namespace game
