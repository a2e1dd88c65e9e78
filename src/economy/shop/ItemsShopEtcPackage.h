/*
 * Declares a shop row that sells one ad-removing product and lets other objects subscribe to its
 * sale. SetData must bind the record and product before the button is pressed, because the
 * purchase and its events read the fields it stores.
 */
#pragma once

#include <functional>
#include <vector>

#include "economy/shop/PopupShopCoin.h"
#include "economy/shop/ShopCoinPackageData.h"
#include "economy/shop/StoreService.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "services/analytics/AppEventManager.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// The shop's ad-free row. The coin shop keeps it hidden: ads are removed by the ad-free pack.
class ItemsShopEtcPackage : public engine::Component {
 public:
  engine::Ref<engine::Text> TextName;
  engine::Ref<engine::Text> TextPrice;
  engine::Ref<engine::Button> ButtonPurchase;
  ShopCoinPackageData coinPackageData;
  int productType = 0;
  AppEventManager::PurchaseTypeOfPopup purchaseTypeOfPopup = AppEventManager::PurchaseTypeOfPopup::NoAdsPack;
  PopupShopCoin::CoinShopType coinShopType = PopupShopCoin::CoinShopType::Regular;

  // Raised after a purchase.
  int AddShopListener(std::function<void()> listener);
  // Takes the id AddShopListener returned; an unknown id changes nothing.
  void RemoveShopListener(int id);

  void SetData(const ShopCoinPackageData& record, int product, PopupShopCoin::CoinShopType shopType,
               AppEventManager::PurchaseTypeOfPopup popupType);
  void OnPressPurchaseButton();
  void OnPurchaseSuccess(const StorePurchase& purchase);
  void OnPurchaseFailed(PurchaseFailureReason reason);

 private:
  struct Listener {
    int id;
    std::function<void()> fn;
  };
  // Kept in the order of subscription, which is also the order of calling.
  std::vector<Listener> eventShop_;
  // The next id to hand out. It starts at 1, so 0 is not a valid id.
  int nextId_ = 1;
};

}  // namespace game
