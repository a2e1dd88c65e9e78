#pragma once

#include <cstdint>

#include "engine/core/Entity.h"

namespace game {

// A button over a cell centre or a grid corner that centres a rotating region there.
class MapToolRotationButton : public engine::Component {
 public:
  enum class ButtonPositionType : std::int32_t { Cell = 0, Grid = 1 };

  ButtonPositionType positionType = ButtonPositionType::Cell;
  std::int32_t posX = 0;
  std::int32_t posY = 0;
  bool IsSelected = false;
  std::int32_t SizeWidth = 0;
  std::int32_t SizeHeight = 0;

  void Select(std::int32_t size, bool isRotationClockwise) {
    (void)isRotationClockwise;
    IsSelected = true;
    SizeWidth = size;
    SizeHeight = size;
  }
  void Deselect() { IsSelected = false; }
};

}  // namespace game
