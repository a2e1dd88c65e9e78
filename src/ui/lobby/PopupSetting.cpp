#include "ui/lobby/PopupSetting.h"

#include "data/player/PlayerDataManager.h"
#include "data/server/IRVManager.h"
#include "services/device/AndroidNativeUtils.h"
#include "services/social/FacebookManager.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"

namespace game {

void PopupSetting::SetPopup(OptionMenuType menuType) {
  type = menuType;
  if (engine::Text* t = deviceID.Get()) t->text = PlayerDataManager::GetDeviceID();
}

void PopupSetting::OnPressButtonFacebook() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  FacebookManager& social = FacebookManager::Instance();
  if (social.IsLogin) {
    social.CallFBLogout();
    OnEventClose();
    return;
  }
  if (IRVManager::Instance().IsOnline()) {
    UIManager::Instance().ShowLoading();
    social.CallFBLogin(AppEventManager::FacebookLoginFromWhere::Option_Popup);
  } else {
    PopupManager::Instance().Open(PopupType::PopupConnectionLost);
  }
}

void PopupSetting::OnPressCopyToClipboard() {
  AndroidNativeUtils::SetTextToClipboard(COPY_FORMAT_PREFIX + PlayerDataManager::GetDeviceID());
  AndroidNativeUtils::ShowToast(COPIED_TOAST);
}

}  // namespace game
