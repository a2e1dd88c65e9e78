#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "economy/shop/StoreService.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/Popup.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

class StartPackData;

// The starter pack offer: 20 coins and the four boosters for one purchase, shown with the time
// left in its window.
class PopupStarterPack : public Popup {
 public:
  static constexpr int VARIANTS = 3;
  static constexpr float COUNTDOWN_SECONDS = 0.1f;
  static constexpr std::array<int, 5> rewardType{1, 7, 8, 17, 18};
  static constexpr std::array<int, 5> rewardCount{20, 1, 1, 1, 1};

  int CurrentStoreProductType = 5;
  AppEventManager::PurchaseReachedStep purchaseReachedStep = AppEventManager::PurchaseReachedStep::PopupOpened;
  // Run once when the popup closes.
  std::function<void()> ActionCloseEvent;
  std::shared_ptr<StartPackData> dataStartPack;
  std::array<engine::Ref<engine::Entity>, VARIANTS> ObjStarterPackType;
  engine::Ref<engine::Text> TextOldPrice;
  engine::Ref<engine::Text> TextSalePrice;
  engine::Ref<engine::Text> TextRemainTime;
  engine::Ref<engine::Transform> CoinIcon;
  engine::Ref<engine::UiImage> ImageBackBlocking;
  // The variant shown, by the player's level.
  int variant = 0;

  // Variant and product by the current level: up to 160 and up to 300 product 5, above product 21.
  static int VariantOf(int level);
  static int ProductOf(int level);
  // "hh:mm:ss" of a time span's day part.
  static std::string RemainText(double seconds);

  void OnPressButtonBuy();
  void OnPurchaseSuccess(const StorePurchase& purchase);
  void OnPurchaseFailed(PurchaseFailureReason reason);
  void OnEventClose() override;
  void SendAppEventPurchaseFunnel(int beforeCoin, AppEventManager::PurchaseReachedStep step);
  void DeleteCheckTime();
  float PriceDollar() const;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Routine CheckTime();
  bool counting_ = false;
  bool closed_ = false;
};

}  // namespace game
