#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class Button;
class UiImage;
}  // namespace engine

namespace game {

// An anchor button of the rotating-region overlay, on a cell centre or a grid corner: selected,
// it shows the square region with the sprite of its sense.
class MapToolRotationButton : public engine::Component {
 public:
  enum class ButtonPositionType : std::int32_t { Cell = 0, Grid = 1 };
  static constexpr float CELL_UNITS = 50;

  engine::Ref<engine::UiImage> ImageRotation;
  ButtonPositionType positionType = ButtonPositionType::Cell;
  std::int32_t posX = 0;
  std::int32_t posY = 0;
  engine::Ref<engine::Entity> RectTSelectedGroup;
  engine::Ref<engine::Button> button;
  std::int32_t SizeWidth = 0;
  std::int32_t SizeHeight = 0;
  // Index 0 clockwise, 1 counter-clockwise.
  std::array<engine::SpriteRef, 2> SpriteRotation{};

  static MapToolRotationButton& Create(engine::Entity& parent, ButtonPositionType type);

  bool IsSelected() const { return isSelected_; }
  void Select(std::int32_t size, bool isRotationClockwise);
  void Deselect();
  void OnClickButton();

 private:
  bool isSelected_ = false;
};

}  // namespace game
