/*
 * Builds the rotating-region panel and keeps the side of the square and the sense of turning
 * chosen there. The size slider works through the list, whose handler clamps and stores the size,
 * moves the slider silently and refreshes the manager's rotation buttons. List indices are offset
 * by MIN_SIZE, so entry 0 means a side of 2. Disabling the panel hides the buttons, and enabling
 * it shows them again.
 */
#include "editor/MapToolMainMenuSlotSubMenuRotation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/MapToolManager.h"
#include "editor/MapToolUi.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace game {

MapToolMainMenuSlotSubMenuRotation& MapToolMainMenuSlotSubMenuRotation::Create(engine::Entity& parent) {
  using namespace MapToolUi;
  engine::Entity& panel = Panel("SubMenuRotation", parent, {0, 0}, {360, 160}).GetEntity();
  panel.SetActive(false);
  auto& menu = panel.AddComponent<MapToolMainMenuSlotSubMenuRotation>();
  MapToolMainMenuSlotSubMenuRotation* m = &menu;
  engine::Toggle& clockwise = MakeToggle("ToggleClockwise", panel, {-80, 50}, {160, 30}, "Clockwise");
  // Matches the default of isClockwise and raises no event.
  clockwise.SetIsOnWithoutNotify(true);
  clockwise.onValueChanged.AddListener([m](bool on) { m->OnChangedDirection(on); });
  menu.ToggleClockwise = &clockwise;
  Label("LabelSize", panel, {-130, 0}, {90, 28}, "Size", 14);
  engine::Dropdown& list = MakeDropdown("DropdownSizeWidth", panel, {-45, 0}, {60, 28});
  for (std::int32_t n = MIN_SIZE; n <= MAX_SIZE; ++n) list.options.push_back(std::to_string(n));
  list.onValueChanged.AddListener([m](int i) { m->OnChangedDropdownSizeWidth(i); });
  menu.DropdownSizeWidth = &list;
  engine::Slider& slider = MakeSlider("SliderSizeWidth", panel, {75, 0}, {160, 16}, MIN_SIZE, MAX_SIZE);
  slider.onValueChanged.AddListener([m](float v) { m->OnSliderSizeWidth(v); });
  menu.SliderSizeWidth = &slider;
  return menu;
}

void MapToolMainMenuSlotSubMenuRotation::OnEnable() {
  // The starting size is set once, with list index 0 and slider value MIN_SIZE both standing for
  // it; later showings keep the user's choice.
  if (!shownOnce_) {
    shownOnce_ = true;
    size = MIN_SIZE;
    if (engine::Dropdown* d = DropdownSizeWidth.Get()) d->SetValueWithoutNotify(0);
    if (engine::Slider* s = SliderSizeWidth.Get()) s->SetValueWithoutNotify(static_cast<float>(MIN_SIZE));
  }
  Refresh();
}

void MapToolMainMenuSlotSubMenuRotation::OnDisable() {
  // A missing manager is accepted here, whereas Refresh reaches it through Instance().
  if (MapToolManager* manager = engine::FindFirst<MapToolManager>()) manager->HideRotationButton();
}

void MapToolMainMenuSlotSubMenuRotation::Refresh() { MapToolManager::Instance().ShowEnableRotationButton(); }

// Only the sense of turning changes, so the buttons are not refreshed.
void MapToolMainMenuSlotSubMenuRotation::OnChangedDirection(bool changed) { isClockwise = changed; }

void MapToolMainMenuSlotSubMenuRotation::OnChangedDropdownSizeWidth(std::int32_t index) {
  // A square of one cell does not turn anything: the size is never below 2.
  size = std::clamp(index + MIN_SIZE, MIN_SIZE, MAX_SIZE);
  // Writes the clamped size back silently, so the slider settles on a whole number without
  // starting another round of events.
  if (engine::Slider* s = SliderSizeWidth.Get()) s->SetValueWithoutNotify(static_cast<float>(size));
  Refresh();
}

void MapToolMainMenuSlotSubMenuRotation::OnSliderSizeWidth(float value) {
  const std::int32_t index = static_cast<std::int32_t>(std::lround(value)) - MIN_SIZE;
  if (engine::Dropdown* d = DropdownSizeWidth.Get()) {
    // Index 0 is the lowest entry, so anything below it is raised to 0. A slider at 5 gives index
    // 3, which the handler turns back into size 5.
    d->SetValue(std::max(index, 0));
  } else {
    OnChangedDropdownSizeWidth(index);
  }
}

}  // namespace game
