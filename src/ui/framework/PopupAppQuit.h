#pragma once

#include "ui/framework/Popup.h"

namespace game {

// Asks whether to quit the application. OK quits, unless the app-quit cross promotion is on and
// loaded, which then shows its own popup instead.
class PopupAppQuit : public Popup {
 public:
  void OnEventOK() override;
  // A quit asked by the back key: the popup closes first.
  void OnEventAppQuitByBackButton();

  // The application's quit: the engine's quit request, so components save on the way out.
  static void QuitApplication();

 private:
  static bool ShowsCrossPromotion();
};

}  // namespace game
