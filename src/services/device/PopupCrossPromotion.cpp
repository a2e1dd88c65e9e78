#include "services/device/PopupCrossPromotion.h"

#include "services/analytics/AppEventManager.h"
#include "services/device/DeviceLinks.h"
#include "services/device/ZN_main.h"
#include "ui/framework/PopupManager.h"

namespace game {

void PopupCrossPromotion::OnStart() {
  const ZN_main& client = ZN_main::instance();
  if (!client.isCrossPromotionSuceess || !client.ZN_LageBanner) {
    // Leaving through the manager takes it off the stack and lifts the blocker; destroying the
    // object alone would leave both over the lobby.
    PopupManager& popups = PopupManager::Instance();
    if (popups.CurrentPopup.Get() == this) {
      popups.Close();
    } else {
      engine::Object::Destroy(&GetEntity());
    }
    return;
  }
  if (engine::RawImage* image = ImageBanner.Get()) image->texture = client.ZN_LageBanner;
  PopupCombination::OnStart();
}

void PopupCrossPromotion::OnEventOK() {
  isPressDownloadButton = true;
  AppEventManager::Instance().SendAppEventBrenvoltCrossPromotionConversionRate(false, ACCESS_BY);
  PopupCombination::OnEventOK();
  DeviceLinks::OpenFromReply(ZN_main::instance().TargetAppUrl);
}

void PopupCrossPromotion::OnEventClose() {
  if (!isPressDownloadButton) AppEventManager::Instance().SendAppEventBrenvoltCrossPromotionConversionRate(true, ACCESS_BY);
  PopupCombination::OnEventClose();
}

}  // namespace game
