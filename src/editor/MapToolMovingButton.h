#pragma once

#include <cstdint>

#include "editor/MapToolMainMenuSlotSubMenuMoving.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

// A button over one board cell that anchors a moving region there.
class MapToolMovingButton : public engine::Component {
 public:
  // One board cell in the overlay's units.
  static constexpr float CELL_UNITS = 50;

  MapToolMainMenuSlotSubMenuMoving::MovingDirection movingDirection =
      MapToolMainMenuSlotSubMenuMoving::MovingDirection::None;
  std::int32_t posX = 0;
  std::int32_t posY = 0;
  engine::Ref<engine::Button> button;
  std::int32_t SizeWidth = 1;
  std::int32_t SizeHeight = 1;

  // A button with its click under `parent`.
  static MapToolMovingButton& Create(engine::Entity& parent);
  bool IsSelected() const { return isSelected_; }
  void Select(MapToolMainMenuSlotSubMenuMoving::MovingDirection direction, std::int32_t sizeWidth,
              std::int32_t sizeHeight, std::int32_t moveCount);
  void Deselect() { isSelected_ = false; }
  void OnClickButton();

 private:
  bool isSelected_ = false;
};

}  // namespace game
