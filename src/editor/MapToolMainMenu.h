#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class Toggle;
}  // namespace engine

namespace game {

// The editor's tab strip: one toggle per tab, each showing its panel through the editor's tab
// selection; the palette panels under it start hidden and the first tab opens when the strip is
// first shown.
class MapToolMainMenu : public engine::Component {
 public:
  enum class MenuType : std::int32_t { Drop = 0, Slot = 1, Direction = 2, Block = 3, Obstacle = 4, Mode = 5, Collect = 6 };

  MenuType CurrentMenuType = MenuType::Drop;
  engine::Ref<engine::Toggle> firstOnTabMenu;
  // The panels the tabs show, in tab order, and their toggles.
  std::vector<engine::Ref<engine::Entity>> tabPanels;
  std::vector<engine::Ref<engine::Toggle>> tabToggles;

  // Adds a tab: a toggle in the strip that shows `panel` (hidden now) when switched on.
  engine::Toggle& AddTab(const char* caption, engine::Entity& panel, MenuType type);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  std::vector<MenuType> tabTypes_;
};

}  // namespace game
