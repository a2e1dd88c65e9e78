/*
 * Sells one bundle of coins and reward items from a row and grants it when the store says yes.
 * SetData fills the labels and the price; if the store is not ready then, the first update that
 * finds it ready fills the price in. A press hands two handlers to IAPManager, and whichever
 * answer comes removes the loading overlay. Success grants the goods, reports the events, moves
 * the pay count and double-coin offer on, starts the coin effect, then saves the pay info and
 * locks the button.
 */
#include "economy/shop/ItemsShopCoinPackage.h"

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/util/Utils.h"
#include "economy/shop/IAPManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

// The temp box field holds a point in time, not a duration, whatever its name says. The cast drops
// the fraction, so 3.9 seconds are reported as 3.
int SecondsSinceStep() {
  return static_cast<int>(
      engine::DateTime::Now().SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
}

// Looks only at the label's direct parent, so the price text must sit immediately under its
// button. A missing label or a label without a parent gives null, which ChangePrice skips.
engine::Button* ButtonOf(const engine::Ref<engine::Text>& price) {
  engine::Text* t = price.Get();
  engine::Entity* parent = t != nullptr ? t->GetEntity().Parent() : nullptr;
  return parent != nullptr ? parent->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

// Product 12, CoinPackage_2, is one past the first bundle and gives Candy_Bundle + 1; product 3,
// Coin4, lies outside the bundles and gives 15.
AppEventManager::CoinPurchasedProductType ItemsShopCoinPackage::ProductTypeOf(int product) {
  const int first = static_cast<int>(IAPManager::StoreProductType::CoinPackage_1);
  if (product >= first && product < first + ShopCoinPackageData::BUNDLE_COUNT) {
    return static_cast<AppEventManager::CoinPurchasedProductType>(
        static_cast<int>(AppEventManager::CoinPurchasedProductType::Candy_Bundle) + product - first);
  }
  return static_cast<AppEventManager::CoinPurchasedProductType>(product + 12);
}

void ItemsShopCoinPackage::SetData(const ShopCoinPackageData& record, int product, PopupShopCoin::CoinShopType shopType,
                                   AppEventManager::PurchaseTypeOfPopup popupType) {
  coinPackageData = record;
  productType = product;
  coinShopType = shopType;
  purchaseTypeOfPopup = popupType;
  if (engine::Text* points = _txtSalePoint.Get()) points->text = "+" + std::to_string(record.salePrice);
  if (engine::Text* name = TextName.Get()) name->text = record.name;
  // Must follow the assignment of productType, from which CurrentProduct derives the product to
  // price. A sale row needs _isSalePack set by now too, or the regular price is shown.
  ChangePrice();
  if (engine::Text* coins = TextRewardCoin.Get()) coins->text = Utils::GetCurrencyNumberString(record.coinValue);
  // A record may hold more rewards than the row has icons or labels. The surplus is not drawn but
  // is still granted, because OnPurchaseSuccess walks the record and not the widgets.
  for (std::size_t k = 0; k < record.listRewardItemDatas.size(); ++k) {
    const RewardItemData& item = record.listRewardItemDatas[k];
    if (k < ImageRewardItems.size()) {
      if (engine::UiImage* icon = ImageRewardItems[k].Get()) {
        icon->sprite =
            UIManager::Instance().GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(item.item_index));
      }
    }
    if (k < TextRewardValue.size()) {
      if (engine::Text* value = TextRewardValue[k].Get()) value->text = "x" + std::to_string(item.value);
    }
  }
}

// Worked out at each call instead of being stored, so a press sells what the coupon state says at
// that moment. productType itself stays the base product, which ProductTypeOf needs to recognise a
// bundle.
int ItemsShopCoinPackage::CurrentProduct() const {
  return _isSalePack ? PopupShopCoin::CouponProduct(productType, true) : productType;
}

void ItemsShopCoinPackage::ChangePrice() {
  IAPManager& iap = IAPManager::Instance();
  // Before the store is ready the label and button stay as they were; OnUpdate repeats the call
  // later.
  if (!iap.IsStoreInitialized) return;
  if (engine::Text* price = TextPrice.Get()) {
    price->text = IAPManager::GetPrettyLocalizedPriceString(iap.GetProductPrice(CurrentProduct()));
  }
  if (engine::Button* b = ButtonOf(TextPrice))
    b->SetInteractable(!bought_ && iap.AvailableToPurchaseProduct(productType));
}

void ItemsShopCoinPackage::OnUpdate() {
  // The flag makes this catch-up happen once. Any later change of price, such as a coupon being
  // used, needs its own call of ChangePrice.
  if (!isInitIAP && IAPManager::Instance().IsStoreInitialized) {
    ChangePrice();
    isInitIAP = true;
  }
}

void ItemsShopCoinPackage::OnPressPurchaseButton() {
  // The store may answer after the row is destroyed, so the handlers hold a Ref and test it
  // instead of keeping a bare this.
  const engine::Ref<ItemsShopCoinPackage> self(this);
  const bool started = IAPManager::Instance().BuyProduct(
      CurrentProduct(),
      [self](const StorePurchase& p) {
        if (ItemsShopCoinPackage* row = self.Get()) row->OnPurchaseSuccess(p);
      },
      [self](PurchaseFailureReason r) {
        if (ItemsShopCoinPackage* row = self.Get()) row->OnPurchaseFailed(r);
      },
      *this);
  // On false no handler will ever run, and only the handlers remove the overlay, so it must not be
  // shown.
  if (!started) return;
  UIManager::Instance().ShowLoading();
  AppEventManager::Instance().SendAppEventPurchaseFunnelButtonClicked(purchaseTypeOfPopup, 0,
                                                                      coinPackageData.priceDollar, SecondsSinceStep());
}

void ItemsShopCoinPackage::OnPurchaseSuccess(const StorePurchase& /*purchase*/) {
  UIManager& ui = UIManager::Instance();
  PopupShopCoin* shop = _popupShop.Get();
  const bool sale = _isSalePack && shop != nullptr;
  // Input goes off before the overlay is lifted, leaving no gap for a tap ahead of the shop's
  // effect chain.
  if (sale) ui.SetEventSystem(false);
  ui.HideLoading();
  AppEventManager::m_TempBox().coinProductType = ProductTypeOf(productType);
  PlayerDataManager& player = PlayerDataManager::Instance();
  // Read before the grant, since the events report the balance the player had before buying.
  const int coinsBefore = player.Coin();
  // Sums all coins of the bundle for the events and the effect: a coinValue of 1000 with a Coin
  // reward of 200 gives 1200.
  int coins = coinPackageData.coinValue;
  player.IncreaseCoin(coinPackageData.coinValue);
  for (const RewardItemData& item : coinPackageData.listRewardItemDatas) {
    player.RewardServerItem(static_cast<ServerItemIndex>(item.item_index), item.value,
                            static_cast<std::int32_t>(AppEventManager::ItemEarnedBy::Package_Product), -1, false);
    if (item.item_index == static_cast<int>(ServerItemIndex::Coin)) coins += item.value;
  }
  // A level is reported only when buying inside the game scene with a map loaded; elsewhere it is
  // -1.
  const int level =
      SceneControlManager::Instance().CurrentSceneType == SceneType::Game && MapData::main ? MapData::main->gid : -1;
  const float price = coinPackageData.priceDollar;
  AppEventManager& events = AppEventManager::Instance();
  events.SendAppEventCoinPurchased(level, coinsBefore, coins, 0, price);
  events.SendAppEventPurchased(level, coinsBefore, coins, 0, price);
  events.SendAppEventCoinEarned(level, coinsBefore, coins, player.Coin(),
                                AppEventManager::ItemEarnedBy::Purchased_with_Real_Money);
  // Has to run before PayCount is raised below, or the count would no longer be 0 for the first
  // purchase.
  if (player.PayCount == 0) events.SendAppEventFirstTimePurchase(level, coinsBefore, coins, 0, price, 0);
  // Every package row reports the regular store's type here, whatever its own.
  events.SendAppEventPurchaseFunnelConfirmed(AppEventManager::PurchaseTypeOfPopup::Regual_Coin_Store, coinsBefore, 0,
                                             price, SecondsSinceStep());
  AppEventManager::m_TempBox().IsPay = true;
  player.PayCount += 1;
  // The first payment ever, made in the regular shop, turns the offer on; any purchase in the
  // double-coin shop uses it up. A second regular purchase changes neither.
  if (player.PayCount == 1 && coinShopType == PopupShopCoin::CoinShopType::Regular) {
    player.EnabledDoubleShopCoin = true;
    ui.ShowDoubleShopCoinAlarm(true);
  } else if (coinShopType == PopupShopCoin::CoinShopType::DoubleCoin) {
    player.EnabledDoubleShopCoin = false;
    ui.ShowDoubleShopCoinAlarm(false);
  }
  UIManager::holdOnUpdateCoin = true;
  // The same number SetData shows with a plus sign, handed over before the chain starts.
  if (shop != nullptr) shop->_currentPoint = coinPackageData.salePrice;
  engine::Transform* from = TextRewardCoin.Get() != nullptr ? &TextRewardCoin->GetTransform() : &GetTransform();
  if (sale) {
    shop->BeginChain();
    // The shop may close while the coins are still flying; the next step is then skipped.
    const engine::Ref<PopupShopCoin> owner(shop);
    auto next = [owner] {
      if (PopupShopCoin* s = owner.Get()) s->CallBackEffect();
    };
    if (shop->_lobbyCoinEndPos.Get() != nullptr) {
      ui.ShowGetLobbyCoinEffect(from, CoinEffectOffset, next, coins, shop->_lobbyCoinEndPos.Get());
    } else {
      ui.ShowGetCoinEffect(from, CoinEffectOffset, next, coins);
    }
  } else {
    ui.ShowGetCoinEffect(from, CoinEffectOffset, {}, coins);
  }
  // Comes after PayCount and the double-coin flag have their new values, so that what is saved is
  // up to date.
  player.SavePayInfo();
  player.IncStepPackageIndex();
  bought_ = true;
  if (engine::Button* b = ButtonPurchase.Get()) b->SetInteractable(false);
}

void ItemsShopCoinPackage::OnPurchaseFailed(PurchaseFailureReason reason) {
  UIManager::Instance().HideLoading();
  // Cancelling was the player's own choice, so it brings up no failure popup.
  if (reason != PurchaseFailureReason::UserCancelled)
    PopupManager::Instance().Open(PopupType::PopupInAppPurchaseFailed);
  UIManager::Instance().SetEventSystem(true);
}

}  // namespace game
