#pragma once

#include <cstdint>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

// A button over a cell centre or a grid corner that centres a rotating region there.
class MapToolRotationButton : public engine::Component {
 public:
  enum class ButtonPositionType : std::int32_t { Cell = 0, Grid = 1 };
  static constexpr float CELL_UNITS = 50;

  ButtonPositionType positionType = ButtonPositionType::Cell;
  std::int32_t posX = 0;
  std::int32_t posY = 0;
  engine::Ref<engine::Button> button;
  std::int32_t SizeWidth = 0;
  std::int32_t SizeHeight = 0;

  static MapToolRotationButton& Create(engine::Entity& parent, ButtonPositionType type);
  bool IsSelected() const { return isSelected_; }
  void Select(std::int32_t size, bool isRotationClockwise);
  void Deselect() { isSelected_ = false; }
  void OnClickButton();

 private:
  bool isSelected_ = false;
};

}  // namespace game
