#pragma once

#include <cstdint>

#include "editor/MapToolMainMenuSlotSubMenuMoving.h"
#include "engine/core/Entity.h"

namespace game {

// A button over one board cell that anchors a moving region there.
class MapToolMovingButton : public engine::Component {
 public:
  std::int32_t posX = 0;
  std::int32_t posY = 0;
  bool IsSelected = false;
  std::int32_t SizeWidth = 0;
  std::int32_t SizeHeight = 0;
  MapToolMainMenuSlotSubMenuMoving::MovingDirection movingDirection = MapToolMainMenuSlotSubMenuMoving::MovingDirection::None;

  void Select(MapToolMainMenuSlotSubMenuMoving::MovingDirection direction, std::int32_t sizeWidth,
              std::int32_t sizeHeight, std::int32_t moveCount) {
    (void)moveCount;
    IsSelected = true;
    movingDirection = direction;
    SizeWidth = sizeWidth;
    SizeHeight = sizeHeight;
  }
  void Deselect() { IsSelected = false; }
};

}  // namespace game
