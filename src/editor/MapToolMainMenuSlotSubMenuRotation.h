#pragma once

#include <cstdint>

#include "engine/core/Entity.h"

namespace game {

// The slot palette's sub-menu of rotating regions: the size and turning sense of the next one.
class MapToolMainMenuSlotSubMenuRotation : public engine::Component {
 public:
  bool isClockwise = true;
  std::int32_t size = 3;
};

}  // namespace game
