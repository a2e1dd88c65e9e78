#include "editor/MapToolOptionMenu.h"

#include "board/model/MapData.h"
#include "editor/MapToolManager.h"
#include "editor/MapToolTopMenu.h"

namespace game {

void MapToolOptionMenu::OnStart() {
  MapToolManager& manager = MapToolManager::Instance();
  if (const MapToolTopMenu* top = manager.topMenu.Get()) {
    if (top->DropDownEpisode) manager.CurrentSelectEpisodeIndex = top->DropDownEpisode->Value();
    if (top->DropDownLevel) manager.CurrentSelectLevelIndex = top->DropDownLevel->Value();
  }
  MapData::MaxEpisode = 0;
  manager.WaitLoadData();
}

}  // namespace game
