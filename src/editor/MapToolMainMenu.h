#pragma once

#include <cstdint>

#include "engine/core/Entity.h"

namespace game {

// The editor's palette of menus.
class MapToolMainMenu : public engine::Component {
 public:
  enum class MenuType : std::int32_t { Drop = 0, Slot = 1, Direction = 2, Block = 3, Obstacle = 4, Mode = 5, Collect = 6 };
};

}  // namespace game
