/*
 * Checks the editor's menus for moving and rotating regions and the buttons that draw such a
 * region on the board. In the menus each size has a dropdown and a slider that must agree,
 * although one counts from 0 and the other holds the size itself. The buttons turn sizes into
 * pixels at 50 per cell when selected. The last test ties the buttons to the manager, which
 * reaches them through its position maps when it hides the overlays.
 */
#include <gtest/gtest.h>

#include "EditorMenuFixture.h"
#include "editor/MapToolMainMenuSlotSubMenuMoving.h"
#include "editor/MapToolMainMenuSlotSubMenuRotation.h"
#include "editor/MapToolMovingButton.h"
#include "editor/MapToolRotationButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"

namespace game {
namespace {

using Direction = MapToolMainMenuSlotSubMenuMoving::MovingDirection;

class MapToolRegionMenuTest : public test_support::EditorFixture {};

TEST_F(MapToolRegionMenuTest, TheMovingSizeListsAndSlidersMoveTogether) {
  auto& moving = MapToolMainMenuSlotSubMenuMoving::Create(*canvas);
  moving.GetEntity().SetActive(true);
  // Lets the menu run a frame after it is switched on, before its widgets are used.
  app.Step();
  moving.SliderSizeWidth->SetValue(4);
  // A dropdown entry is the size less one: slider 4 selects entry 3, and entry 2 below means
  // height 3. The turn count follows the same rule, so entry 4 gives 5.
  EXPECT_EQ(moving.DropdownSizeWidth->Value(), 3);
  EXPECT_EQ(moving.sizeWidth, 4);
  moving.DropdownSizeHeight->SetValue(2);
  EXPECT_EQ(moving.sizeHeight, 3);
  EXPECT_FLOAT_EQ(moving.SliderSizeHeight->Value(), 3);
  moving.SliderMovingCount->SetValue(5);
  EXPECT_EQ(moving.movingCount, 5);
  EXPECT_EQ(moving.TextMovingCount->text, "5");
  // The toggles are indexed by direction, and index 3 is Down.
  moving.ToggleDirection[3]->SetIsOn(true);
  EXPECT_EQ(moving.direction, Direction::Down);
  moving.OnChangedDropdownTurnCount(4);
  EXPECT_EQ(moving.turnCount, 5);
}

TEST_F(MapToolRegionMenuTest, TheRotationSizeStartsAtTwoAndNeverGoesBelow) {
  auto& rotation = MapToolMainMenuSlotSubMenuRotation::Create(*canvas);
  rotation.GetEntity().SetActive(true);
  app.Step();
  EXPECT_EQ(rotation.size, 2);
  EXPECT_TRUE(rotation.isClockwise);
  EXPECT_EQ(rotation.DropdownSizeWidth->Value(), 0);
  rotation.SliderSizeWidth->SetValue(5);
  // Here the entry is the size less two, because the list starts at 2: size 5 is entry 3, and size
  // 2 is entry 0.
  EXPECT_EQ(rotation.DropdownSizeWidth->Value(), 3);
  EXPECT_EQ(rotation.size, 5);
  // Entry -4 would mean size -2, so the result shows the lower limit at work.
  rotation.OnChangedDropdownSizeWidth(-4);
  EXPECT_EQ(rotation.size, 2);
  rotation.SliderSizeWidth->SetValue(1);
  EXPECT_GE(rotation.size, 2);
  rotation.ToggleClockwise->SetIsOn(false);
  EXPECT_FALSE(rotation.isClockwise);
}

// Backdrop sides are 50 per cell, so 2 by 3 gives 100 by 150. The arrow grows by 50 for each step
// after the first: count 4 adds 150. The holder shifts only for Down and Right, by 50 for each
// cell after the first, so height 3 gives -100 and width 3 gives 100.
struct MovingCase {
  Direction direction;
  int width, height, count;
  engine::Vec2 backdrop;
  float arrowGrowth;
  engine::Vec3 holder;
};

TEST_F(MapToolRegionMenuTest, ASelectedMovingButtonDrawsItsRegionAndArrow) {
  const MovingCase cases[] = {
      {Direction::Down, 2, 3, 2, {100, 150}, 50, {0, -100, 0}},
      {Direction::Right, 3, 1, 1, {150, 50}, 0, {100, 0, 0}},
      {Direction::Up, 1, 2, 4, {50, 100}, 150, {0, 0, 0}},
      {Direction::Left, 2, 2, 3, {100, 100}, 100, {0, 0, 0}},
  };
  for (const MovingCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    auto& button = MapToolMovingButton::Create(*canvas);
    app.Step();
    const int d = static_cast<int>(c.direction);
    // The arrow's unselected size, which Select adds to; the growth is measured against it.
    const engine::Vec2 org = button.orgDirectionSizeDelta[static_cast<std::size_t>(d)];
    button.Select(c.direction, c.width, c.height, c.count);
    EXPECT_TRUE(button.IsSelected());
    EXPECT_TRUE(button.RectTSelectedGroup->IsActive());
    EXPECT_EQ(button.SelectedBackPanel->GetRectTransform()->SizeDelta(), c.backdrop);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(button.ImageDirection[static_cast<std::size_t>(i)]->GetEntity().IsActive(), i == d);
    const engine::Vec2 arrow = button.ImageDirection[static_cast<std::size_t>(d)]->GetEntity().GetRectTransform()->SizeDelta();
    // The arrow's length is its x size in all four directions, so even Up and Down leave y alone.
    EXPECT_FLOAT_EQ(arrow.x, org.x + c.arrowGrowth);
    EXPECT_FLOAT_EQ(arrow.y, org.y);
    const engine::Vec3 at = button.RectTDirectionGroup->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(at.x, c.holder.x);
    EXPECT_FLOAT_EQ(at.y, c.holder.y);
    button.Deselect();
    EXPECT_FALSE(button.IsSelected());
    EXPECT_FALSE(button.RectTSelectedGroup->IsActive());
  }
}

TEST_F(MapToolRegionMenuTest, ARotationButtonShowsTheSpriteOfItsSense) {
  auto& button = MapToolRotationButton::Create(*canvas, MapToolRotationButton::ButtonPositionType::Cell);
  button.Select(3, false);
  EXPECT_EQ(button.ImageRotation->sprite, button.SpriteRotation[1]);
  EXPECT_EQ(button.SizeWidth, 3);
  EXPECT_EQ(button.SizeHeight, 3);
  // One size serves both sides, so 3 cells give 150 by 150.
  EXPECT_EQ(button.RectTSelectedGroup->GetRectTransform()->SizeDelta(), (engine::Vec2{150, 150}));
  button.Select(2, true);
  EXPECT_EQ(button.ImageRotation->sprite, button.SpriteRotation[0]);
  // If both entries held the same sprite, the two checks above would pass without showing any
  // difference in sense.
  EXPECT_NE(button.SpriteRotation[0], button.SpriteRotation[1]);
}

TEST_F(MapToolRegionMenuTest, HiddenOverlaysLeaveNoRegionButtonClickable) {
  auto& moving = MapToolMovingButton::Create(*canvas);
  auto& rotation = MapToolRotationButton::Create(*canvas, MapToolRotationButton::ButtonPositionType::Grid);
  // The buttons are entered by hand, one in the cell map and one in the grid map, because the hide
  // calls can reach only buttons the manager holds.
  manager->dicCellMovingButton[BoardPosition(0, 0)] = &moving;
  manager->dicGridRotationButton[BoardPosition(1, 1)] = &rotation;
  manager->HideMovingButton();
  manager->HideRotationButton();
  EXPECT_FALSE(moving.button->Interactable());
  EXPECT_FALSE(rotation.button->Interactable());
}

}  // namespace
}  // namespace game
