/*
 * Runs the level editor's shared state: loading server data, resetting the map, backing up boards
 * around a test play, and showing messages, tabs and layers. Loading is a chain in which
 * WaitLoadData asks for the game data, RecvGameData stores it and asks for the map data, and
 * RecvMapData stores that and restores the selected episode and level. loadStep_ names the awaited
 * answer, and OnUpdate abandons the step when it takes too long. InitTestGamePlay must run before
 * a test play for EndTestGamePlay to have something to restore.
 */
#include "editor/MapToolManager.h"

#include <algorithm>
#include <utility>

#include "board/model/MapData.h"
#include "board/model/PacketGameLevelData.h"
#include "board/model/PacketGameMapData.h"
#include "data/server/NetRequests.h"
#include "data/server/PacketBase.h"
#include "data/util/Debug.h"
#include "editor/MapToolMainMenuCollect.h"
#include "editor/MapToolTopMenu.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupType.h"
#include "ui/framework/UIManager.h"

namespace game {

void MapToolManager::OnCreate() {
  MonoSingleton::OnCreate();
  IsMapTool = true;
}

void MapToolManager::OnDestroy() {
  IsMapTool = false;
}

void MapToolManager::OnUpdate() {
  if (tweenMessageTime >= 0) {
    if (engine::Text* text = TextMessageLog.Get()) text->color = tweenMessageColor;
    // Opacity follows the share of the time left, so half of MESSAGE_FADE_SECONDS remaining gives
    // 0.5. The clamp keeps it between 0 and 1.
    tweenMessageColor.a = std::clamp(tweenMessageTime / MESSAGE_FADE_SECONDS, 0.0f, 1.0f);
    tweenMessageTime -= engine::Time::Delta();
  }
  if (engine::Input::ButtonUp(0)) prevInputDownSlot = nullptr;
  if (loadStep_ != LoadStep::None) {
    // Unscaled time keeps the time-out running at its real pace even when game time is slowed or
    // stopped.
    loadWaitSeconds_ += engine::Time::UnscaledDelta();
    if (loadWaitSeconds_ >= LOAD_TIMEOUT_SECONDS) {
      // The step's name must be taken before loadStep_ is cleared on the next line. Clearing it
      // makes the receivers drop an answer that still arrives later.
      const char* step = loadStep_ == LoadStep::Game ? "load_game" : "load_map";
      loadStep_ = LoadStep::None;
      UIManager::Instance().HideLoading();
      SetMessageLog(std::string("Load failed: no answer to ") + step);
      Debug::LogWarning(std::string("level editor: no answer to ") + step);
    }
  }
}

// Restarts the wait, so each of the two requests gets the full time-out for itself.
void MapToolManager::StartLoadStep(LoadStep step) {
  loadStep_ = step;
  loadWaitSeconds_ = 0;
}

void MapToolManager::WaitLoadData() {
  UIManager::Instance().ShowLoading();
  // The step is set before the request goes out, because RecvGameData discards any answer that
  // comes while another step is current.
  StartLoadStep(LoadStep::Game);
  NetRequestLoadGameData::Request([](const ResPacketLoadGameData* res) { MapToolManager::Instance().RecvGameData(res); });
}

void MapToolManager::RecvGameData(const ResPacketLoadGameData* res) {
  if (loadStep_ != LoadStep::Game) return;  // a late answer after the time-out
  if (res == nullptr) {
    loadStep_ = LoadStep::None;
    UIManager::Instance().HideLoading();
    SetMessageLog("Load failed: the answer to load_game could not be read");
    return;
  }
  MapData::ReceiveServerGameData(ReadPacketRows<PacketGameLevelData>(res->game));
  // Moves on to the second step with a fresh wait; the loading screen stays up until the map data
  // arrives or loading fails.
  StartLoadStep(LoadStep::Map);
  NetRequestLoadMapData::Request([](const ResPacketLoadMapData* reply) { MapToolManager::Instance().RecvMapData(reply); });
}

void MapToolManager::RecvMapData(const ResPacketLoadMapData* res) {
  if (loadStep_ != LoadStep::Map) return;
  // The wait ends here for good and bad answers alike, so OnUpdate cannot report a time-out
  // afterwards.
  loadStep_ = LoadStep::None;
  if (res == nullptr) {
    UIManager::Instance().HideLoading();
    SetMessageLog("Load failed: the answer to load_map could not be read");
    return;
  }
  MapData::ReceiveServerMapData(ReadPacketRows<PacketGameMapData>(res->map));
  MapToolTopMenu* top = topMenu.Get();
  if (top != nullptr) top->ResetEpisodeList(MapData::MaxEpisode);
  // Episode indices start at 0, so with a MaxEpisode of 20 the last valid one is 19. A selection
  // beyond that falls back to the first episode and level after telling the user.
  if (CurrentSelectEpisodeIndex >= MapData::MaxEpisode) {
    UIManager::Instance().HideLoading();
    PopupManager::Instance().OpenCommonPopup(PopupType::PopupCommonInfo, std::string(EPISODE_MISSING_TITLE),
                                             std::string(EPISODE_MISSING_MESSAGE));
    CurrentSelectEpisodeIndex = 0;
    CurrentSelectLevelIndex = 0;
    // Set silently because the episode handler is called explicitly below.
    if (top != nullptr && top->DropDownEpisode) top->DropDownEpisode->SetValueWithoutNotify(0);
  }
  if (top != nullptr) {
    top->OnSelectDropDownEpisode(CurrentSelectEpisodeIndex);
    // The level index is read after the episode handler has run, so a change made to it there is
    // respected.
    if (top->DropDownLevel) top->DropDownLevel->SetValue(CurrentSelectLevelIndex);
  }
  UIManager::Instance().HideLoading();
}

void MapToolManager::Reset() {
  if (engine::Entity* info = ObjSelectedItemInfo.Get()) info->SetActive(false);
  SelectedSpriteKey.clear();
  if (MapToolTopMenu* top = topMenu.Get()) top->Reset();
  if (MapToolMainMenuCollect* collect = mainMenuCollect.Get()) collect->Reset();
  ResetCurrentBoardData();
}

void MapToolManager::MapDataReset() {
  // Creates the map if there is none yet, as the calls below dereference it. The editor's own
  // Reset comes last, once the map data has been cleared.
  if (!MapData::main) MapData::main = std::make_shared<MapData>();
  MapData::main->Reset();
  MapData::main->MapToolReset();
  Reset();
}

// Copies the move count and each board's slots, chips, blocks, tunnel and rescue sizes, so that a
// test play may change the live values. Other board fields are not backed up.
void MapToolManager::InitTestGamePlay() {
  if (!MapData::main) return;
  orgMoveCount = MapData::main->moveCount;
  for (MapBoardData& board : MapData::main->listBoardData) {
    board.orgSlots = board.slots;
    board.orgChips = board.chips;
    board.orgBlocks = board.blocks;
    board.orgTunnel = board.tunnel;
    board.orgRescueGingerManSize = board.rescueGinerManSize;
  }
}

void MapToolManager::EndTestGamePlay() {
  if (!MapData::main) return;
  // A negative orgMoveCount means no backup is held. If 30 moves were saved and play left 12, the
  // count returns to 30; a saved 0 is restored too.
  if (orgMoveCount >= 0) MapData::main->moveCount = orgMoveCount;
  orgMoveCount = -1;
  for (MapBoardData& board : MapData::main->listBoardData) {
    // A sub-board added after the backup has none, and keeps what it holds.
    if (board.orgSlots) board.slots = *board.orgSlots;
    if (board.orgChips) board.chips = *board.orgChips;
    if (board.orgBlocks) board.blocks = *board.orgBlocks;
    if (board.orgTunnel) board.tunnel = *board.orgTunnel;
    if (board.orgRescueGingerManSize) board.rescueGinerManSize = *board.orgRescueGingerManSize;
  }
}

void MapToolManager::SetMessageLog(std::string text) {
  // A new message restarts the fade at full opacity, replacing one that is still fading.
  tweenMessageTime = MESSAGE_FADE_SECONDS;
  tweenMessageColor = engine::Color{1, 1, 1, 1};
  if (engine::Text* line = TextMessageLog.Get()) {
    line->text = std::move(text);
    line->color = engine::Color{1, 1, 1, 1};
  }
}

void MapToolManager::OnSelectMainMenuTab(engine::Entity& objPanel) {
  // Choosing the open tab again does nothing, which spares its panel being switched off and on.
  if (objCurrentMainMenuTab.Get() == &objPanel) return;
  if (engine::Entity* current = objCurrentMainMenuTab.Get()) current->SetActive(false);
  objPanel.SetActive(true);
  objCurrentMainMenuTab = &objPanel;
}

void MapToolManager::ToggleShowDirectionLayer(bool isOn) {
  // The direction marks belong to the individual slots, while the layers below are each switched
  // through one parent entity.
  for (const auto& slot : SlotsInfo) slot->SetActiveDirectionLayer(isOn);
}

void MapToolManager::ToggleShowMovingLayer(bool isOn) {
  if (engine::Entity* layer = GroupMovingPoint.Get()) layer->SetActive(isOn);
}

void MapToolManager::ToggleShowRotationLayer(bool isOn) {
  if (engine::Entity* layer = GroupRotationPoint.Get()) layer->SetActive(isOn);
}

void MapToolManager::ToggleShowRescueBearLayer(bool isOn) {
  if (engine::Entity* layer = ObjParentRescueGingerMan.Get()) layer->SetActive(isOn);
}

void MapToolManager::OnPressOptionAllBackTile() {
  if (!MapData::main) return;
  MapBoardData& board = MapData::main->CurrentMapBoardData();
  for (std::int32_t x = 0; x < MapData::MaxWidth; ++x) {
    for (std::int32_t y = 0; y < MapData::MaxHeight; ++y) {
      // Cells without a slot are skipped and keep their tile value.
      if (!board.slots[x][y]) continue;
      if (MapToolSlot* cell = SlotAt(x, y)) cell->SetRockCandyTile(2);
      // The board data is written even when no editor cell is found, so the map does not depend on
      // what is displayed.
      board.rockCandyTile[x][y] = 2;
    }
  }
}

MapToolSlot* MapToolManager::SlotAt(std::int32_t x, std::int32_t y) const {
  // The range check must come before the index is formed: x equal to BOARD_MAX_COL would otherwise
  // land on the first cell of the next row.
  if (x < 0 || x >= BOARD_MAX_COL || y < 0 || y >= BOARD_MAX_ROW) return nullptr;
  // Slots are stored row by row, so x 2, y 1 is at BOARD_MAX_COL + 2. The size check below returns
  // null while SlotsInfo is not filled that far.
  const auto index = static_cast<std::size_t>(x + BOARD_MAX_COL * y);
  return index < SlotsInfo.size() ? SlotsInfo[index].get() : nullptr;
}

}  // namespace game
