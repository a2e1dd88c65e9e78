#include "editor/MapToolMovingButton.h"

#include "editor/MapToolManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

namespace game {

MapToolMovingButton& MapToolMovingButton::Create(engine::Entity& parent) {
  engine::Entity& e = engine::Entity::Create("MovingButton", &parent.GetTransform(), true);
  engine::RectTransform& rt = *e.GetRectTransform();
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetSizeDelta({CELL_UNITS * 0.3f, CELL_UNITS * 0.3f});
  auto& image = e.AddComponent<engine::UiImage>();
  image.color = {1, 1, 1, 0.35f};
  auto& control = e.AddComponent<engine::Button>();
  control.targetGraphic = &image;
  auto& self = e.AddComponent<MapToolMovingButton>();
  self.button = &control;
  engine::Ref<MapToolMovingButton> ref = &self;
  control.onClick.AddListener([ref] {
    if (MapToolMovingButton* b = ref.Get()) b->OnClickButton();
  });
  return self;
}

void MapToolMovingButton::Select(MapToolMainMenuSlotSubMenuMoving::MovingDirection direction, std::int32_t sizeWidth,
                                 std::int32_t sizeHeight, std::int32_t /*moveCount*/) {
  isSelected_ = true;
  movingDirection = direction;
  SizeWidth = sizeWidth;
  SizeHeight = sizeHeight;
}

void MapToolMovingButton::OnClickButton() { MapToolManager::Instance().OnSelectMovingSlot(*this); }

}  // namespace game
