/*
 * Shows one named set of panels at a time. OnStart indexes the child panels by entity name and
 * turns the configured pages into lookup maps, which ShowPage then reads to switch each panel.
 */
#include "ui/framework/UIServer.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "ui/framework/CPanel.h"

namespace game {

void UIServer::OnCreate() { main = this; }

void UIServer::OnStart() {
  std::vector<CPanel*> panels;
  GetEntity().CollectInChildren<CPanel>(panels, true);
  // Names must be unique: a later panel with the same name replaces the earlier one in the map.
  for (CPanel* panel : panels) dPanels[panel->GetEntity().Name()] = panel;
  for (const Page& page : pages) {
    std::map<std::string, bool>& names = dPages[page.name];
    for (const std::string& n : page.panels) names[n] = true;
  }
  if (!defaultPage.empty()) ShowPage(defaultPage);
}

void UIServer::ShowPage(std::string p) {
  // Taken by value: ShowPreviousPage passes previousPage itself, which this rewrites.
  if (CPanel::uiAnimation > 0 || p == currentPage) return;
  const auto page = dPages.find(p);
  if (page == dPages.end()) {
    engine::LogWarning("page switcher: no page \"" + p + "\"");
    return;
  }
  previousPage = currentPage;
  currentPage = p;
  for (const auto& [name, panelRef] : dPanels) {
    CPanel* panel = panelRef.Get();
    // For a page listing "Menu" and "?Shop", Menu is shown, Shop is skipped here and the rest are
    // hidden.
    if (panel == nullptr || page->second.contains("?" + name)) continue;
    panel->SetActive(page->second.contains(name));
  }
}

// ShowPage swaps the two names, so repeated calls alternate between the last two pages.
void UIServer::ShowPreviousPage() {
  if (previousPage.empty()) return;
  ShowPage(previousPage);
}

void UIServer::HideAll() {
  for (const auto& [name, panelRef] : dPanels) {
    if (CPanel* panel = panelRef.Get()) panel->SetActive(false);
  }
}

void UIServer::SetPause(bool p) { engine::Time::SetScale(p ? 0.0f : 1.0f); }

}  // namespace game
