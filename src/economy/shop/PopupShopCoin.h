#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/server/ResPackets.h"
#include "economy/shop/ShopCoinPackageData.h"
#include "economy/shop/StoreService.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/Popup.h"

namespace engine {
class Button;
class RectTransform;
class Slider;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class ItemsShopCoinPackage;

// The coin shop: coin rows from the server's coin table, the five bundles, the daily free coin
// paid by a rewarded video, and the coupon gauge whose full coupon sells the next purchase as a
// cheaper product. One class serves the shop popups (11 regular, 73 double-coin, 72) and the
// lobby's two shop panels.
class PopupShopCoin : public Popup {
 public:
  enum class CoinShopType {
    Regular = 0,
    PushOpened = 1,
    DoubleCoin = 2,
    StepDoubleCoin = 3,
    CoinSaleEvent = 4,
    StepSalePackage = 5,
    GameOver = 6
  };
  static constexpr int ROWS = 5;
  static constexpr int FULL_POINTS = 100;
  static constexpr int FREE_COIN_SLOT = 2;
  static constexpr int FREE_COIN_SECONDS = 4 * 3600;
  static constexpr int FREE_COIN_AMOUNT = 2;
  static constexpr const char* KEY_LAST_DAILY_FREE_COIN = "LastDailyFreeCoin";
  static constexpr float GAUGE_TWEEN_SECONDS = 0.1f;
  static constexpr float POINT_LABEL_SECONDS = 1.2f;

  int buyingItemIndex = -1;
  int buyingItemListIndex = 0;
  std::vector<int> listCoinItemIndex;
  std::vector<engine::Ref<engine::Entity>> listItem;
  AppEventManager::PurchaseReachedStep purchaseReachedStep = AppEventManager::PurchaseReachedStep::PopupOpened;
  CoinShopType coinShopType = CoinShopType::Regular;
  AppEventManager::PurchaseTypeOfPopup purchaseTypeOfPopup = AppEventManager::PurchaseTypeOfPopup::Regual_Coin_Store;
  engine::Ref<engine::UiImage> ImageBackBlocking;
  std::vector<engine::Ref<ItemsShopCoinPackage>> shopCoinPackageBehavior;
  engine::Ref<engine::Entity> ObjDailyFreeCoin;
  engine::Ref<engine::Entity> objAdsFree;
  engine::Ref<engine::RectTransform> rectContent;
  engine::Ref<engine::Text> _txtAdTimer;
  engine::Ref<engine::Entity> _objAdIcon;
  engine::Ref<engine::Slider> _sldSalePoint;
  engine::Ref<engine::Text> _txtSalePoint;
  engine::Ref<engine::Transform> _saleEndPos;
  std::array<engine::Ref<engine::Button>, 2> _saleCouponIcon;
  std::vector<engine::Ref<engine::Text>> _txtPackItemSaleList;
  std::vector<engine::Ref<engine::Text>> _txtItemSaleList;
  engine::Ref<engine::Text> _txtPoint;
  engine::Ref<engine::Transform> _lobbyCoinEndPos;
  int _currentPoint = 0;
  bool _isLobby = false;
  bool isInitIAP = false;

  static std::array<ShopCoinPackageData, ShopCoinPackageData::BUNDLE_COUNT>& shopCoinPackageData() {
    return ShopCoinPackageData::ShopBundles();
  }

  // The dollar price of a coin row for analytics; 0 for a lid the table lacks.
  static float GetPriceDollar(int lid);
  // The product a coin row or bundle sells now: its own, or its coupon product while a coupon is
  // held (+32 / +42 for rows, +26 / +36 for bundles).
  static int CouponProduct(int product, bool isBundle);

  void OnPressPurchaseButton(int orderIndex);
  void OnPurchaseSuccess(const StorePurchase& purchase);
  void OnPurchaseFailed(PurchaseFailureReason reason);
  // The coupon step after a purchase's coin effect.
  void CallBackEffect();
  void SetSaleSlider();
  // The lobby added block-collect points.
  void CollectCallback();
  void InitSaleSlider();
  void SetCouponIcon();
  void ChangeItemPrice();
  void SetSaleText();
  void LobbyCouponReset();
  void LobbyCouponFull();
  void LobbyCouponUpdate();
  void OnPressDailyFreeCoin();
  void OnClickCouponPoint();
  void OnEventClose() override;
  // The free-coin entry's countdown; true when the free coin is ready.
  bool RefreshDailyFreeCoin();
  // A purchase's effects and coupon step are under way: input is off and the coin counter held.
  bool IsPurchaseChainRunning() const { return chainRunning_; }
  // A bundle row of this shop starts a purchase's chain: it ends with the coupon step.
  void BeginChain() { chainRunning_ = true; }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void InitCoinRows();
  void InitBundles();
  void SetRowBuyText(int k, int product);
  const PacketDataSpecCoin* BuyingRow() const;
  void ResetCouponPoint();
  void PlayPointLabel();
  void EndPointLabel();
  // Gives input and the coin counter back when the chain ends or is cut.
  void EndChain();
  // The lobby's current panel, when this is a popup shop shown over the lobby.
  PopupShopCoin* LobbyPanel() const;
  void CloseThisPopup();

  bool chainRunning_ = false;
  bool started_ = false;
};

}  // namespace game
