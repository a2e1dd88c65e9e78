/*
 * Runs the editor's palette panels, from a pointer click to the key the editor places next.
 * OnPointerClick finds the item and reads the modifier keys, and ClickItem either opens a search
 * page or moves the selection frame and calls the virtual SelectItem. The derived panels extend
 * SelectItem to report to MapToolManager and then open the sub-list or sub-menu belonging to the
 * item. Each enable runs EachShow, preceded by FirstShow the first time, to bring the panel in
 * line with the manager's SelectedSpriteKey.
 */
#include "editor/MapToolSelectObject.h"

#include <cstdio>

#include "editor/MapToolGeneratorMenu.h"
#include "editor/MapToolGeneratorWeightedMenu.h"
#include "editor/MapToolManager.h"
#include "editor/MapToolUi.h"
#include "editor/tools/DeveloperTools.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/net/FormEncoding.h"
#include "engine/net/UrlPolicy.h"
#include "engine/platform/Platform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"

namespace game {

namespace {

constexpr std::string_view RESCUE_KEY = "RB";

std::string_view SearchTypeName(MapToolSelectObject::SearchType type) {
  switch (type) {
    case MapToolSelectObject::SearchType::Collect:
      return "collect";
    case MapToolSelectObject::SearchType::Obs:
      return "obs";
    case MapToolSelectObject::SearchType::Drop:
      return "drop";
  }
  return "obs";
}

// Shows `list` when it was hidden and `show` holds, hides it otherwise: the same item chosen
// twice closes its list again.
void ToggleList(engine::Entity* list, bool show) {
  if (list == nullptr) return;
  list->SetActive(show && !list->IsActive());
}

}  // namespace

std::string MapToolSelectObject::BlockTypeSearchUrl(SearchType type, std::string_view itemName) {
  if (BlockTypeSearchHost.empty()) return {};
  // Without a dot, find returns npos and substr keeps the whole name. So "O6.1" and "O6" both give
  // the block type "O6".
  const std::string_view blockType = itemName.substr(0, itemName.find('.'));
  // Trailing slashes are dropped because SEARCH_PATH already begins with one.
  std::string host = BlockTypeSearchHost;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + std::string(SEARCH_PATH) + "?searchType=" + std::string(SearchTypeName(type)) +
         "&blockType=" + engine::UrlEncodeComponent(blockType) + "&isMobile=1";
}

engine::Platform& MapToolSelectObject::Browser() { return EditorPlatform(); }

// Nothing reaches the browser until an address exists and has passed CheckUrl. Each of the three
// failures is logged and returns false, an unset host as plain information and the others as
// warnings.
bool MapToolSelectObject::OpenBlockTypeSearch(SearchType type, std::string_view itemName) {
  const std::string url = BlockTypeSearchUrl(type, itemName);
  if (url.empty()) {
    engine::LogInfo("editor: no block-type search page is configured");
    return false;
  }
  if (auto checked = engine::CheckUrl(url); !checked) {
    engine::LogWarning("editor: block-type search page refused: " + checked.ErrorText());
    return false;
  }
  if (auto opened = Browser().OpenUrl(url); !opened) {
    engine::LogWarning("editor: block-type search page not opened: " + opened.ErrorText());
    return false;
  }
  return true;
}

engine::Entity& MapToolSelectObject::AddItem(std::string key, std::string_view art) {
  if (!layoutGroup) layoutGroup = &GetEntity();
  engine::Entity* parent = layoutGroup.Get();
  // The child count before the insertion is the new item's index in a grid seven wide. Index 9
  // falls in column 2 of row 1, giving x = -135 + 90 = -45 and y = 120 - 48 = 72.
  const int n = parent->GetTransform().ChildCount();
  const float x = -135 + 45 * static_cast<float>(n % 7);
  const float y = 120 - 48 * static_cast<float>(n / 7);
  engine::UiImage& image = MapToolUi::Picture(std::move(key), *parent, {x, y}, {42, 42}, art);
  image.raycastTarget = true;
  image.GetEntity().AddComponent<engine::EventTrigger>();
  // Items added before the first show get their click listener from FirstShow, which has already
  // run for later ones. Attaching it here just for those keeps an item from handling one click
  // twice.
  if (shownOnce_) {
    MapToolSelectObject* self = this;
    image.GetEntity().GetComponent<engine::EventTrigger>()->Add(
        engine::EventTriggerType::PointerClick, [self](engine::PointerEventData& d) { self->OnPointerClick(d); });
  }
  return image.GetEntity();
}

void MapToolSelectObject::OnEnable() {
  if (!shownOnce_) {
    shownOnce_ = true;
    FirstShow();
  }
  EachShow();
}

void MapToolSelectObject::FirstShow() {
  engine::Entity* group = layoutGroup.Get();
  if (group == nullptr) return;
  std::vector<engine::EventTrigger*> triggers;
  group->CollectInChildren(triggers, true);
  MapToolSelectObject* self = this;
  for (engine::EventTrigger* trigger : triggers) {
    trigger->Add(engine::EventTriggerType::PointerClick, [self](engine::PointerEventData& d) { self->OnPointerClick(d); });
  }
}

void MapToolSelectObject::EachShow() {
  engine::Entity* frame = ObjSelectedObject.Get();
  if (frame == nullptr) return;
  const engine::Entity* item = selectedItem.Get();
  // The frame returns only if the last clicked item still matches the manager's key, which may
  // have changed while this panel was hidden.
  frame->SetActive(item != nullptr && item->Name() == MapToolManager::Instance().SelectedSpriteKey);
}

void MapToolSelectObject::OnPointerClick(engine::PointerEventData& eventData) {
  engine::Entity* item = eventData.pointerPress.Get();
  if (item == nullptr) item = eventData.pointerCurrent.Get();
  if (item == nullptr) return;
  ClickItem(*item, engine::Input::KeyHeld(engine::Key::LeftShift), engine::Input::KeyHeld(engine::Key::LeftCtrl));
}

void MapToolSelectObject::ClickItem(engine::Entity& item, bool leftShift, bool leftControl) {
  // The item is remembered even for a modified click, although that click leaves the frame and the
  // manager's key alone. With both modifiers held, Left Shift wins and the search type is Obs.
  selectedItem = &item;
  if (leftShift || leftControl) {
    OpenBlockTypeSearch(leftShift ? SearchType::Obs : SearchType::Drop, item.Name());
    return;
  }
  if (engine::Entity* frame = ObjSelectedObject.Get()) {
    frame->SetActive(true);
    // World positions are copied, so the frame lands on the item even if the two have different
    // parents.
    frame->GetTransform().SetPosition(item.GetTransform().Position());
  }
  SelectItem(item);
}

void MapToolSelectObject::SelectItem(engine::Entity& item) { MapToolManager::Instance().OnSelectItem(menuType, item); }

void MapToolSelectObjectObstacle::EachShow() {
  MapToolSelectObject::EachShow();
  SetSubList(MapToolManager::Instance().SelectedSpriteKey);
}

void MapToolSelectObjectObstacle::SelectItem(engine::Entity& item) {
  MapToolSelectObject::SelectItem(item);
  SetSubList(item.Name());
}

void MapToolSelectObjectObstacle::SetSubList(std::string_view obsKey) {
  engine::Entity* params = MapToolSubParamList.Get();
  ToggleList(params, obsKey == "O6");
  // Titles are filled in only when the toggle above has left the panel open. The loop stops at the
  // shorter of the two lists, so fewer than two title fields are fine.
  if (params != nullptr && params->IsActive()) {
    static constexpr std::array<const char*, 2> TITLES{"Turn Count", "Num Count"};
    for (std::size_t i = 0; i < TextTitleParams.size() && i < TITLES.size(); ++i) {
      if (engine::Text* title = TextTitleParams[i].Get()) {
        title->text = TITLES[i];
        if (engine::Entity* holder = title->GetEntity().Parent()) holder->SetActive(true);
      }
    }
  }
  ToggleList(ListCement.Get(), obsKey == "O8");
  ToggleList(ListNumberChocolate.Get(), obsKey == "O13");
  ToggleList(ListSpriteDrink.Get(), obsKey == "O11");
}

// Pairs each item key with its list at the time of the call. An unset reference yields null, which
// both callers skip. Keys are compared whole, so "GS" does not also open the list of "G".
std::array<std::pair<std::string_view, engine::Entity*>, 6> MapToolSelectObjectTabDirection::SubLists() const {
  auto entity = [](const auto& ref) -> engine::Entity* {
    const auto* c = ref.Get();
    return c != nullptr ? &c->GetEntity() : nullptr;
  };
  return {{{"G", entity(generatorMenu)},
           {"GS", entity(generatorSpecialMenu)},
           {"ImgRail", ObjListRail.Get()},
           {"ImgTunnel", ObjListTunnel.Get()},
           {"ImgRibbon", ObjListRibbon.Get()},
           {"ImgYarn", ObjListYarn.Get()}}};
}

void MapToolSelectObjectTabDirection::EachShow() {
  MapToolSelectObject::EachShow();
  const std::string& key = MapToolManager::Instance().SelectedSpriteKey;
  // With no key selected, the lists keep the state they had.
  if (key.empty()) return;
  for (auto [listKey, list] : SubLists()) {
    // Visibility is set outright rather than toggled, so showing the panel again cannot close the
    // list of the selected item.
    if (list != nullptr) list->SetActive(key == listKey);
  }
}

void MapToolSelectObjectTabDirection::SelectItem(engine::Entity& item) {
  MapToolSelectObject::SelectItem(item);
  for (auto [listKey, list] : SubLists()) ToggleList(list, item.Name() == listKey);
}

void MapToolSelectObjectTabDirection::OnValueChangedDropLock(std::int32_t dropLockIndex) {
  if (dropLockIndex < 0 || dropLockIndex >= static_cast<std::int32_t>(ImageDropIcons.size())) return;
  engine::Entity* icon = ImageDropIcons[static_cast<std::size_t>(dropLockIndex)].Get();
  // The choice is sent again only if this icon is the last clicked item, so changing the lock of
  // another direction does not alter the selection. An index outside ImageDropIcons is ignored.
  if (icon != nullptr && icon == selectedItem.Get()) SelectItem(*icon);
}

void MapToolSelectObjectTabSlot::FirstShow() {
  MapToolSelectObject::FirstShow();
  listSubMenuPanels = {ObjSubMenuPanelRotation, ObjSubMenuPanelMoving};
  for (auto& panel : listSubMenuPanels) {
    if (engine::Entity* p = panel.Get()) p->SetActive(false);
  }
}

void MapToolSelectObjectTabSlot::EachShow() {
  MapToolSelectObject::EachShow();
  if (CurrentSubMenuType == SubMenuType::Rotation) MapToolManager::Instance().ShowEnableRotationButton();
}

void MapToolSelectObjectTabSlot::SelectItem(engine::Entity& item) {
  MapToolSelectObject::SelectItem(item);
  SubMenuType type = SubMenuType::None;
  // Items are matched by identity, not by name; any other item leaves None, which closes both
  // sub-menus.
  if (&item == ObjSubMenuItemRotation.Get()) type = SubMenuType::Rotation;
  if (&item == ObjSubMenuItemMoving.Get()) type = SubMenuType::Moving;
  SetSubMenu(type);
}

void MapToolSelectObjectTabSlot::SetSubMenu(SubMenuType type) {
  // Choosing the open sub-menu's item again leaves it open, unlike the lists driven by ToggleList.
  if (type == CurrentSubMenuType) return;
  for (auto* panel : {ObjSubMenuPanelRotation.Get(), ObjSubMenuPanelMoving.Get()}) {
    if (panel != nullptr) panel->SetActive(false);
  }
  if (type == SubMenuType::Moving) {
    if (engine::Entity* p = ObjSubMenuPanelMoving.Get()) p->SetActive(true);
  } else if (type == SubMenuType::Rotation) {
    if (engine::Entity* p = ObjSubMenuPanelRotation.Get()) p->SetActive(true);
  }
  CurrentSubMenuType = type;
}

void MapToolSelectObjectRescueBear::SelectItem(engine::Entity& item) {
  MapToolManager& manager = MapToolManager::Instance();
  const std::string& name = item.Name();
  manager.OnSelectItem(menuType, name.starts_with(RESCUE_KEY) ? RESCUE_KEY : std::string_view(name));
  // This must follow OnSelectItem, which was given only the short "RB" key. Storing the full name
  // keeps the size it carries and lets EachShow match the item again.
  manager.SelectedSpriteKey = name;
}

}  // namespace game
