#pragma once

#include <array>
#include <functional>
#include <memory>

#include "economy/shop/OfferData.h"
#include "economy/shop/StoreService.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/Popup.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// The special offer of popups 109 to 111: a store pack of coins and boosters at a large discount
// for a player who keeps failing. What it shows and sells follows the step in the player's
// OfferData; its close records whether the showing ended in a purchase.
class PopupSpecialOffer : public Popup {
 public:
  static constexpr int FAIL_STREAK = 3;
  static constexpr std::array<int, OfferData::REWARDS> rewardType{1, 7, 8, 17, 18};

  AppEventManager::PurchaseReachedStep purchaseReachedStep = AppEventManager::PurchaseReachedStep::PopupOpened;
  std::shared_ptr<OfferData> currentOpperData;
  // Run once when the popup closes.
  std::function<void()> ActionCloseEvent;
  std::array<engine::Ref<engine::Text>, OfferData::REWARDS> textRewardCount;
  engine::Ref<engine::Text> textPrice;
  engine::Ref<engine::Text> textSale;
  engine::Ref<engine::Entity> objAds;
  engine::Ref<engine::Transform> coinIcon;
  StorePurchase purchase;

  // The offer step shown, 1 to 3 (anything else reads as 1).
  int Offer() const;
  static int OfferOf(const OfferData* data);
  static int ProductOf(int offer);
  static PopupType PopupOf(int offer);
  float PriceDollar() const;

  // The lobby's and the daily spin's test: with no popup open, after more than three failures,
  // the starter pack out of its window or bought, and the ladder due, the next offer is queued.
  static void QueueOfferIfDue();
  // The goods of an offer (its five pairs) and the books of its purchase: coin and purchase
  // events, the pay count, the double shop after a first purchase, the pay information.
  // `beforePayCount` runs after the events and before the pay count grows.
  static void GrantOfferGoods(int offer);
  static void BookPurchase(int offer, int coinsBefore, int level, float priceDollar,
                           const std::function<void()>& beforePayCount);
  // A purchase of the offer's product paid before a restart: its goods and books.
  static void Redeliver(int offer);

  void OnPressYesOrNo();
  void OnPressButtonBuy();
  void OnPurchaseSuccess(const StorePurchase& purchase);
  void OnPurchaseFailed(PurchaseFailureReason reason);
  void OnEventClose() override;
  void OnOfferClose();
  void SendAppEventPurchaseFunnel(int beforeCoin, AppEventManager::PurchaseReachedStep step);

 protected:
  void OnStart() override;

 private:
  bool closed_ = false;
};

}  // namespace game
