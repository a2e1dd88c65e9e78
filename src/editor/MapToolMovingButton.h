#pragma once

#include <array>
#include <cstdint>

#include "editor/MapToolMainMenuSlotSubMenuMoving.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class UiImage;
}  // namespace engine

namespace game {

// An anchor button of the moving-region overlay: selected, it shows the region's backdrop and
// the arrow of its direction stretched over the distance.
class MapToolMovingButton : public engine::Component {
 public:
  // One board cell in the overlay's units.
  static constexpr float CELL_UNITS = 50;

  std::array<engine::Ref<engine::UiImage>, 4> ImageDirection;
  MapToolMainMenuSlotSubMenuMoving::MovingDirection movingDirection =
      MapToolMainMenuSlotSubMenuMoving::MovingDirection::None;
  std::array<engine::Vec2, 4> orgDirectionSizeDelta{};
  std::int32_t posX = 0;
  std::int32_t posY = 0;
  engine::Ref<engine::Entity> RectTSelectedGroup;
  engine::Ref<engine::Entity> SelectedBackPanel;
  engine::Ref<engine::Entity> RectTDirectionGroup;
  engine::Ref<engine::Button> button;
  std::int32_t SizeWidth = 1;
  std::int32_t SizeHeight = 1;

  // A button with its overlay, arrows and click under `parent`.
  static MapToolMovingButton& Create(engine::Entity& parent);

  bool IsSelected() const { return isSelected_; }
  void Select(MapToolMainMenuSlotSubMenuMoving::MovingDirection movingDirection, std::int32_t sizeWidth,
              std::int32_t sizeHeight, std::int32_t moveCount);
  void Deselect();
  void OnClickButton();

 protected:
  void OnStart() override;

 private:
  void RememberArrowSizes();
  bool isSelected_ = false;
  bool remembered_ = false;
};

}  // namespace game
