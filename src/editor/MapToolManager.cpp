#include "editor/MapToolManager.h"

#include "board/model/MapData.h"
#include "data/server/NetRequests.h"
#include "editor/MapToolMovingButton.h"
#include "editor/MapToolRotationButton.h"
#include "editor/MapToolTopMenu.h"
#include "engine/art/ArtCatalog.h"
#include "engine/core/Math.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

template <class Row>
std::vector<Row> ReadRows(const std::vector<engine::Json>& rows) {
  std::vector<Row> out;
  for (const engine::Json& j : rows) {
    Row row;
    if (j.is_object()) FromJson(j, row);
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace

void MapToolManager::InitEditor(engine::Entity& board) {
  SlotsInfo.clear();
  for (std::int32_t i = 0; i < BOARD_MAX_ROW * BOARD_MAX_COL; ++i) {
    const std::int32_t x = i % BOARD_MAX_COL;
    const std::int32_t y = i / BOARD_MAX_COL;
    engine::Transform* cell = board.GetTransform().Find(std::to_string(y) + "x" + std::to_string(x));
    SlotsInfo.push_back(std::make_unique<MapToolSlot>(BoardPosition(x, y), cell != nullptr ? cell->GetEntity() : board));
  }
}

void MapToolManager::OnCreate() { MonoSingleton<MapToolManager>::OnCreate(); }

void MapToolManager::OnDestroy() {}

void MapToolManager::OnUpdate() {
  if (tweenMessageTime < 0) return;
  if (engine::Text* text = TextMessageLog.Get()) text->color = tweenMessageColor;
  tweenMessageColor.a = engine::Clamp01(tweenMessageTime / MESSAGE_FADE_SECONDS);
  tweenMessageTime -= engine::Time::Delta();
}

void MapToolManager::WaitLoadData() {
  UIManager::Instance().ShowLoading();
  NetRequestLoadGameData::Request([this, self = engine::Ref<MapToolManager>(this)](const ResPacketLoadGameData* res) {
    if (self.Get() != nullptr) RecvGameData(res);
  });
}

void MapToolManager::RecvGameData(const ResPacketLoadGameData* res) {
  if (res == nullptr) return;
  MapData::ReceiveServerGameData(ReadRows<PacketGameLevelData>(res->game));
  NetRequestLoadMapData::Request([self = engine::Ref<MapToolManager>(this)](const ResPacketLoadMapData* map) {
    if (MapToolManager* m = self.Get()) m->RecvMapData(map);
  });
}

void MapToolManager::RecvMapData(const ResPacketLoadMapData* res) {
  if (res == nullptr) return;
  MapData::ReceiveServerMapData(ReadRows<PacketGameMapData>(res->map));
  if (MapToolTopMenu* top = topMenu.Get()) {
    top->ResetEpisodeList(MapData::MaxEpisode);
    top->OnSelectDropDownEpisode(CurrentSelectEpisodeIndex);
  }
  UIManager::Instance().HideLoading();
}

void MapToolManager::Reset() { SelectedSpriteKey.clear(); }

void MapToolManager::MapDataReset() {
  if (!MapData::main) MapData::main = std::make_shared<MapData>();
  MapData::main->Reset();
  MapData::main->MapToolReset();
  Reset();
}

void MapToolManager::InitTestGamePlay() {}

void MapToolManager::SetMessageLog(std::string text) {
  tweenMessageTime = MESSAGE_FADE_SECONDS;
  if (engine::Text* label = TextMessageLog.Get()) {
    label->text = std::move(text);
    label->color = engine::Color::White();
  }
}

void MapToolManager::OnSelectMainMenuTab(engine::Entity& objPanel) {
  if (objCurrentMainMenuTab.Get() == &objPanel) return;
  if (engine::Entity* current = objCurrentMainMenuTab.Get()) current->SetActive(false);
  objPanel.SetActive(true);
  objCurrentMainMenuTab = &objPanel;
}

void MapToolManager::ToggleShowRescueBearLayer(bool isOn) {
  if (engine::Entity* layer = ObjParentRescueGingerMan.Get()) layer->SetActive(isOn);
}

void MapToolManager::OnSelectItem(MapToolMainMenu::MenuType selectMenu, std::string_view spriteKeyName) {
  SelectedMenuType = selectMenu;
  if (dicSpriteBlockList.find(spriteKeyName) != dicSpriteBlockList.end()) {
    SelectedSpriteKey = std::string(spriteKeyName);
  } else {
    SelectedSpriteKey.clear();
  }
}

void MapToolManager::OnSelectItem(MapToolMainMenu::MenuType selectMenu, engine::Entity& selectObject) {
  OnSelectItem(selectMenu, std::string_view(selectObject.Name()));
}

void MapToolManager::ResetCurrentBoardData() {}

void MapToolManager::OnPressOptionAllBackTile() {
  if (!MapData::main) return;
  MapBoardData& board = MapData::main->CurrentMapBoardData();
  for (std::int32_t x = 0; x < MapData::MaxWidth; ++x) {
    for (std::int32_t y = 0; y < MapData::MaxHeight; ++y) {
      if (board.slots[x][y]) board.rockCandyTile[x][y] = 2;
    }
  }
}

engine::SpriteRef MapToolManager::GetBlockSprite(std::string_view key) const {
  if (auto it = dicSpriteBlockList.find(key); it != dicSpriteBlockList.end()) return it->second;
  return {};
}

engine::SpriteRef MapToolManager::GetBlockSprite(ChipType type, std::int32_t chipId) const {
  return GetBlockSprite(MapData::GetChipJsonFormat(type, chipId + 1));
}

MapToolSlot* MapToolManager::GetSlotFromGeneratorNo(std::int32_t generatorNo) const {
  if (generatorNo < 1 || generatorNo > static_cast<std::int32_t>(listGeneratorSlot.size())) return nullptr;
  return listGeneratorSlot[static_cast<std::size_t>(generatorNo - 1)];
}

MapToolSlot* MapToolManager::GetSlotFromGeneratorSpecialNo(std::int32_t generatorNo) const {
  if (generatorNo < 1 || generatorNo > static_cast<std::int32_t>(listGeneratorSpecialSlot.size())) return nullptr;
  return listGeneratorSpecialSlot[static_cast<std::size_t>(generatorNo - 1)];
}

void MapToolManager::OnSelectGeneratorDropListToHighlight(std::int32_t generatorNo) {
  selectedDropListGeneratorNo = generatorNo;
}

void MapToolManager::HideMovingButton() {
  for (auto& [pos, ref] : dicCellMovingButton) {
    if (MapToolMovingButton* b = ref.Get(); b != nullptr && b->button.Get() != nullptr) b->button->SetInteractable(false);
  }
}

void MapToolManager::HideRotationButton() {
  for (auto* map : {&dicCellRotationButton, &dicGridRotationButton}) {
    for (auto& [pos, ref] : *map) {
      if (MapToolRotationButton* b = ref.Get(); b != nullptr && b->button.Get() != nullptr) {
        b->button->SetInteractable(false);
      }
    }
  }
}

void MapToolManager::ShowEnableMovingButton() { ToggleShowMovingLayer(true); }

void MapToolManager::ShowEnableRotationButton() { ToggleShowRotationLayer(true); }

void MapToolManager::ToggleShowMovingLayer(bool isOn) {
  if (engine::Entity* layer = GroupMovingPoint.Get()) layer->SetActive(isOn);
}

void MapToolManager::ToggleShowRotationLayer(bool isOn) {
  if (engine::Entity* layer = GroupRotationPoint.Get()) layer->SetActive(isOn);
}

void MapToolManager::OnSelectMovingSlot(MapToolMovingButton& btn) { (void)btn; }

void MapToolManager::OnSelectRotationSlot(MapToolRotationButton& btn) { (void)btn; }

}  // namespace game
