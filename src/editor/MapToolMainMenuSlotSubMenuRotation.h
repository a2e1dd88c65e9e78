#pragma once

#include <cstdint>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class Dropdown;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

// The slot palette's sub-menu for rotating regions: a square of at least 2 cells a side and its
// sense of turning.
class MapToolMainMenuSlotSubMenuRotation : public engine::Component {
 public:
  static constexpr std::int32_t MIN_SIZE = 2;
  static constexpr std::int32_t MAX_SIZE = 9;

  bool isClockwise = true;
  std::int32_t size = MIN_SIZE;
  engine::Ref<engine::Dropdown> DropdownSizeWidth;
  engine::Ref<engine::Dropdown> DropdownSizeHeight;
  engine::Ref<engine::Slider> SliderSizeWidth;
  engine::Ref<engine::Slider> SliderSizeHeight;
  engine::Ref<engine::Toggle> ToggleClockwise;

  static MapToolMainMenuSlotSubMenuRotation& Create(engine::Entity& parent);

  void Refresh();
  void OnChangedDirection(bool changed);
  void OnChangedDropdownSizeWidth(std::int32_t index);
  void OnSliderSizeWidth(float value);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool shownOnce_ = false;
};

}  // namespace game
