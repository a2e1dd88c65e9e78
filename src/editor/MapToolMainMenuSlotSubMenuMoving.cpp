/*
 * Builds the moving-region panel and turns its widgets' events into the direction, size, distance
 * and turn count held by the component. A size slider does not store its value itself: it sets the
 * matching list, whose handler stores the size and writes the slider back silently, so both
 * widgets agree without looping. Changes to direction, size or distance end in Refresh, which has
 * the manager show the usable anchor buttons again. The list handlers rely on entry 0 meaning 1,
 * so the lists must keep starting at 1.
 */
#include "editor/MapToolMainMenuSlotSubMenuMoving.h"

#include <cmath>
#include <string>

#include "editor/MapToolManager.h"
#include "editor/MapToolUi.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace game {

namespace {

// Rounds to the nearest whole number, since a plain cast would cut a slider value of 2.99 down to
// 2.
std::int32_t Whole(float value) { return static_cast<std::int32_t>(std::lround(value)); }

// Both ends are included, so entry i reads from + i. Filling from 1 to 9 gives nine entries, with
// index 3 showing "4".
void FillNumbers(engine::Dropdown& list, std::int32_t from, std::int32_t to) {
  list.options.clear();
  for (std::int32_t n = from; n <= to; ++n) list.options.push_back(std::to_string(n));
}

}  // namespace

MapToolMainMenuSlotSubMenuMoving& MapToolMainMenuSlotSubMenuMoving::Create(engine::Entity& parent) {
  using namespace MapToolUi;
  engine::Entity& panel = Panel("SubMenuMoving", parent, {0, 0}, {360, 240}).GetEntity();
  // The panel is switched off before the component exists. Were OnEnable to run before the
  // references below are set, it would use up shownOnce_ and the defaults would never reach the
  // widgets.
  panel.SetActive(false);
  auto& menu = panel.AddComponent<MapToolMainMenuSlotSubMenuMoving>();
  MapToolMainMenuSlotSubMenuMoving* m = &menu;
  auto& group = panel.AddComponent<engine::ToggleGroup>();
  // The order must match the values of MovingDirection, because a toggle's index is cast straight
  // to that enum.
  static constexpr std::array<const char*, 4> NAMES{"Right", "Up", "Left", "Down"};
  for (std::size_t i = 0; i < NAMES.size(); ++i) {
    engine::Toggle& toggle =
        MakeToggle(std::string("ToggleDirection") + NAMES[i], panel, {-130 + 86 * static_cast<float>(i), 90}, {82, 30},
                   NAMES[i]);
    toggle.SetGroup(&group);
    // The first toggle starts on to match the default direction, Right, without raising an event
    // during the build.
    toggle.SetIsOnWithoutNotify(i == 0);
    const auto index = static_cast<std::int32_t>(i);
    // The new state is ignored here because the handler reads it from the toggle itself.
    toggle.onValueChanged.AddListener([m, index](bool) { m->OnChangedDirection(index); });
    menu.ToggleDirection[i] = &toggle;
  }
  auto row = [&](const char* caption, float y) { Label(std::string("Label") + caption, panel, {-130, y}, {90, 28}, caption, 14); };
  row("Width", 45);
  engine::Dropdown& width = MakeDropdown("DropdownSizeWidth", panel, {-45, 45}, {60, 28});
  FillNumbers(width, 1, MAX_SIZE);
  width.onValueChanged.AddListener([m](int i) { m->OnChangedDropdownSizeWidth(i); });
  menu.DropdownSizeWidth = &width;
  // The slider has the same range as the list, so its rounded value minus 1 is a valid list index.
  engine::Slider& widthSlider = MakeSlider("SliderSizeWidth", panel, {75, 45}, {160, 16}, 1, MAX_SIZE);
  widthSlider.onValueChanged.AddListener([m](float v) { m->OnSliderSizeWidth(v); });
  menu.SliderSizeWidth = &widthSlider;
  row("Height", 5);
  engine::Dropdown& height = MakeDropdown("DropdownSizeHeight", panel, {-45, 5}, {60, 28});
  FillNumbers(height, 1, MAX_SIZE);
  height.onValueChanged.AddListener([m](int i) { m->OnChangedDropdownSizeHeight(i); });
  menu.DropdownSizeHeight = &height;
  engine::Slider& heightSlider = MakeSlider("SliderSizeHeight", panel, {75, 5}, {160, 16}, 1, MAX_SIZE);
  heightSlider.onValueChanged.AddListener([m](float v) { m->OnSliderSizeHeight(v); });
  menu.SliderSizeHeight = &heightSlider;
  row("Distance", -35);
  menu.TextMovingCount = &Label("TextMovingCount", panel, {-45, -35}, {60, 28}, "", 16);
  engine::Slider& count = MakeSlider("SliderMovingCount", panel, {75, -35}, {160, 16}, 1, MAX_MOVING_COUNT);
  count.onValueChanged.AddListener([m](float v) { m->OnSliderMovingCount(v); });
  menu.SliderMovingCount = &count;
  row("Turns", -75);
  engine::Dropdown& turns = MakeDropdown("DropdownTurnCount", panel, {-45, -75}, {60, 28});
  FillNumbers(turns, 1, MAX_TURN_COUNT);
  turns.onValueChanged.AddListener([m](int i) { m->OnChangedDropdownTurnCount(i); });
  menu.DropdownTurnCount = &turns;
  return menu;
}

