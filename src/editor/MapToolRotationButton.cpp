/*
 * Builds one clickable anchor of the rotation overlay and switches its highlighted square on and
 * off. A click changes nothing here: it passes the button to MapToolManager. Select and Deselect
 * then carry the visible state, and both tolerate a missing highlight group.
 */
#include "editor/MapToolRotationButton.h"

#include "editor/MapToolManager.h"
#include "editor/MapToolUi.h"
#include "engine/art/ArtCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

namespace game {

MapToolRotationButton& MapToolRotationButton::Create(engine::Entity& parent, ButtonPositionType type) {
  using namespace MapToolUi;
  engine::Entity& e = Node(type == ButtonPositionType::Grid ? "RotationGridButton" : "RotationCellButton", parent,
                           {0, 0}, {CELL_UNITS * 0.6f, CELL_UNITS * 0.6f});
  auto& image = e.AddComponent<engine::UiImage>();
  image.color = {1, 1, 1, 0.2f};
  auto& button = e.AddComponent<engine::Button>();
  auto& self = e.AddComponent<MapToolRotationButton>();
  self.positionType = type;
  self.button = &button;
  MapToolRotationButton* s = &self;
  button.onClick.AddListener([s] { s->OnClickButton(); });
  engine::UiImage& overlay = Panel("SelectedGroup", e, {0, 0}, {CELL_UNITS, CELL_UNITS}, {1, 0.6f, 0.2f, 0.35f});
  // The highlight can grow far past its own anchor, so neither it nor its picture takes pointer
  // hits; otherwise it could swallow clicks meant for the anchors it covers.
  overlay.raycastTarget = false;
  engine::UiImage& sense = Picture("ImageRotation", overlay.GetEntity(), {0, 0}, {CELL_UNITS * 0.8f, CELL_UNITS * 0.8f}, "");
  sense.raycastTarget = false;
  overlay.GetEntity().SetActive(false);
  self.RectTSelectedGroup = &overlay.GetEntity();
  self.ImageRotation = &sense;
  self.SpriteRotation = {engine::ArtCatalog::Get().Sprite("MapTool_RotationClockwise"),
                         engine::ArtCatalog::Get().Sprite("MapTool_RotationCounterClockwise")};
  return self;
}

void MapToolRotationButton::Select(std::int32_t size, bool isRotationClockwise) {
  isSelected_ = true;
  engine::Entity* group = RectTSelectedGroup.Get();
  if (group != nullptr) group->SetActive(true);
  if (engine::UiImage* image = ImageRotation.Get()) image->sprite = SpriteRotation[isRotationClockwise ? 0 : 1];
  SizeWidth = size;
  SizeHeight = size;
  if (group != nullptr) {
    // The square's side is the region size in cells times CELL_UNITS, so size 3 gives 150 by 150.
    // The rotation picture's own size is not changed here.
    group->GetRectTransform()->SetSizeDelta({CELL_UNITS * static_cast<float>(size), CELL_UNITS * static_cast<float>(size)});
  }
}

// Only the flag and the visibility change; the last size and sprite stay until the next Select
// overwrites them.
void MapToolRotationButton::Deselect() {
  isSelected_ = false;
  if (engine::Entity* group = RectTSelectedGroup.Get()) group->SetActive(false);
}

void MapToolRotationButton::OnClickButton() { MapToolManager::Instance().OnSelectRotationSlot(*this); }

}  // namespace game
