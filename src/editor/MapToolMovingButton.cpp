/*
 * Builds a faint button over a board cell, plus a hidden overlay that shows a moving region as a
 * tinted panel with an arrow. A click is passed to MapToolManager, which gets the button itself.
 * Select stores the region's size and direction, then shows and fits the overlay; Deselect hides
 * it again. The arrows' first sizes are remembered once and serve as the base for each later
 * stretch.
 */
#include "editor/MapToolMovingButton.h"

#include "editor/MapToolManager.h"
#include <string>

#include "editor/MapToolUi.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

namespace game {

namespace {

using Direction = MapToolMainMenuSlotSubMenuMoving::MovingDirection;

constexpr engine::Color BACKDROP{0.2f, 0.7f, 1, 0.35f};
constexpr engine::Vec2 ARROW_SIZE{40, 14};
// Degrees by arrow index; Select uses the direction's numeric value as that same index.
constexpr std::array<float, 4> ARROW_TURN{0, 90, 180, 270};

}  // namespace

MapToolMovingButton& MapToolMovingButton::Create(engine::Entity& parent) {
  using namespace MapToolUi;
  engine::Entity& e = Node("MovingButton", parent, {0, 0}, {CELL_UNITS, CELL_UNITS});
  auto& image = e.AddComponent<engine::UiImage>();
  image.color = {1, 1, 1, 0.15f};
  auto& button = e.AddComponent<engine::Button>();
  auto& self = e.AddComponent<MapToolMovingButton>();
  self.button = &button;
  // The listener keeps this pointer; button and component sit on the same entity.
  MapToolMovingButton* s = &self;
  button.onClick.AddListener([s] { s->OnClickButton(); });
  // The selection overlay hangs from the anchor cell's top-left corner: the region grows right
  // and down from there.
  engine::Entity& group = Node("SelectedGroup", e, {0, 0}, {0, 0});
  engine::RectTransform& groupRect = *group.GetRectTransform();
  groupRect.SetAnchors({0, 1}, {0, 1});
  groupRect.SetAnchoredPosition({0, 0});
  engine::Entity& back = Panel("SelectedBackPanel", group, {0, 0}, {CELL_UNITS, CELL_UNITS}, BACKDROP).GetEntity();
  engine::RectTransform& backRect = *back.GetRectTransform();
  // With the pivot at the top left, a larger size extends right and down only.
  backRect.SetPivot({0, 1});
  backRect.SetAnchoredPosition({0, 0});
  // Lets clicks pass through the tinted panel to what lies beneath.
  back.GetComponent<engine::UiImage>()->raycastTarget = false;
  engine::Entity& arrows = Node("DirectionGroup", group, {0, 0}, {CELL_UNITS, CELL_UNITS});
  arrows.GetRectTransform()->SetPivot({0, 1});
  for (std::size_t i = 0; i < self.ImageDirection.size(); ++i) {
    engine::UiImage& arrow = Panel("Arrow" + std::to_string(i), arrows, {CELL_UNITS / 2, -CELL_UNITS / 2}, ARROW_SIZE,
                                   {1, 0.85f, 0.2f, 1});
    arrow.raycastTarget = false;
    arrow.GetTransform().SetLocalEuler({0, 0, ARROW_TURN[i]});
    self.ImageDirection[i] = &arrow;
  }
  group.SetActive(false);
  self.RectTSelectedGroup = &group;
  self.SelectedBackPanel = &back;
  self.RectTDirectionGroup = &arrows;
  return self;
}

void MapToolMovingButton::OnStart() { RememberArrowSizes(); }

// Runs once, from OnStart or the first Select, whichever comes first. It must precede any
// stretching, or a stretched width would become the base.
void MapToolMovingButton::RememberArrowSizes() {
  if (remembered_) return;
  remembered_ = true;
  for (std::size_t i = 0; i < ImageDirection.size(); ++i) {
    if (const engine::UiImage* arrow = ImageDirection[i].Get()) {
      orgDirectionSizeDelta[i] = arrow->GetEntity().GetRectTransform()->SizeDelta();
    }
  }
}

void MapToolMovingButton::Select(Direction movingDirection_, std::int32_t sizeWidth, std::int32_t sizeHeight,
                                 std::int32_t moveCount) {
  RememberArrowSizes();
  isSelected_ = true;
  movingDirection = movingDirection_;
  if (engine::Entity* group = RectTSelectedGroup.Get()) group->SetActive(true);
  SizeWidth = sizeWidth;
  SizeHeight = sizeHeight;
  if (engine::Entity* back = SelectedBackPanel.Get()) {
    back->GetRectTransform()->SetSizeDelta(
        {CELL_UNITS * static_cast<float>(sizeWidth), CELL_UNITS * static_cast<float>(sizeHeight)});
  }
  engine::Entity* arrows = RectTDirectionGroup.Get();
  // Clears the shift of an earlier Down or Right selection, since the other directions set none.
  if (arrows != nullptr) arrows->GetTransform().SetLocalPosition({0, 0, 0});
  const int shown = static_cast<int>(movingDirection_);
  for (std::size_t i = 0; i < ImageDirection.size(); ++i) {
    engine::UiImage* arrow = ImageDirection[i].Get();
    if (arrow == nullptr) continue;
    const bool active = static_cast<int>(i) == shown;
    arrow->GetEntity().SetActive(active);
    if (active) {
      const engine::Vec2 org = orgDirectionSizeDelta[i];
      // Always computed from the remembered size: with cells of 100 units, a move of 3 gives 40 +
      // 200 = 240, and a move of 1 leaves 40.
      arrow->GetEntity().GetRectTransform()->SetSizeDelta(
          {org.x + CELL_UNITS * static_cast<float>(moveCount - 1), org.y});
    }
  }
  if (arrows == nullptr) return;
  // Moves the arrow to the region's far edge: a height of 3 shifts it two cells down, a width of 2
  // one cell right.
  if (movingDirection_ == Direction::Down) {
    arrows->GetTransform().SetLocalPosition({0, -(CELL_UNITS * static_cast<float>(sizeHeight) - CELL_UNITS), 0});
  } else if (movingDirection_ == Direction::Right) {
    arrows->GetTransform().SetLocalPosition({CELL_UNITS * static_cast<float>(sizeWidth) - CELL_UNITS, 0, 0});
  }
}

// Touches only the flag and the overlay; EditSlotMenu removes the board's entry itself.
void MapToolMovingButton::Deselect() {
  isSelected_ = false;
  if (engine::Entity* group = RectTSelectedGroup.Get()) group->SetActive(false);
}

void MapToolMovingButton::OnClickButton() { MapToolManager::Instance().OnSelectMovingSlot(*this); }

}  // namespace game
