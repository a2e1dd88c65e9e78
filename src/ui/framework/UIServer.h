#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

class CPanel;

// A page switcher over the panels below it. A page names the panels it shows; "?" before a name
// leaves that panel as it is; every other panel hides.
class UIServer : public engine::Component {
 public:
  struct Page {
    std::string name;
    std::vector<std::string> panels;
  };

  // The last switcher that woke. Held weakly: it reads null once that switcher is gone.
  static inline engine::Ref<UIServer> main;

  std::string currentPage;
  std::string defaultPage;
  std::map<std::string, std::map<std::string, bool>> dPages;
  std::map<std::string, engine::Ref<CPanel>> dPanels;
  std::vector<Page> pages;
  std::string previousPage;

  // Nothing while a panel clip runs, for the page shown, or for a page that is not configured.
  void ShowPage(std::string p);
  // Nothing before a second page was shown.
  void ShowPreviousPage();
  void HideAll();
  // The game's time scale: 0 when paused, else 1.
  static void SetPause(bool p);

 protected:
  void OnCreate() override;
  void OnStart() override;
};

}  // namespace game
