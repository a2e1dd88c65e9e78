#pragma once

#include <string>
#include <vector>

#include "economy/shop/PeriodEventData.h"
#include "economy/shop/StoreService.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/time/DateTime.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/Popup.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

// A seasonal pack (Christmas 94, Valentine 104): its template names the season, the contents,
// the dollar price for analytics and the discount shown; the popup shows the time left in the
// season's window and sells the one seasonal store product.
class PopupPeriodEventPack : public Popup {
 public:
  // What each season's template sells.
  struct Contents {
    int coins;
    std::vector<int> items;
    std::vector<int> counts;
    int discount;
  };
  static const Contents& ContentsOf(PeriodEvent season);

  PeriodEvent periodEventType = PeriodEvent::None;
  float priceDollarForLog = 9.99f;
  int discountRate = 0;
  std::vector<int> rewardBoosterType;
  std::vector<int> rewardBoosterCount;
  int rewardCoinCount = 0;
  std::vector<engine::Ref<engine::UiImage>> ImageRewardItems;
  std::vector<engine::Ref<engine::Text>> TextRewardCount;
  engine::Ref<engine::Text> TextCoin;
  engine::Ref<engine::Text> TextRemainTime;
  engine::Ref<engine::Text> TextOldPrice;
  engine::Ref<engine::Text> TextPrice;
  engine::Ref<engine::Text> TextDiscount;

  AppEventManager::PurchaseTypeOfPopup purchasePopupType = AppEventManager::PurchaseTypeOfPopup::Others;
  AppEventManager::CoinPurchasedProductType coinPurchaseProductType = AppEventManager::CoinPurchasedProductType::Etc;
  int storeProductType = 10;
  AppEventManager::PurchaseReachedStep purchaseReachedStep = AppEventManager::PurchaseReachedStep::PopupOpened;
  engine::DateTime endDateTime;

  void OnPressButtonBuy();
  void OnPurchaseSuccess(const StorePurchase& purchase);
  void OnPurchaseFailed(PurchaseFailureReason reason);
  void OnEventClose() override;
  void SendAppEventPurchaseFunnel(int beforeCoin, AppEventManager::PurchaseReachedStep step);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  bool started_ = false;
};

}  // namespace game
