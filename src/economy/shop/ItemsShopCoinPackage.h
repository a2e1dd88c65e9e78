#pragma once

#include <vector>

#include "economy/shop/PopupShopCoin.h"
#include "economy/shop/ShopCoinPackageData.h"
#include "economy/shop/StoreService.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "services/analytics/AppEventManager.h"

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace game {

// A purchasable bundle row: one store product for coins plus reward items. The coin shop binds
// its five bundles to rows like this; the level-clear popup binds its package row without a shop.
class ItemsShopCoinPackage : public engine::Component {
 public:
  engine::Ref<engine::Text> TextName;
  engine::Ref<engine::Text> TextPrice;
  engine::Ref<engine::Text> TextRewardCoin;
  std::vector<engine::Ref<engine::UiImage>> ImageRewardItems;
  std::vector<engine::Ref<engine::Text>> TextRewardValue;
  engine::Ref<engine::Button> ButtonPurchase;
  engine::Vec2 CoinEffectOffset{-82, 0};
  engine::Ref<engine::Text> _txtSalePoint;
  engine::Ref<PopupShopCoin> _popupShop;
  ShopCoinPackageData coinPackageData;
  int productType = 0;
  AppEventManager::PurchaseTypeOfPopup purchaseTypeOfPopup = AppEventManager::PurchaseTypeOfPopup::Regual_Coin_Store;
  PopupShopCoin::CoinShopType coinShopType = PopupShopCoin::CoinShopType::Regular;
  // Takes part in the coupon; needs its owning shop.
  bool _isSalePack = false;
  bool isInitIAP = false;

  void SetData(const ShopCoinPackageData& record, int product, PopupShopCoin::CoinShopType shopType,
               AppEventManager::PurchaseTypeOfPopup popupType);
  void ChangePrice();
  void OnPressPurchaseButton();
  void OnPurchaseSuccess(const StorePurchase& purchase);
  void OnPurchaseFailed(PurchaseFailureReason reason);
  // The product sold now: the coupon product while a coupon is held by a sale row.
  int CurrentProduct() const;
  // The analytics product type of a package product: the five bundles 22 to 26, else product + 12.
  static AppEventManager::CoinPurchasedProductType ProductTypeOf(int product);

 protected:
  void OnUpdate() override;

 private:
  // A bought row's button stays off for the row's life, whatever later price refreshes find.
  bool bought_ = false;
};

}  // namespace game
