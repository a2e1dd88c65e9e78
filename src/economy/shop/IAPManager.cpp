#include "economy/shop/IAPManager.h"

#include <algorithm>

#include "engine/platform/PlatformProfile.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/CurrentLevelCache.h"

namespace game {

const std::array<std::string, IAPManager::PRODUCT_COUNT>& IAPManager::productIds() {
  static const std::array<std::string, PRODUCT_COUNT> ids{
      "fennstore_coin_1_f",
      "fennstore_coin_2_f",
      "fennstore_coin_3_f",
      "fennstore_coin_4_f",
      "fennstore_coin_5_f",
      "pack_starter_f",
      "pack_bomb_f",
      "pack_hammer_f",
      "pack_column_f",
      "pack_row_f",
      "christmas_pack_f",
      "sale_bundle_tsl",
      "special_bundle_tsl",
      "booster_bundle_tsl",
      "vip_bundle_tsl",
      "vvip_bundle_tsl",
      "step_package_1_tsl",
      "step_package_2_tsl",
      "step_package_3_tsl",
      "step_package_4_tsl",
      "step_package_5_tsl",
      "pack_starter2_f",
      "christmas_pack_1_tsl",
      "christmas_pack_2_tsl",
      "adfree_tsl",
      "special_1_tsl",
      "special_2_tsl",
      "special_3_tsl",
      "tsl_halloween_package_1",
      "tsl_halloween_package_2",
      "tsl_saintpatrick_package_1",
      "tsl_saintpatrick_package_2",
      "fennstore_coin_1_f_20",
      "fennstore_coin_2_f_20",
      "fennstore_coin_3_f_20",
      "fennstore_coin_4_f_20",
      "fennstore_coin_5_f_20",
      "sale_bundle_tsl_20",
      "special_bundle_tsl_20",
      "booster_bundle_tsl_20",
      "vip_bundle_tsl_20",
      "vvip_bundle_tsl_20",
      "fennstore_coin_1_f_50",
      "fennstore_coin_2_f_50",
      "fennstore_coin_3_f_50",
      "fennstore_coin_4_f_50",
      "fennstore_coin_5_f_50",
      "sale_bundle_tsl_50",
      "special_bundle_tsl_50",
      "booster_bundle_tsl_50",
      "vip_bundle_tsl_50",
      "vvip_bundle_tsl_50",
      "ad_free_tsl",
      "piggy_bank_tsl",
      "sale_event_tsl",
  };
  return ids;
}

const std::array<std::string, IAPManager::PRODUCT_COUNT>& IAPManager::priceDollar() {
  // Index 21 is listed at 90 cents, not 99: analytics and the pay total report it so.
  static const std::array<std::string, PRODUCT_COUNT> prices{
      "599",  "1299", "1899", "2599", "4999", "299",  "1199", "499",  "699",  "699",  "999",  "999",  "1999", "4999",
      "6999", "9999", "499",  "999",  "1299", "1999", "2999", "90",   "1999", "2999", "799",  "599",  "1499", "1999",
      "1999", "299",  "1999", "299",  "499",  "999",  "1499", "2099", "3999", "799",  "1599", "3999", "5599", "7999",
      "299",  "599",  "899",  "1299", "2499", "499",  "999",  "1499", "3499", "4999", "1299", "999",  "999",
  };
  return prices;
}

const std::string& IAPManager::PriceDollar(int index) {
  static const std::string none;
  if (index < 0 || static_cast<std::size_t>(index) >= PRODUCT_COUNT) return none;
  return priceDollar()[static_cast<std::size_t>(index)];
}

void IAPManager::OnCreate() {
  MonoSingleton::OnCreate();
  if (engine::PlatformProfile::Current().isMobile) Initialize();
}

void IAPManager::OnUpdate() {
  if (store_) store_->Poll();
}

void IAPManager::Initialize() {
  if (builder_.empty()) builder_.assign(productIds().begin(), productIds().end());
  Initializing = true;
  IsStoreInitialized = false;
  IsStoreInitFailed = false;
  if (store_) {
    store_->Initialize(builder_, *this);
  } else {
    // Without a purchase service the store can never answer; report the failure at once so
    // the coin shop entry does not wait for it.
    OnInitializeFailed("no store service");
  }
}

void IAPManager::OnInitialized(const std::vector<StoreProduct>& products) {
  IsStoreInitFailed = false;
  Initializing = false;
  IsStoreInitialized = true;
  controller_ = true;
  if (!products.empty()) m_SelectedItemIndex = 0;
}

void IAPManager::OnInitializeFailed(const std::string& /*error*/) {
  Initializing = false;
  IsStoreInitialized = false;
  IsStoreInitFailed = true;
}

const StoreProduct* IAPManager::Product(int index) const {
  if (!controller_ || !store_ || index < 0 || static_cast<std::size_t>(index) >= PRODUCT_COUNT) return nullptr;
  return store_->FindProduct(productIds()[static_cast<std::size_t>(index)]);
}

bool IAPManager::BuyProduct(int index, SuccessHandler success, FailHandler fail) {
  if (!controller_ || !store_ || index < 0 || static_cast<std::size_t>(index) >= PRODUCT_COUNT) return false;
  m_SelectedItemIndex = index;
  actionPurchaseSuccess = std::move(success);
  actionPurchaseFail = std::move(fail);
  store_->InitiatePurchase(productIds()[static_cast<std::size_t>(index)]);
  return true;
}

bool IAPManager::BuyProduct(const std::string& productId, SuccessHandler success, FailHandler fail) {
  if (!controller_ || !store_) return false;
  const auto& ids = productIds();
  auto it = std::find(ids.begin(), ids.end(), productId);
  if (it != ids.end()) m_SelectedItemIndex = static_cast<int>(it - ids.begin());
  actionPurchaseSuccess = std::move(success);
  actionPurchaseFail = std::move(fail);
  store_->InitiatePurchase(productId);
  return true;
}

std::string IAPManager::GetProductPrice(int index) const {
  const StoreProduct* p = Product(index);
  return p != nullptr ? p->localizedPriceString : std::string();
}

bool IAPManager::AvailableToPurchaseProduct(int index) const {
  const StoreProduct* p = Product(index);
  return p != nullptr && p->availableToPurchase;
}

std::string IAPManager::GetPrettyLocalizedPriceString(std::string_view price) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (price.size() < 2 || digit(price[0]) || !digit(price[1])) return std::string(price);
  std::string pretty(price.substr(0, 1));
  pretty += ' ';
  pretty += price.substr(1);
  return pretty;
}

void IAPManager::ProcessPurchase(const StorePurchase& purchase) {
  const int index = m_SelectedItemIndex;
  // The level logs report the products bought during the level.
  CurrentLevelCache::IAPProductStack.push_back(index);
  if (actionPurchaseSuccess) actionPurchaseSuccess(purchase);
  // The pay total and the attribution revenue event are the player data's and the attribution
  // service's; the interstitial pacing restarts after every purchase.
  AdNetworkManager::Instance().ResetAdTime();
  if (store_) store_->ConfirmPendingPurchase(purchase.product.id);
}

void IAPManager::OnPurchaseFailed(const StoreProduct& /*product*/, PurchaseFailureReason reason) {
  if (actionPurchaseFail) actionPurchaseFail(reason);
}

}  // namespace game
