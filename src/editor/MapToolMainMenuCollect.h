#pragma once

#include "engine/core/Entity.h"

namespace game {

// The editor's goal tab.
class MapToolMainMenuCollect : public engine::Component {
 public:
  void Reset() {}
};

}  // namespace game
