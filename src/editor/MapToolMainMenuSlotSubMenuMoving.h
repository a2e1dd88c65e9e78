#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class Dropdown;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

// The slot palette's sub-menu for moving regions: direction, size and distance of the next
// region; the size lists and sliders are kept in step, and the usable anchor buttons follow.
class MapToolMainMenuSlotSubMenuMoving : public engine::Component {
 public:
  enum class MovingDirection : std::int32_t { None = -1, Right = 0, Up = 1, Left = 2, Down = 3 };
  static constexpr std::int32_t MAX_SIZE = 9;
  static constexpr std::int32_t MAX_MOVING_COUNT = 8;
  static constexpr std::int32_t MAX_TURN_COUNT = 10;

  MovingDirection direction = MovingDirection::Right;
  std::int32_t movingCount = 2;
  std::int32_t sizeWidth = 1;
  std::int32_t sizeHeight = 1;
  std::int32_t turnCount = 3;
  engine::Ref<engine::Dropdown> DropdownSizeWidth;
  engine::Ref<engine::Dropdown> DropdownSizeHeight;
  engine::Ref<engine::Dropdown> DropdownTurnCount;
  engine::Ref<engine::Slider> SliderSizeWidth;
  engine::Ref<engine::Slider> SliderSizeHeight;
  engine::Ref<engine::Slider> SliderMovingCount;
  engine::Ref<engine::Text> TextMovingCount;
  std::array<engine::Ref<engine::Toggle>, 4> ToggleDirection;

  static MapToolMainMenuSlotSubMenuMoving& Create(engine::Entity& parent);

  void Refresh();
  void OnChangedDirection(std::int32_t index);
  void OnChangedDropdownTurnCount(std::int32_t index);
  void OnSliderMovingCount(float value);
  void OnChangedDropdownSizeWidth(std::int32_t index);
  void OnChangedDropdownSizeHeight(std::int32_t index);
  void OnSliderSizeWidth(float value);
  void OnSliderSizeHeight(float value);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool shownOnce_ = false;
};

}  // namespace game
