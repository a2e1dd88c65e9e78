#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/MapToolMainMenu.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class InputField;
class Platform;
class Text;
}  // namespace engine

namespace game {

class MapToolGeneratorMenu;
class MapToolGeneratorSpecialMenu;

// A palette panel of clickable items: a click selects the item, whose object name becomes the
// editor's selected key for the next cell edit. With Left Shift (or Left Control) held the click
// opens the block-type search page for the item instead.
class MapToolSelectObject : public engine::Component {
 public:
  enum class SearchType { Collect, Obs, Drop };

  static constexpr std::string_view SEARCH_PATH = "/Publish/Lurivan/MapToolSearcher/blockTypeSearch.php";
  // The designers' internal tool web server, as "https://host[:port]"; empty, and no page opens,
  // until a deployment names one.
  static inline std::string BlockTypeSearchHost;

  engine::Ref<engine::Entity> layoutGroup;
  MapToolMainMenu::MenuType menuType = MapToolMainMenu::MenuType::Drop;
  engine::Ref<engine::Entity> ObjSelectedObject;
  engine::Ref<engine::Entity> selectedItem;

  // The page's address for an item (the name up to its first "." as the block type, URL-encoded);
  // "" without a host.
  static std::string BlockTypeSearchUrl(SearchType type, std::string_view itemName);
  // Opens the page in the system's browser through the URL policy; false when nothing opened.
  static bool OpenBlockTypeSearch(SearchType type, std::string_view itemName);
  // The platform object whose open-URL call shows the page.
  static engine::Platform& Browser();

  // A palette item under `layoutGroup` named by its key, with its sprite and a click trigger.
  engine::Entity& AddItem(std::string key, std::string_view art);

  virtual void OnPointerClick(engine::PointerEventData& eventData);
  virtual void SelectItem(engine::Entity& item);
  // The item's own click with the modifier keys as given (the pointer path reads them).
  void ClickItem(engine::Entity& item, bool leftShift, bool leftControl);

 protected:
  void OnEnable() override;
  virtual void FirstShow();
  virtual void EachShow();

 private:
  bool shownOnce_ = false;
};

// The obstacle panel: the pastry bag's parameter panel and the cement, number-chocolate and drink
// lists open under their items.
class MapToolSelectObjectObstacle : public MapToolSelectObject {
 public:
  std::vector<engine::Ref<engine::InputField>> InputFieldParams;
  engine::Ref<engine::Entity> ListCement;
  engine::Ref<engine::Entity> ListNumberChocolate;
  engine::Ref<engine::Entity> ListSpriteDrink;
  engine::Ref<engine::Entity> MapToolSubParamList;
  std::vector<engine::Ref<engine::Text>> TextTitleParams;

  void SelectItem(engine::Entity& item) override;
  void SetSubList(std::string_view obsKey);

 protected:
  void EachShow() override;
};

// The direction panel: generator menus and the rail, tunnel, ribbon and yarn lists under their
// items, and the drop-lock toggle re-selecting a drop direction.
class MapToolSelectObjectTabDirection : public MapToolSelectObject {
 public:
  engine::Ref<MapToolGeneratorMenu> generatorMenu;
  engine::Ref<MapToolGeneratorSpecialMenu> generatorSpecialMenu;
  std::vector<engine::Ref<engine::Entity>> ImageDropIcons;
  engine::Ref<engine::Entity> ObjListRail;
  engine::Ref<engine::Entity> ObjListRibbon;
  engine::Ref<engine::Entity> ObjListTunnel;
  engine::Ref<engine::Entity> ObjListYarn;

  void SelectItem(engine::Entity& item) override;
  void OnValueChangedDropLock(std::int32_t dropLockIndex);

 protected:
  void EachShow() override;

 private:
  // The six sub-lists with the item key each opens under.
  std::array<std::pair<std::string_view, engine::Entity*>, 6> SubLists() const;
};

// The slot panel with its two region sub-menus.
class MapToolSelectObjectTabSlot : public MapToolSelectObject {
 public:
  enum class SubMenuType { None = 0, Rotation = 1, Moving = 2 };

  SubMenuType CurrentSubMenuType = SubMenuType::None;
  std::vector<engine::Ref<engine::Entity>> listSubMenuPanels;
  engine::Ref<engine::Entity> ObjSubMenuItemMoving;
  engine::Ref<engine::Entity> ObjSubMenuItemRotation;
  engine::Ref<engine::Entity> ObjSubMenuPanelMoving;
  engine::Ref<engine::Entity> ObjSubMenuPanelRotation;

  void SelectItem(engine::Entity& item) override;
  void SetSubMenu(SubMenuType type);

 protected:
  void FirstShow() override;
  void EachShow() override;
};

// The rescue-figure list: every "RB" item selects the figure key, its size read from its name.
class MapToolSelectObjectRescueBear : public MapToolSelectObject {
 public:
  void SelectItem(engine::Entity& item) override;
};

// Plain sub-lists: they behave as the base panel.
class MapToolSelectObjectSubMenuCement : public MapToolSelectObject {};
class MapToolSelectObjectSubMenuNumberChocolate : public MapToolSelectObject {};
class MapToolSelectObjectSubMenuSpriteDrink : public MapToolSelectObject {};
class MapToolSelectObjectSubMenuRail : public MapToolSelectObject {};
class MapToolSelectObjectSubMenuRibbon : public MapToolSelectObject {};
class MapToolSelectObjectSubMenuTunnel : public MapToolSelectObject {};

}  // namespace game
