/*
 * Builds the option panel's widgets and turns their clicks into editor actions. Create wires the
 * listeners; OnStart then picks the folded or open position and starts the data load. Copy stores
 * just a level's gid in clipBoardCopyLevel, and paste hands that gid to MapData together with the
 * current level's, so a paste needs an earlier copy. The handlers reach the top bar and the
 * message log through the MapToolManager singleton.
 */
#include "editor/MapToolOptionMenu.h"

#include <algorithm>
#include <string>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/BuildNumber.h"
#include "editor/MapToolManager.h"
#include "editor/MapToolTopMenu.h"
#include "editor/MapToolUi.h"
#include "engine/core/Math.h"
#include "engine/render/Screen.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace game {

namespace {

std::string CopiedMessage(std::int32_t gid) { return std::to_string(gid) + " 레벨을 클립보드에 복사하였습니다."; }
std::string PastedMessage(std::int32_t gid) { return std::to_string(gid) + " 레벨의 맵을 현재 맵에 복사하였습니다."; }

}  // namespace

MapToolOptionMenu& MapToolOptionMenu::Create(engine::Entity& parent) {
  using namespace MapToolUi;
  engine::Entity& holder = Node("OptionMenu", parent, {235, 320}, {0, 0});
  auto& menu = holder.AddComponent<MapToolOptionMenu>();
  MapToolOptionMenu* m = &menu;
  // The panel is built at HIDDEN_Y, so it stays folded until OnStart decides whether to show it.
  engine::Entity& view = Panel("ViewPanel", holder, {0, HIDDEN_Y}, {330, 76}).GetEntity();
  menu.ViewPanel = &view;
  engine::Toggle& show = MakeToggle("ToggleShowButton", holder, {-180, 0}, {30, 30}, "");
  show.onValueChanged.AddListener([m](bool on) { m->OnPressShowButton(on); });
  menu.ToggleShowButton = &show;
  MakeButton("ButtonLevelCopy", view, {-112, 12}, {98, 34}, "Copy level").onClick.AddListener([m] {
    m->OnPressLevelCopy();
  });
  engine::Button& paste = MakeButton("ButtonLevelPaste", view, {-10, 12}, {98, 34}, "Paste level");
  paste.onClick.AddListener([m] { m->OnPressLevelPaste(); });
  // Paste stays disabled until OnPressLevelCopy has stored a gid to paste from.
  paste.SetInteractable(false);
  menu.ButtonLevelPaste = &paste;
  MakeButton("ButtonAllBackTile", view, {104, 12}, {118, 34}, "All back tiles").onClick.AddListener([] {
    MapToolManager::Instance().OnPressOptionAllBackTile();
  });
  menu.TextBuildNumber = &Label("TextBuildNumber", view, {0, -24}, {310, 18}, "", 12);
  return menu;
}

void MapToolOptionMenu::OnStart() {
  // The ratio is height over width: 1024 by 768 gives 0.75 and starts folded, while 1920 by 1080
  // gives 0.5625 and starts open unless the device is an iPad. The max keeps a zero width from
  // causing a division by zero.
  const bool narrow = engine::NearlyEqual(static_cast<float>(engine::Screen::Height()) /
                                              static_cast<float>(std::max(engine::Screen::Width(), 1)),
                                          0.75f);
  const bool folded = narrow || PlayerDataManager::IsIPad();
  if (engine::Entity* view = ViewPanel.Get()) {
    if (folded) view->GetTransform().SetLocalPosition({0, HIDDEN_Y, 0});
  }
  // The toggle is set without notifying its listener, so the panel takes its starting position at
  // once instead of sliding there.
  if (engine::Toggle* toggle = ToggleShowButton.Get()) toggle->SetIsOnWithoutNotify(!folded);
  if (!folded) {
    if (engine::Entity* view = ViewPanel.Get()) view->GetTransform().SetLocalPosition({0, SHOWN_Y, 0});
  }
  if (engine::Text* text = TextBuildNumber.Get()) text->text = "rev " + BuildNumber::GetSVNRevision();
  MapToolManager& manager = MapToolManager::Instance();
  if (const MapToolTopMenu* top = manager.topMenu.Get()) {
    manager.CurrentSelectEpisodeIndex = top->EpisodeIndex();
    manager.CurrentSelectLevelIndex = top->LevelIndex();
  }
  MapData::MaxEpisode = 0;
  manager.WaitLoadData();
}

void MapToolOptionMenu::OnPressShowButton(bool changed) {
  if (engine::Entity* view = ViewPanel.Get()) {
    engine::tw::LocalMoveY(view->GetTransform(), changed ? SHOWN_Y : HIDDEN_Y, SLIDE_SECONDS);
  }
}

void MapToolOptionMenu::OnPressLevelCopy() {
  if (!MapData::main) return;
  clipBoardCopyLevel = MapData::main->gid;
  if (engine::Button* paste = ButtonLevelPaste.Get()) paste->SetInteractable(true);
  MapToolManager::Instance().SetMessageLog(CopiedMessage(clipBoardCopyLevel));
}

void MapToolOptionMenu::OnPressLevelPaste() {
  // The gid starts at 0, so a value of 0 or less means no level has been copied yet.
  if (!MapData::main || clipBoardCopyLevel <= 0) return;
  // The level being overwritten comes first, the copied one second.
  MapData::CopyAndPasteGameData(MapData::main->gid, clipBoardCopyLevel);
  // The level record's own re-entry rebuilt the level and the editor's board; the bar follows.
  if (MapToolTopMenu* top = MapToolManager::Instance().topMenu.Get()) top->ShowLevel();
  MapToolManager::Instance().SetMessageLog(PastedMessage(clipBoardCopyLevel));
}

}  // namespace game
