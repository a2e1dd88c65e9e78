#pragma once

#include <cstdint>

#include "engine/core/Entity.h"

namespace game {

// The slot palette's sub-menu of moving regions: the size, direction and distance of the next one.
class MapToolMainMenuSlotSubMenuMoving : public engine::Component {
 public:
  enum class MovingDirection : std::int32_t { None = -1, Right = 0, Up = 1, Left = 2, Down = 3 };

  MovingDirection direction = MovingDirection::None;
  std::int32_t movingCount = 2;
  std::int32_t sizeWidth = 1;
  std::int32_t sizeHeight = 1;
  std::int32_t turnCount = 3;
};

}  // namespace game
