#pragma once

#include "economy/shop/PopupShopCoin.h"
#include "engine/core/Entity.h"

namespace game {

// The layouts of the shop's popups (the coin shops 11, 72, 73, the starter pack 34, the seasonal
// packs 94 and 104, the coupon popups 120 and 121) and of the lobby's shop panels, in the art of
// scripts/shop_art.py.
class ShopTemplates {
 public:
  // Registers the popup kinds' templates; a second call changes nothing.
  static void Register();
  // A lobby shop panel of that kind filling `parent`.
  static PopupShopCoin& BuildLobbyPanel(engine::Entity& parent, PopupShopCoin::CoinShopType type);
};

}  // namespace game
