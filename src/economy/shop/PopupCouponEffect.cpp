#include "economy/shop/PopupCouponEffect.h"

#include "ui/framework/PopupManager.h"

namespace game {

void PopupCouponEffect::Init(int rate) {
  for (const auto& ticket : _goSalePoint) {
    if (engine::Entity* e = ticket.Get()) e->SetActive(false);
  }
  if (engine::Entity* shown = _goSalePoint[rate == 20 ? 0 : 1].Get()) shown->SetActive(true);
  StartRoutine(CloseLater());
}

engine::Routine PopupCouponEffect::CloseLater() {
  co_await engine::Seconds{SHOW_SECONDS};
  PopupManager& popups = PopupManager::Instance();
  // Only while it is the top popup: Close always takes the top one.
  if (popups.CurrentPopup.Get() == this) OnEventClose();
}

}  // namespace game