void MapToolMainMenuSlotSubMenuMoving::OnEnable() {
  // Only the first showing copies the field defaults into the widgets; later showings keep what
  // the user chose. List indices are one below the value, so a turnCount of 3 selects index 2.
  if (!shownOnce_) {
    shownOnce_ = true;
    if (engine::Text* text = TextMovingCount.Get()) text->text = std::to_string(movingCount);
    if (engine::Slider* s = SliderMovingCount.Get()) s->SetValueWithoutNotify(static_cast<float>(movingCount));
    if (engine::Dropdown* d = DropdownTurnCount.Get()) d->SetValueWithoutNotify(turnCount - 1);
    if (engine::Dropdown* d = DropdownSizeWidth.Get()) d->SetValueWithoutNotify(sizeWidth - 1);
    if (engine::Dropdown* d = DropdownSizeHeight.Get()) d->SetValueWithoutNotify(sizeHeight - 1);
    if (engine::Slider* s = SliderSizeWidth.Get()) s->SetValueWithoutNotify(static_cast<float>(sizeWidth));
    if (engine::Slider* s = SliderSizeHeight.Get()) s->SetValueWithoutNotify(static_cast<float>(sizeHeight));
  }
  // Needed on each showing, because OnDisable hides the anchor buttons.
  Refresh();
}

void MapToolMainMenuSlotSubMenuMoving::OnDisable() {
  // Looks the manager up and accepts finding none, so disabling the panel does not depend on the
  // manager still being there.
  if (MapToolManager* manager = engine::FindFirst<MapToolManager>()) manager->HideMovingButton();
}

void MapToolMainMenuSlotSubMenuMoving::Refresh() { MapToolManager::Instance().ShowEnableMovingButton(); }

void MapToolMainMenuSlotSubMenuMoving::OnChangedDirection(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(ToggleDirection.size())) return;
  const engine::Toggle* toggle = ToggleDirection[static_cast<std::size_t>(index)].Get();
  // Only a toggle that is on sets the direction, so the one being switched off in the same change
  // cannot overwrite the new choice.
  if (toggle != nullptr && toggle->IsOn()) direction = static_cast<MovingDirection>(index);
  Refresh();
}

// The turn count is stored without a Refresh, unlike the direction, size and distance.
void MapToolMainMenuSlotSubMenuMoving::OnChangedDropdownTurnCount(std::int32_t index) { turnCount = index + 1; }

void MapToolMainMenuSlotSubMenuMoving::OnSliderMovingCount(float value) {
  movingCount = Whole(value);
  if (engine::Text* text = TextMovingCount.Get()) text->text = std::to_string(movingCount);
  Refresh();
}

void MapToolMainMenuSlotSubMenuMoving::OnChangedDropdownSizeWidth(std::int32_t index) {
  sizeWidth = index + 1;
  // The silent setter keeps the slider from calling back into the list that has just changed.
  if (engine::Slider* s = SliderSizeWidth.Get()) s->SetValueWithoutNotify(static_cast<float>(sizeWidth));
  Refresh();
}

void MapToolMainMenuSlotSubMenuMoving::OnChangedDropdownSizeHeight(std::int32_t index) {
  sizeHeight = index + 1;
  if (engine::Slider* s = SliderSizeHeight.Get()) s->SetValueWithoutNotify(static_cast<float>(sizeHeight));
  Refresh();
}

void MapToolMainMenuSlotSubMenuMoving::OnSliderSizeWidth(float value) {
  if (engine::Dropdown* d = DropdownSizeWidth.Get()) {
    // Goes through the list so that its change event stores the size. A slider at 4.2 rounds to 4
    // and selects index 3, from which the handler gets sizeWidth 4. Without a list the handler is
    // called directly.
    d->SetValue(Whole(value) - 1);
  } else {
    OnChangedDropdownSizeWidth(Whole(value) - 1);
  }
}

void MapToolMainMenuSlotSubMenuMoving::OnSliderSizeHeight(float value) {
  if (engine::Dropdown* d = DropdownSizeHeight.Get()) {
    // Takes the same route as the width: the list's handler stores the height and silently puts
    // the slider on the whole number.
    d->SetValue(Whole(value) - 1);
  } else {
    OnChangedDropdownSizeHeight(Whole(value) - 1);
  }
}

}  // namespace game
