#include "editor/MapToolRotationButton.h"

#include "editor/MapToolManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

namespace game {

MapToolRotationButton& MapToolRotationButton::Create(engine::Entity& parent, ButtonPositionType type) {
  engine::Entity& e = engine::Entity::Create("RotationButton", &parent.GetTransform(), true);
  engine::RectTransform& rt = *e.GetRectTransform();
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetSizeDelta({CELL_UNITS * 0.25f, CELL_UNITS * 0.25f});
  auto& image = e.AddComponent<engine::UiImage>();
  image.color = {1, 0.85f, 0.4f, 0.35f};
  auto& control = e.AddComponent<engine::Button>();
  control.targetGraphic = &image;
  auto& self = e.AddComponent<MapToolRotationButton>();
  self.positionType = type;
  self.button = &control;
  engine::Ref<MapToolRotationButton> ref = &self;
  control.onClick.AddListener([ref] {
    if (MapToolRotationButton* b = ref.Get()) b->OnClickButton();
  });
  return self;
}

void MapToolRotationButton::Select(std::int32_t size, bool /*isRotationClockwise*/) {
  isSelected_ = true;
  SizeWidth = size;
  SizeHeight = size;
}

void MapToolRotationButton::OnClickButton() { MapToolManager::Instance().OnSelectRotationSlot(*this); }

}  // namespace game
