#include "editor/MapToolTopMenu.h"

#include <memory>
#include <string>

#include "board/model/MapData.h"
#include "editor/MapToolManager.h"

namespace game {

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
