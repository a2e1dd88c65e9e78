#pragma once

#include <cstdint>

#include "engine/core/Entity.h"

namespace game {

// The slot palette's sub-menu of moving regions: the size, direction and distance of the next one.
class MapToolMainMenuSlotSubMenuMoving : public engine::Component {
 public:
  // Its panel under `parent`, hidden until its tab or item shows it.
  static MapToolMainMenuSlotSubMenuMoving& Create(engine::Entity& parent) {
    engine::Entity& e = engine::Entity::Create("SubMenuMoving", &parent.GetTransform(), true);
    e.SetActive(false);
    return e.AddComponent<MapToolMainMenuSlotSubMenuMoving>();
  }
  enum class MovingDirection : std::int32_t { None = -1, Right = 0, Up = 1, Left = 2, Down = 3 };

  MovingDirection direction = MovingDirection::Right;
  std::int32_t movingCount = 2;
  std::int32_t sizeWidth = 1;
  std::int32_t sizeHeight = 1;
  std::int32_t turnCount = 3;
};

}  // namespace game
