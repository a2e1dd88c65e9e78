#include "ui/framework/UIManager.h"

#include "engine/platform/PlatformProfile.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "ui/framework/UIModalLoading.h"

namespace game {

void UIManager::ShowLoading() {
  if (IsModalLoading) return;
  IsModalLoading = true;
  if (UIModalLoading* overlay = modalLoading.Get()) overlay->FadeIn();
}

void UIManager::HideLoading() {
  if (!IsModalLoading) return;
  IsModalLoading = false;
  if (UIModalLoading* overlay = modalLoading.Get()) overlay->FadeOut();
}

void UIManager::SetCoinCurrencyMenuLayer(bool isPopupOverLayer) {
  engine::Camera* camera = CoinCurrencyCamera.Get();
  if (camera == nullptr) return;
  if (engine::Entity* root = camera->GetEntity().Parent()) {
    if (!root->IsActive()) root->SetActive(true);
  }
  camera->depth = isPopupOverLayer ? COIN_BAR_DEPTH_OVER_POPUPS : COIN_BAR_DEPTH_UNDER_POPUPS;
}

void UIManager::HideCoinCurrentMenuLayer() {
  engine::Camera* camera = CoinCurrencyCamera.Get();
  if (camera == nullptr) return;
  if (engine::Entity* root = camera->GetEntity().Parent()) root->SetActive(false);
}

void UIManager::ShowDoubleShopCoinAlarm(bool show) {
  engine::Entity* badge = ObjDoubleShopCoinAlarm.Get();
  if (badge == nullptr) return;
  badge->SetActive(show);
  HideDailyFreeCoinTag();
}

void UIManager::HideDailyFreeCoinTag() {
  if (engine::Entity* badge = ObjFreeShopCoinAlarm.Get()) badge->SetActive(false);
}

void UIManager::OffPopupShopCoin() {
  if (engine::Button* button = ButtonAddCoin.Get()) button->SetInteractable(true);
}

void UIManager::DisableEventSystem() {
  engine::EventSystem& events = engine::EventSystem::Get();
  eventSystemRemembered_ = events.IsEnabled();
  events.SetEnabled(false);
}

void UIManager::EnableEventSystem() {
  if (!eventSystemRemembered_) return;
  engine::EventSystem::Get().SetEnabled(true);
  eventSystemRemembered_ = false;
}

void UIManager::SetEventSystem(bool isOn) { engine::EventSystem::Get().SetEnabled(isOn); }

void UIManager::CancelBooster() {
  if (eventCancelBooster.HasSubscribers()) eventCancelBooster.Raise();
}

engine::SpriteRef UIManager::GetServerRewardItemTypeSprite(int itemIndex) const {
  if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= SpriteBlockType.size()) return nullptr;
  return SpriteBlockType[static_cast<std::size_t>(itemIndex)];
}

std::string UIManager::GetLocalPushDesc(int index) {
  // The shipped mobile build is the Android one, whose notifications show no emoji.
  return GetLocalPushDesc(index, engine::PlatformProfile::Current().isMobile);
}

std::string UIManager::GetLocalPushDesc(int index, bool android) {
  switch (index) {
    case 1:
      return android ? "Need some sweets? :D It`s Lurivan time"
                     : "\U0001F36C \U0001F36C Need some sweets? \U0001F603 It`s Lurivan time! \U0001F493";
    case 2:
      return android ? "Delicious candies await you. Head into the game now :)"
                     : "\U0001F36D \U0001F60D \U0001F36D Delicious candies await you\nHead into the game now";
    case 3:
      return android ? "The sweetest match-3 game ever! PLAY NOW :D"
                     : "The Sweetest \U0001F36C Match-3 Game Ever! PLAY NOW \U0001F603";
    case 4:
      return android ? "Ready to crush candies? :v PLAY NOW"
                     : "Ready to CRUSH \U0001F44A candies? PLAY NOW\U0001F36C \U0001F60D \U0001F36C";
    case 6:
      return android ? "Your life just restored! You will win this time"
                     : "\u2764\uFE0F LIFE restored! You will win this time \U0001F44D";
    case 7:
      return android ? "Your friend just sent you a life! Come back and PLAY!"
                     : "\u2764\uFE0F Your Friend just sent you a LIFE! \u2764\uFE0F Come back & PLAY~!";
    case 8:
      return android ? "Now you have FULL LIFE again!"
                     : "Your LIFE is FULL \U0001F44D now! \u2764\uFE0F \u2764\uFE0F \u2764\uFE0F \u2764\uFE0F "
                       "\u2764\uFE0F";
    case 12:
      return "Check your today's fortune!";
    case 13:
      return android ? "1 Hour Left! Road to Dadev Uzuvu is closing."
                     : "\u23F0 1 Hour Left! Road to Dadev Uzuvu is closing.";
    case 14:
      return android ? "6 Hours, FINAL Chance to get to Dadev Uzuvu!"
                     : "\u23F0 6 Hours, FINAL Chance to get to Dadev Uzuvu!";
    default:
      break;
  }
  if (index >= 100 && index <= 199) {
    return android ? "The sweetest time. Spend a little time and have some fun ;)"
                   : "\u23F0 Sweet Time Again! \u23F0 Come back to Lurivan and have some fun \U0001F603";
  }
  if (index >= 200 && index <= 299) {
    return android ? "Have lunch with SWEETEST puzzle game! Play Now!"
                   : "LUNCH BREAK! \U0001F374 PLAY Yummy & Sweet game NOW \U0001F3AE";
  }
  if (index >= 300 && index <= 399) {
    return android ? "Ready to crush some candies? :v PLAY NOW!"
                   : "Happy meal \U0001F374with the Family & PLAY Lurivan!\U0001F3AE";
  }
  if (index >= 400 && index <= 499) {
    return android ? "Time to relax with sweet game. PLAY NOW!"
                   : "Time to relax \u2615\uFE0F with sweet game.PLAY NOW!";
  }
  if (index >= 500 && index <= 599) return "Check your today's fortune!";
  return "";
}

void UIManager::SetResolution(engine::Vec2 resolution) {
  referenceResolution = resolution;
  if (eventChangeResolution.HasSubscribers()) eventChangeResolution.Raise(resolution);
}

void UIManager::OnFixedStep() {
  if (!eventOrientation.HasSubscribers()) return;
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  int announce = ORIENTATION_NONE;
  if (width > height && CurrentOrientationLandscapeOrPortrait != ORIENTATION_LANDSCAPE_LEFT) {
    announce = ORIENTATION_LANDSCAPE_LEFT;
  } else if (height >= width && CurrentOrientationLandscapeOrPortrait != ORIENTATION_PORTRAIT) {
    announce = ORIENTATION_PORTRAIT;
  }
  if (announce == ORIENTATION_NONE) return;
  CurrentOrientationLandscapeOrPortrait = announce;
  eventOrientation.Raise(announce);
}

}  // namespace game
