#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/player/ServerItemIndex.h"
#include "economy/shop/StoreService.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/Popup.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// A popup the season-offer check opens in front of the coin shop: its close action may open the
// shop after it.
class ISeasonShopPopup {
 public:
  virtual ~ISeasonShopPopup() = default;
  std::function<void()> ActionCloseEvent;
};

// The event sale packs: one discounted pack of coins and boosters for store money. The two event
// sales (Halloween 115, Saint Patrick 117) have a payer and a non-payer variant; the general
// sale (122) has one and always grants the payer column. What differs is told by `Kind`.
class PopupEventSale : public Popup, public ISeasonShopPopup {
 public:
  static constexpr int ITEMS = 7;
  static constexpr std::array<ServerItemIndex, ITEMS> rewardType{
      ServerItemIndex::Coin,         ServerItemIndex::BoosterHammer,   ServerItemIndex::BoosterCandyPack,
      ServerItemIndex::BoosterHBomb, ServerItemIndex::BoosterVBomb,    ServerItemIndex::PreBoosterHBomb,
      ServerItemIndex::PreBoosterSimpleBomb};
  static constexpr std::array<int, ITEMS> rewardCount_Pay{250, 3, 3, 3, 3, 0, 0};
  static constexpr std::array<int, ITEMS> rewardCount_Nonpay{25, 1, 0, 0, 0, 1, 1};
  static constexpr const char* GENERAL_FULL_PRICE = "$29.99";

  // One sale's table, payer entry first where there are two.
  struct Kind {
    PopupType type;
    bool hasVariants;
    std::array<int, 2> product;
    std::array<const char*, 2> saleRate;
    // Store products whose prices are the full prices; -1: GENERAL_FULL_PRICE.
    std::array<int, 2> fullPriceProduct;
    std::array<const char*, 2> subTitle;  // nullptr: the scene's title
    std::array<AppEventManager::PurchaseTypeOfPopup, 2> funnel;
    std::array<AppEventManager::CoinPurchasedProductType, 2> coinProduct;
    AppEventManager::CoinCategory coinCategory;
    AppEventManager::ItemEarnedBy earnedBy;
  };
  static const Kind& KindOf(PopupType type);

  std::vector<std::string> saleRate;
  std::vector<std::string> subTitle;
  AppEventManager::PurchaseReachedStep purchaseReachedStep = AppEventManager::PurchaseReachedStep::PopupOpened;
  int CurrentStoreProductType = 0;
  engine::Ref<engine::Text> textOrigionPrice;
  engine::Ref<engine::Text> textPrice;
  engine::Ref<engine::Text> textsaleOff;
  engine::Ref<engine::Text> textRewardCoin;
  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Text> _txtRemainTime;
  engine::Ref<engine::Entity> objPay;
  engine::Ref<engine::Entity> objNonPay;
  engine::Ref<engine::Transform> rectIconCoin;
  StorePurchase purchaseEvent;
  bool IsPayUser = true;

  void SetContents();
  void SetRemainTime();
  void OnPressButtonBuy();
  void OnPurchaseSuccess(const StorePurchase& purchase);
  void OnPurchaseFailed(PurchaseFailureReason reason);
  void OnEventClose() override;
  float GetPriceDollar() const;
  AppEventManager::PurchaseTypeOfPopup GetAppEventPurchaseType() const;
  void SendAppEventPurchaseFunnel(int coinsBefore, AppEventManager::PurchaseReachedStep step);
  void OpenDoubleShopCoinAfterPurchased();

  // What a purchase of the sale's product gives and books, shared by the popup's success and the
  // store's redelivery of a purchase no popup waits for: the goods with their coin and purchase
  // events (returns the coins given)...
  static int GrantGoods(const Kind& kind, bool payer, int gid, int coinsBefore);
  // ...then PayCount with the double coin shop, the pay information and the event's special shop.
  static void BookPurchase(const Kind& kind);
  // The redelivery grants of products 28-31 and 54, for the game's installation.
  static void InstallRedeliveryGrants();

 protected:
  void OnStart() override;
  void OnUpdate() override;

  const Kind& kind() const { return KindOf(m_PopupType); }
  int Variant() const { return IsPayUser ? 0 : 1; }

 private:
  bool started_ = false;
};

class PopupSlotSale final : public PopupEventSale {};
class PopupSaintSale final : public PopupEventSale {};
// The general sale knows its texts by names of its own; they are the pack's texts, so the shared
// steps fill them as they fill the event sales'. Its title keeps the scene's text (no subtitles).
class PopupSaleEvent final : public PopupEventSale {
 public:
  engine::Ref<engine::Text>& _textOrigionPrice = textOrigionPrice;
  engine::Ref<engine::Text>& _txtPrice = textPrice;
  engine::Ref<engine::Text>& _textsaleOff = textsaleOff;
  engine::Ref<engine::Text>& _textRewardCoin = textRewardCoin;
  engine::Ref<engine::Text>& _textTitle = textTitle;
};

}  // namespace game
