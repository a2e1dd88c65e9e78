/*
 * Builds the editor's tab strip and turns a toggle switching on into a panel selection. AddTab
 * gives each toggle a listener that records the menu type and hands the panel to MapToolManager,
 * so the strip itself does no showing. OnStart switches the first tab on through the same
 * listener, which is why tabs have to be added before it runs.
 */
#include "editor/MapToolMainMenu.h"

#include "editor/MapToolManager.h"
#include "editor/MapToolUi.h"
#include "engine/core/Entity.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace game {

void MapToolMainMenu::OnCreate() {
  for (auto& panel : tabPanels) {
    if (engine::Entity* p = panel.Get()) p->SetActive(false);
  }
}

void MapToolMainMenu::OnStart() {
  if (engine::Toggle* first = firstOnTabMenu.Get()) first->SetIsOn(true);
}

engine::Toggle& MapToolMainMenu::AddTab(const char* caption, engine::Entity& panel, MenuType type) {
  engine::ToggleGroup* group = GetEntity().GetComponent<engine::ToggleGroup>();
  if (group == nullptr) group = &GetEntity().AddComponent<engine::ToggleGroup>();
  // Tabs stand 112 units apart and are 108 wide, leaving a gap of 4: the third tab, with two
  // already stored, lands at -336.
  const float x = -560 + 112 * static_cast<float>(tabToggles.size());
  engine::Toggle& toggle = MapToolUi::MakeToggle(std::string("Tab") + caption, GetEntity(), {x, 0}, {108, 32}, caption);
  // The current tab is marked by a bar along its whole bottom edge, not only the small check.
  if (engine::Transform* check = toggle.GetTransform().Find("Check")) {
    engine::RectTransform* rt = check->GetEntity().GetRectTransform();
    rt->SetAnchoredPosition({0, -14});
    rt->SetSizeDelta({108, 4});
  }
  toggle.SetGroup(group);
  toggle.SetIsOnWithoutNotify(false);
  engine::Ref<engine::Entity> target(&panel);
  MapToolMainMenu* self = this;
  toggle.onValueChanged.AddListener([self, target, type](bool on) {
    engine::Entity* p = target.Get();
    // Switching off is ignored, since the tab that comes on does the selecting.
    if (!on || p == nullptr) return;
    self->CurrentMenuType = type;
    MapToolManager::Instance().OnSelectMainMenuTab(*p);
  });
  panel.SetActive(false);
  tabPanels.emplace_back(&panel);
  tabToggles.emplace_back(&toggle);
  tabTypes_.push_back(type);
  if (!firstOnTabMenu) firstOnTabMenu = &toggle;
  return toggle;
}

}  // namespace game
