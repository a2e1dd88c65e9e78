#pragma once

#include <cstdint>

#include "engine/core/Entity.h"

namespace game {

// The slot palette's sub-menu of rotating regions: the size and turning sense of the next one.
class MapToolMainMenuSlotSubMenuRotation : public engine::Component {
 public:
  // Its panel under `parent`, hidden until its tab or item shows it.
  static MapToolMainMenuSlotSubMenuRotation& Create(engine::Entity& parent) {
    engine::Entity& e = engine::Entity::Create("SubMenuRotation", &parent.GetTransform(), true);
    e.SetActive(false);
    return e.AddComponent<MapToolMainMenuSlotSubMenuRotation>();
  }
  bool isClockwise = true;
  std::int32_t size = 2;
};

}  // namespace game
