#include "editor/MapToolTopMenu.h"

#include <memory>
#include <string>
#include <utility>

#include "board/model/MapData.h"
#include "editor/MapToolManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

namespace {

engine::Entity& Node(std::string name, engine::Entity& parent, engine::Vec2 position, engine::Vec2 size) {
  engine::Entity& e = engine::Entity::Create(std::move(name), &parent.GetTransform(), true);
  engine::RectTransform& rt = *e.GetRectTransform();
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return e;
}

engine::Dropdown& MakeDropdown(std::string name, engine::Entity& parent, engine::Vec2 position, engine::Vec2 size) {
  engine::Entity& e = Node(std::move(name), parent, position, size);
  auto& image = e.AddComponent<engine::UiImage>();
  image.color = {0.95f, 0.95f, 0.97f, 1};
  auto& dropdown = e.AddComponent<engine::Dropdown>();
  dropdown.targetGraphic = &image;
  dropdown.itemHeight = size.y;
  dropdown.itemFontSize = 16;
  engine::Entity& label = Node("Label", e, {0, 0}, size);
  auto& caption = label.AddComponent<engine::Text>();
  caption.fontSize = 16;
  caption.color = {0.1f, 0.1f, 0.12f, 1};
  caption.alignment = engine::TextAnchor::MiddleCenter;
  caption.raycastTarget = false;
  dropdown.captionText = &caption;
  return dropdown;
}

}  // namespace

MapToolTopMenu& MapToolTopMenu::Create(engine::Entity& parent) {
  engine::Entity& bar = Node("TopMenu", parent, {0, 320}, {1280, 80});
  bar.AddComponent<engine::UiImage>().color = {0.22f, 0.24f, 0.30f, 1};
  auto& menu = bar.AddComponent<MapToolTopMenu>();
  engine::Ref<MapToolTopMenu> ref = &menu;
  engine::Dropdown& episode = MakeDropdown("DropDownEpisode", bar, {-540, 18}, {190, 30});
  episode.onValueChanged.AddListener([ref](int i) {
    if (MapToolTopMenu* m = ref.Get()) m->OnSelectDropDownEpisode(i);
  });
  menu.DropDownEpisode = &episode;
  engine::Dropdown& level = MakeDropdown("DropDownLevel", bar, {-485, -20}, {110, 30});
  level.onValueChanged.AddListener([ref](int i) {
    if (MapToolTopMenu* m = ref.Get()) m->OnSelectDropDownLevel(i);
  });
  menu.DropDownLevel = &level;
  return menu;
}

void MapToolTopMenu::ResetEpisodeList(std::int32_t maxSize) {
  if (engine::Dropdown* list = DropDownEpisode.Get()) {
    list->options.clear();
    const std::int32_t perEpisode = MapData::LEVEL_NORMAL_COUNT_PER_EPISODE;
    for (std::int32_t i = 1; i <= maxSize; ++i) {
      list->options.push_back(std::to_string(i) + " (" + std::to_string(perEpisode * (i - 1) + 1) + "~" +
                              std::to_string(perEpisode * i) + ")");
    }
    list->RefreshShownValue();
  }
  ResetLevelList(0, 1);
}

void MapToolTopMenu::ResetLevelList(std::int32_t /*episode*/, std::int32_t startLevel) {
  if (engine::Dropdown* list = DropDownLevel.Get()) {
    list->options.clear();
    for (std::int32_t i = 0; i < MapData::LEVEL_NORMAL_COUNT_PER_EPISODE; ++i) {
      const std::int32_t gid = startLevel + i;
      std::string entry = "LEVEL " + std::to_string(gid);
      const auto it = MapData::dicServerGameData.find(gid);
      if (it != MapData::dicServerGameData.end() && it->second.game_mode == -1) entry += " X";
      list->options.push_back(std::move(entry));
    }
    list->RefreshShownValue();
  }
  if (MapData::main) MapData::main->gid = 0;
  RefreshSaveAndPlayButtonInteractive();
}

void MapToolTopMenu::OnSelectDropDownEpisode(std::int32_t index) {
  ResetLevelList(index, MapData::LEVEL_NORMAL_COUNT_PER_EPISODE * index + 1);
  if (engine::Dropdown* episodes = DropDownEpisode.Get()) episodes->SetValueWithoutNotify(index);
  OnSelectDropDownLevel(0);
  if (engine::Dropdown* levels = DropDownLevel.Get()) levels->SetValueWithoutNotify(0);
}

void MapToolTopMenu::OnSelectDropDownLevel(std::int32_t index) {
  const engine::Dropdown* episodes = DropDownEpisode.Get();
  const std::int32_t episode = episodes != nullptr ? episodes->Value() : 0;
  ChangeLevel(MapData::LEVEL_NORMAL_COUNT_PER_EPISODE * episode + index + 1);
}

void MapToolTopMenu::ChangeLevel(std::int32_t gid) {
  MapData::main = std::make_shared<MapData>(gid);
  MapToolManager::Instance().ChangeLevel();
  Reset();
  RefreshSaveAndPlayButtonInteractive();
}

void MapToolTopMenu::RefreshSaveAndPlayButtonInteractive() {
  const bool usable = MapData::main && MapData::main->target != GoalTarget::NotAssign;
  if (engine::Button* save = ButtonSaveMobile.Get()) save->SetInteractable(usable);
  if (engine::Button* play = ButtonPlay.Get()) play->SetInteractable(usable);
}

}  // namespace game
