#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/util/MonoSingleton.h"
#include "economy/shop/StoreService.h"
#include "engine/core/Object.h"

namespace game {

// The gateway to the device store: the fixed catalogue of 55 products addressed by index,
// initialisation, prices and availability, and purchases. It grants nothing itself: the caller's
// success handler grants what a product gives.
class IAPManager : public MonoSingleton<IAPManager>, public IStoreListener {
 public:
  enum class StoreProductType : std::int32_t {
    Coin1 = 0,
    Coin2 = 1,
    Coin3 = 2,
    Coin4 = 3,
    Coin5 = 4,
    StarterPack = 5,
    BoosterPackBomb = 6,
    BoosterPackHammer = 7,
    BoosterPackHBomb = 8,
    BoosterPackVBomb = 9,
    PeriodEventSeasonalEventPack = 10,
    CoinPackage_1 = 11,
    CoinPackage_2 = 12,
    CoinPackage_3 = 13,
    CoinPackage_4 = 14,
    CoinPackage_5 = 15,
    StepPackage_1 = 16,
    StepPackage_2 = 17,
    StepPackage_3 = 18,
    StepPackage_4 = 19,
    StepPackage_5 = 20,
    StarterPack2 = 21,
    BoosterSeasonalEventPack1 = 22,
    BoosterSeasonalEventPack2 = 23,
    Adfree_tsl = 24,
    SpecialOffer_1 = 25,
    SpecialOffer_2 = 26,
    SpecialOffer_3 = 27,
    Halloween_package_1 = 28,
    Halloween_package_2 = 29,
    SaintPatrick_package_1 = 30,
    SaintPatrick_package_2 = 31,
    Coin1_20 = 32,
    Coin2_20 = 33,
    Coin3_20 = 34,
    Coin4_20 = 35,
    Coin5_20 = 36,
    CoinPackage_1_20 = 37,
    CoinPackage_2_20 = 38,
    CoinPackage_3_20 = 39,
    CoinPackage_4_20 = 40,
    CoinPackage_5_20 = 41,
    Coin1_50 = 42,
    Coin2_50 = 43,
    Coin3_50 = 44,
    Coin4_50 = 45,
    Coin5_50 = 46,
    CoinPackage_1_50 = 47,
    CoinPackage_2_50 = 48,
    CoinPackage_3_50 = 49,
    CoinPackage_4_50 = 50,
    CoinPackage_5_50 = 51,
    AD_Free_Pack = 52,
    Piggy_Bank = 53,
    Sale_Event = 54,
  };
  static constexpr std::size_t PRODUCT_COUNT = 55;

  using SuccessHandler = std::function<void(const StorePurchase&)>;
  using FailHandler = std::function<void(PurchaseFailureReason)>;
  // What a product gives when its purchase reaches no waiting seller (one the store reports
  // after a restart, or after the selling popup has gone): the goods with their coin and purchase
  // events, PayCount, the double-coin rule and SavePayInfo, as the seller's success handler
  // grants and books them, without its effects or funnel steps.
  using RedeliveryGrant = std::function<void(const StorePurchase&)>;

  // The seller's answer is given up after this much unscaled time.
  static constexpr float ANSWER_WAIT_SECONDS = 120;
  // A plain setting per transaction granted, so that a transaction the store reports again is
  // never granted twice.
  static constexpr const char* GRANTED_KEY_PREFIX = "IAP_Granted_";

  // Store product id and reference price in US cents (as text, "599" is 5.99 dollars) by index.
  static const std::array<std::string, PRODUCT_COUNT>& productIds();
  static const std::array<std::string, PRODUCT_COUNT>& priceDollar();
  // "" outside the catalogue.
  static const std::string& PriceDollar(int index);
  // The index of a store id; -1 outside the catalogue.
  static int IndexOfProduct(const std::string& productId);

  // The table the selling classes fill at installation, product index -> grant.
  static void SetRedeliveryGrant(int index, RedeliveryGrant grant);
  static const RedeliveryGrant& GetRedeliveryGrant(int index);
  static void ClearRedeliveryGrants();
  // A grant that may only be given at some times (a season's pack in its season): while the
  // condition is false, the purchase stays unconfirmed for a later start.
  static void SetRedeliveryCondition(int index, std::function<bool()> ready);
  static bool IsRedeliveryReady(int index);

  // The store the next created manager uses, which it starts when it wakes; none: the store
  // stays uninitialised until a service is set and Initialize is called.
  static void UseStore(std::shared_ptr<IStoreService> service);

  int m_SelectedItemIndex = -1;
  SuccessHandler actionPurchaseSuccess;
  FailHandler actionPurchaseFail;
  bool Initializing = false;
  bool IsStoreInitialized = false;
  bool IsStoreInitFailed = false;

  void SetStoreService(std::shared_ptr<IStoreService> service) { store_ = std::move(service); }
  IStoreService* StoreService() const { return store_.get(); }

  // Starts initialisation (again): the catalogue is built once and reused.
  void Initialize();
  // False, and nothing else, while the store is not initialised. Otherwise keeps the handlers
  // (replacing earlier ones) with their owner, the selling popup or row, asks the store to buy
  // and returns true. At most one handler runs later, never before this returns, and only while
  // the owner lives.
  bool BuyProduct(int index, SuccessHandler success, FailHandler fail, const engine::Object& owner);
  bool BuyProduct(const std::string& productId, SuccessHandler success, FailHandler fail, const engine::Object& owner);
  // Whether a purchase waits for the store's answer.
  bool IsWaitingForStore() const { return waiting_; }
  // The store's localised price text; "" when it is not initialised or does not know the product.
  std::string GetProductPrice(int index) const;
  bool AvailableToPurchaseProduct(int index) const;
  // One blank after a one-character currency sign: "$4.99" becomes "$ 4.99".
  static std::string GetPrettyLocalizedPriceString(std::string_view price);
  // Apple platforms only; this build runs on none, so nothing is asked.
  void RestorePurchases() {}

  void OnInitialized(const std::vector<StoreProduct>& products) override;
  void OnInitializeFailed(const std::string& error) override;
  void ProcessPurchase(const StorePurchase& purchase) override;
  void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override;
  void OnPurchaseDeferred(const StoreProduct& product) override;
  void OnTransactionsRestored(bool /*success*/) override {}

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  const StoreProduct* Product(int index) const;
  bool StartPurchase(const std::string& productId, SuccessHandler success, FailHandler fail,
                     const engine::Object& owner);
  // Ends the wait for the seller's answer with a failure; the handler runs when its owner lives.
  void EndWait(PurchaseFailureReason reason);
  // Everything a purchase saves, in order: the grant's own saves, the transaction recorded as
  // granted, then the pay total and its SavePayInfo. Nothing else writes in between, so the
  // whole can be made one transaction of the settings.
  void SavePurchase(int index, const StorePurchase& purchase, const SuccessHandler& grant);
  bool IsGranted(const std::string& transactionId) const;

  std::shared_ptr<IStoreService> store_;
  std::vector<std::string> builder_;
  bool controller_ = false;
  // The purchase that waits for its answer: its product, owner and time waited.
  bool waiting_ = false;
  std::string waitingProductId_;
  engine::Ref<engine::Object> owner_;
  float waitedSeconds_ = 0;
};

}  // namespace game
