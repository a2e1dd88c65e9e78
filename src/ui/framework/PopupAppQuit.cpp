/*
 * OK and the back key share one ending: either the cross promotion popup opens, or the engine is
 * asked to quit.
 */
#include "ui/framework/PopupAppQuit.h"

#include "data/server/ServerDataTable.h"
#include "engine/core/Runtime.h"
#include "services/device/ZN_main.h"
#include "ui/framework/PopupManager.h"

namespace game {

bool PopupAppQuit::ShowsCrossPromotion() {
  return ServerDataTable::Instance().EnableAndroidAppQuitCrossPromotionPopup && ZN_main::instance().HasAppQuitBanner();
}

void PopupAppQuit::QuitApplication() { engine::Runtime::Current().InjectQuit(); }

void PopupAppQuit::OnEventOK() {
  Popup::OnEventOK();
  if (ShowsCrossPromotion()) {
    PopupManager::Instance().Open(PopupType::PopupAppQuitCrossPromotion);
  } else {
    QuitApplication();
  }
}

void PopupAppQuit::OnEventAppQuitByBackButton() {
  PopupManager& popups = PopupManager::Instance();
  // Close takes down whatever popup is on top, so it must come before Open, or the promotion just
  // opened would be closed.
  popups.Close();
  if (ShowsCrossPromotion()) {
    popups.Open(PopupType::PopupAppQuitCrossPromotion);
  } else {
    QuitApplication();
  }
}

}  // namespace game
