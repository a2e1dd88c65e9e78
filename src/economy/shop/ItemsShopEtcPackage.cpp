/*
 * Sells the product that removes advertising from a shop row, and tells subscribers when it has
 * been bought. SetData binds a product and, if the store is ready, its price; a press goes through
 * IAPManager, which later runs one of the two handlers at most. Success books the payment and the
 * double-coin offer, saves, switches ads off and calls the listeners last, so they find everything
 * already changed.
 */
#include "economy/shop/ItemsShopEtcPackage.h"

#include <algorithm>

#include "data/player/PlayerDataManager.h"
#include "economy/shop/IAPManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/UIManager.h"

namespace game {

// Ids count upwards and are not reused within a row, so an old id can't remove a newer listener.
// Listeners run in the order they were added.
int ItemsShopEtcPackage::AddShopListener(std::function<void()> listener) {
  const int id = nextId_++;
  eventShop_.push_back({id, std::move(listener)});
  return id;
}

void ItemsShopEtcPackage::RemoveShopListener(int id) {
  std::erase_if(eventShop_, [id](const Listener& l) { return l.id == id; });
}

void ItemsShopEtcPackage::SetData(const ShopCoinPackageData& record, int product, PopupShopCoin::CoinShopType shopType,
                                  AppEventManager::PurchaseTypeOfPopup popupType) {
  coinPackageData = record;
  productType = product;
  coinShopType = shopType;
  purchaseTypeOfPopup = popupType;
  if (engine::Text* name = TextName.Get()) name->text = record.name;
  IAPManager& iap = IAPManager::Instance();
  // Nothing in this class retries later, so a caller that binds the row too early has to call
  // SetData again to get a price.
  if (!iap.IsStoreInitialized) return;
  if (engine::Text* price = TextPrice.Get())
    price->text = IAPManager::GetPrettyLocalizedPriceString(iap.GetProductPrice(product));
  if (engine::Button* b = ButtonPurchase.Get()) b->SetInteractable(iap.AvailableToPurchaseProduct(product));
}

void ItemsShopEtcPackage::OnPressPurchaseButton() {
  const engine::Ref<ItemsShopEtcPackage> self(this);
  const bool started = IAPManager::Instance().BuyProduct(
      productType,
      [self](const StorePurchase& p) {
        if (ItemsShopEtcPackage* row = self.Get()) row->OnPurchaseSuccess(p);
      },
      [self](PurchaseFailureReason r) {
        if (ItemsShopEtcPackage* row = self.Get()) row->OnPurchaseFailed(r);
      },
      *this);
  // Without a started purchase no handler comes to hide the overlay.
  if (!started) return;
  UIManager::Instance().ShowLoading();
  const int seconds = static_cast<int>(
      engine::DateTime::Now().SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
  AppEventManager::Instance().SendAppEventPurchaseFunnelButtonClicked(purchaseTypeOfPopup, 0,
                                                                      coinPackageData.priceDollar, seconds);
}

void ItemsShopEtcPackage::OnPurchaseSuccess(const StorePurchase& /*purchase*/) {
  UIManager& ui = UIManager::Instance();
  ui.HideLoading();
  AppEventManager::m_TempBox().coinProductType = AppEventManager::CoinPurchasedProductType::NoAdsPack;
  PlayerDataManager& player = PlayerDataManager::Instance();
  // No coins are granted here, so one balance serves as both the before and the after value, with
  // 0 as the amount gained.
  const int coins = player.Coin();
  const float price = coinPackageData.priceDollar;
  AppEventManager& events = AppEventManager::Instance();
  events.SendAppEventCoinPurchased(-1, coins, 0, 0, price);
  events.SendAppEventPurchased(-1, coins, 0, 0, price);
  events.SendAppEventCoinEarned(-1, coins, 0, coins, AppEventManager::ItemEarnedBy::Purchased_with_Real_Money);
  // Tests the count before it is raised on the next line.
  if (player.PayCount == 0) events.SendAppEventFirstTimePurchase(-1, coins, 0, 0, price, 0);
  player.PayCount += 1;
  // An ad-free purchase counts as a payment like any other: it can open the double-coin offer or
  // use it up, although it sells no coins.
  if (player.PayCount == 1 && coinShopType == PopupShopCoin::CoinShopType::Regular) {
    player.EnabledDoubleShopCoin = true;
    ui.ShowDoubleShopCoinAlarm(true);
  } else if (coinShopType == PopupShopCoin::CoinShopType::DoubleCoin) {
    player.EnabledDoubleShopCoin = false;
    ui.ShowDoubleShopCoinAlarm(false);
  }
  player.SavePayInfo();
  player.IncStepPackageIndex();
  if (engine::Button* b = ButtonPurchase.Get()) b->SetInteractable(false);
  AdNetworkManager& ads = AdNetworkManager::Instance();
  ads.SetNoAds();
  ads.DestoryBanner();
  // Runs over a copy, because a listener may add or remove listeners and so change the vector
  // during the loop. One removed in this round is still called; one added waits for the next
  // purchase.
  const std::vector<Listener> snapshot = eventShop_;
  for (const Listener& l : snapshot) l.fn();
}

void ItemsShopEtcPackage::OnPurchaseFailed(PurchaseFailureReason reason) {
  UIManager::Instance().HideLoading();
  // A purchase the player cancelled ends silently.
  if (reason != PurchaseFailureReason::UserCancelled)
    PopupManager::Instance().Open(PopupType::PopupInAppPurchaseFailed);
}

}  // namespace game
