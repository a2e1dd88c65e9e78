/*
 * Drives three of the lobby's own icons: starter pack, sale and ad-free pack. The starter pack's
 * icon is fed its time from outside, while the other two read theirs from QBTimer on every update.
 * The ad-free icon also ends the ad-free state once its time has run out.
 */
#include "economy/events/LobbyIcons.h"

#include "data/player/QBTimer.h"
#include "economy/shop/PopupStarterPack.h"
#include "engine/ui/Text.h"
#include "services/ads/AdNetworkManager.h"
#include "ui/framework/PopupManager.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {
namespace {

bool Shown(const engine::Ref<engine::Entity>& obj) { return obj.Get() != nullptr && obj->IsActive(); }

void Show(const engine::Ref<engine::Entity>& obj, bool shown) {
  if (engine::Entity* e = obj.Get()) e->SetActive(shown);
}

}  // namespace

void UIIconStarterPack::Active(double remainTime) {
  if (engine::Text* t = txtremainTime.Get()) t->text = PopupStarterPack::RemainText(remainTime);
  Active();
}

void UIIconStarterPack::Active() {
  if (!GetEntity().IsActive()) GetEntity().SetActive(true);
}

void UIIconStarterPack::DeActive() {
  if (GetEntity().IsActive()) GetEntity().SetActive(false);
}

void IconSaleEvent::OnUpdate() {
  // Only the text is kept up to date here; LobbyIconStrip decides whether the icon shows.
  if (engine::Text* t = _txtRemainTime.Get()) t->text = QBTimer::GetReplaceTime3(QBTimer::Instance().GetSpendSaleTime());
}

void IconSaleEvent::OnClickSalePopup() { PopupManager::Instance().Open(PopupType::PopupSaleEvent); }

void IconAdFreePack::OnUpdate() {
  const std::int64_t remain = QBTimer::Instance().GetSpendTime(QBTimer::SLOT_NO_ADS_PACK, false);
  if (remain > 0) {
    // The entities' own state tells which face is up, so the swap happens only when the period
    // starts.
    if (!Shown(_adText[1])) {
      Show(_adText[1], true);
      Show(_adText[0], false);
    }
    _currentTimer = QBTimer::GetReplaceTime3(remain);
    // The text is written only when its formatted form changes, not on every frame.
    if (_currentTimer != _oldTimer) {
      if (engine::Text* t = _txtAdRemainTimer.Get()) t->text = _currentTimer;
      _oldTimer = _currentTimer;
    }
    return;
  }
  if (!Shown(_adText[0])) {
    Show(_adText[1], false);
    Show(_adText[0], true);
  }
  // No permanent ad-free purchase is sold, so an ended period always brings the banner back.
  if (!AdNetworkManager::Instance().NoAds) return;
  SceneControlManager& scenes = SceneControlManager::Instance();
  auto it = scenes.dicAllSceneClass.find(SceneType::Lobby);
  // A registered lobby scene ends the ad-free state itself; if there is none, the ad manager is
  // told directly.
  if (auto* lobby = it != scenes.dicAllSceneClass.end() ? dynamic_cast<SceneLobby*>(it->second.Get()) : nullptr) {
    lobby->SetNoAdsFalse();
  } else {
    AdNetworkManager::Instance().SetNoAdsFalse();
  }
}

void IconAdFreePack::OnActivePopup() { PopupManager::Instance().Open(PopupType::PopupAdFreePack); }

}  // namespace game
