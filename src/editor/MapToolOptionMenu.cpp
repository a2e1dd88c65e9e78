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
  engine::Entity& holder = Node("OptionMenu", parent, {640, 0}, {0, 0});
  auto& menu = holder.AddComponent<MapToolOptionMenu>();
  MapToolOptionMenu* m = &menu;
  engine::Entity& view = Panel("ViewPanel", holder, {HIDDEN_X, 0}, {320, 300}).GetEntity();
  menu.ViewPanel = &view;
  engine::Toggle& show = MakeToggle("ToggleShowButton", view, {-185, 120}, {50, 40}, "");
  show.onValueChanged.AddListener([m](bool on) { m->OnPressShowButton(on); });
  menu.ToggleShowButton = &show;
  menu.TextBuildNumber = &Label("TextBuildNumber", view, {0, 120}, {300, 30}, "", 14);
  MakeButton("ButtonLevelCopy", view, {-70, 60}, {130, 40}, "Copy level").onClick.AddListener([m] {
    m->OnPressLevelCopy();
  });
  engine::Button& paste = MakeButton("ButtonLevelPaste", view, {70, 60}, {130, 40}, "Paste level");
  paste.onClick.AddListener([m] { m->OnPressLevelPaste(); });
  paste.SetInteractable(false);
  menu.ButtonLevelPaste = &paste;
  MakeButton("ButtonAllBackTile", view, {0, 0}, {270, 40}, "All back tiles").onClick.AddListener([] {
    MapToolManager::Instance().OnPressOptionAllBackTile();
  });
  return menu;
}

void MapToolOptionMenu::OnStart() {
  const bool narrow = engine::NearlyEqual(static_cast<float>(engine::Screen::Height()) /
                                              static_cast<float>(std::max(engine::Screen::Width(), 1)),
                                          0.75f);
  const bool folded = narrow || PlayerDataManager::IsIPad();
  if (engine::Entity* view = ViewPanel.Get()) {
    if (folded) view->GetTransform().SetLocalPosition({HIDDEN_X, 0, 0});
  }
  if (engine::Toggle* toggle = ToggleShowButton.Get()) toggle->SetIsOnWithoutNotify(!folded);
  if (!folded) {
    if (engine::Entity* view = ViewPanel.Get()) view->GetTransform().SetLocalPosition({SHOWN_X, 0, 0});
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
    engine::tw::LocalMoveX(view->GetTransform(), changed ? SHOWN_X : HIDDEN_X, SLIDE_SECONDS);
  }
}

void MapToolOptionMenu::OnPressLevelCopy() {
  if (!MapData::main) return;
  clipBoardCopyLevel = MapData::main->gid;
  if (engine::Button* paste = ButtonLevelPaste.Get()) paste->SetInteractable(true);
  MapToolManager::Instance().SetMessageLog(CopiedMessage(clipBoardCopyLevel));
}

void MapToolOptionMenu::OnPressLevelPaste() {
  if (!MapData::main || clipBoardCopyLevel <= 0) return;
  MapData::CopyAndPasteGameData(MapData::main->gid, clipBoardCopyLevel);
  // The level record's own re-entry rebuilt the level and the editor's board; the bar follows.
  if (MapToolTopMenu* top = MapToolManager::Instance().topMenu.Get()) top->ShowLevel();
  MapToolManager::Instance().SetMessageLog(PastedMessage(clipBoardCopyLevel));
}

}  // namespace game
