#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "data/player/BoosterType.h"
#include "data/player/ServerItemIndex.h"
#include "economy/shop/StoreService.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/Popup.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

// A store pack of one booster kind and coins, offered once per kind to a player who runs out of
// it, or a seasonal pack of coins sold by the season wheels. A bought pack is remembered for
// good. One class serves every pack popup; its template names the pack.
class PopupBoosterPack : public Popup {
 public:
  using BoosterPackType = game::BoosterPackType;
  // The plain setting that names the pack kind last sold for a product, so that a purchase the
  // store reports again after a restart grants that pack.
  static constexpr const char* KEY_PENDING_PACK = "BoosterPackSold_";

  // What a pack's template holds.
  struct Contents {
    PopupType popup = PopupType::PopupNone;
    BoosterPackType kind = BoosterPackType::CandyPack;
    AppEventManager::PurchaseTypeOfPopup purchasePopupType{};
    AppEventManager::CoinPurchasedProductType coinPurchaseProductType{};
    int storeProductType = 0;
    ServerItemIndex rewardBoosterType = ServerItemIndex::None;
    int rewardBoosterCount = 0;
    int rewardCoinCount = 0;
    const char* title = "";
    const char* art = "";
  };

  // Set by the template.
  BoosterPackType boosterPackType = BoosterPackType::CandyPack;
  float priceDollar = 0;
  int rewardBoosterCount = 0;
  int rewardCoinCount = 0;
  engine::Ref<engine::UiImage> ImageRewardIcon;
  engine::Ref<engine::Text> TextBoosterCount;
  engine::Ref<engine::Text> TextCoinCount;
  engine::Ref<engine::Text> TextOldPrice;
  engine::Ref<engine::Text> TextPrice;
  // Set from the pack kind on opening (for CandyPack2 by the template).
  AppEventManager::PurchaseTypeOfPopup purchasePopupType{};
  AppEventManager::CoinPurchasedProductType coinPurchaseProductType{};
  int storeProductType = 0;
  ServerItemIndex rewardBoosterType = ServerItemIndex::None;
  AppEventManager::PurchaseReachedStep purchaseReachedStep = AppEventManager::PurchaseReachedStep::PopupOpened;
  std::optional<StorePurchase> purchase;

  // The packs by popup kind (89-93, 100-103); nullptr for another kind.
  static const Contents* ContentsOf(PopupType popup);
  static const Contents& ContentsOf(BoosterPackType kind);
  static const std::array<Contents, 9>& AllPacks();
  // The popup kind of a booster's pack (89-92); PopupNone for another kind.
  static PopupType PopupOfBooster(BoosterType kind);

  void OnPressButtonBuy();
  void OnPurchaseSuccess(const StorePurchase& bought);
  void OnPurchaseFailed(PurchaseFailureReason reason);
  void OnEventClose() override;
  void SendAppEventPurchaseFunnel(int beforeCoin, AppEventManager::PurchaseReachedStep step);

  // Grants a pack's contents with its books and marks it bought: what the success handler does
  // before it closes, and what a redelivered purchase gets. Returns the coins got.
  // `confirmed` runs after the purchase events, before the pay count moves on (the selling
  // popup's funnel step).
  static int GrantPack(const Contents& pack, int coinsBefore, float dollars,
                       const std::function<void(int coins)>& confirmed);

  // The templates of every pack popup and the redelivery grants of their products (6-9, 22, 23);
  // a second call changes nothing but the grants.
  static void Register();

 protected:
  void OnStart() override;

 private:
  bool closed_ = false;
};

}  // namespace game
