/*
 * Shows the promotion's picture when a quit is requested, or quits directly when there is no
 * picture to show. _isDontQuit turns quitting off in OnStart and OnEventOK, so it must be set
 * before the popup starts.
 */
#include "services/device/PopupAppQuitCrossPromotion.h"

#include "services/device/VQCrossPromotion.h"
#include "ui/framework/PopupAppQuit.h"
#include "ui/framework/PopupManager.h"

namespace game {

void PopupAppQuitCrossPromotion::OnStart() {
  Popup::OnStart();
  const VQCrossPromotion& promotion = VQCrossPromotion::Instance();
  engine::TexturePtr picture = promotion.GetTexture(VQXPMSource::Popup);
  // A picture alone is not enough: the promotion must also be enabled and completed.
  if (promotion.IsEnable && promotion.IsCompleted && picture) {
    if (engine::RawImage* image = ImageCrossPromotion.Get()) image->texture = std::move(picture);
    return;
  }
  if (!_isDontQuit) PopupAppQuit::QuitApplication();
}

void PopupAppQuitCrossPromotion::OnPressDownload() { VQCrossPromotion::Instance().OnPressBanner(VQXPMSource::Popup); }

void PopupAppQuitCrossPromotion::OnEventOK() {
  if (_isDontQuit) {
    PopupManager::Instance().Close();
    return;
  }
  PopupAppQuit::QuitApplication();
}

}  // namespace game
