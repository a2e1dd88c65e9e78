/*
 * Takes purchases from the store to saved goods. OnCreate adopts the service given to UseStore and
 * starts it; BuyProduct then records the one purchase being waited for and asks the store, which
 * answers through ProcessPurchase, OnPurchaseFailed or OnPurchaseDeferred. A success goes to the
 * waiting caller's handler, or to the product's redelivery grant when nobody waits. Goods and the
 * transaction's record are saved together before the store is told, so a purchase delivered again
 * is not granted again.
 */
#include "economy/shop/IAPManager.h"

#include <algorithm>
#include <charconv>

#include "data/player/PlayerDataManager.h"
#include "data/server/VorteGameSettings.h"
#include "data/util/Debug.h"
#include "engine/platform/PlatformProfile.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "services/analytics/AdjustManager.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/CurrentLevelCache.h"

namespace game {

// A product's index here is its key elsewhere: priceDollar, the redelivery grants and their
// conditions use the same positions. Inserting or moving an id shifts what those positions mean,
// so the price list and the registered indices must change with it.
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

// Cents as text, by productIds position: index 0, fennstore_coin_1_f, is 599, or 5.99 dollars.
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

// An index outside the catalogue gives an empty text, which SavePurchase can't parse and so books
// as no payment.
const std::string& IAPManager::PriceDollar(int index) {
  static const std::string none;
  if (index < 0 || static_cast<std::size_t>(index) >= PRODUCT_COUNT) return none;
  return priceDollar()[static_cast<std::size_t>(index)];
}

int IAPManager::IndexOfProduct(const std::string& productId) {
  const auto& ids = productIds();
  auto it = std::find(ids.begin(), ids.end(), productId);
  return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

namespace {

// Created at first use and shared by the whole program, so grants can be registered before a
// manager exists.
std::array<IAPManager::RedeliveryGrant, IAPManager::PRODUCT_COUNT>& RedeliveryGrants() {
  static std::array<IAPManager::RedeliveryGrant, IAPManager::PRODUCT_COUNT> grants;
  return grants;
}

std::array<std::function<bool()>, IAPManager::PRODUCT_COUNT>& RedeliveryConditions() {
  static std::array<std::function<bool()>, IAPManager::PRODUCT_COUNT> conditions;
  return conditions;
}

std::shared_ptr<IStoreService>& PendingStore() {
  static std::shared_ptr<IStoreService> store;
  return store;
}

bool InCatalogue(int index) { return index >= 0 && static_cast<std::size_t>(index) < IAPManager::PRODUCT_COUNT; }

}  // namespace

void IAPManager::SetRedeliveryGrant(int index, RedeliveryGrant grant) {
  if (InCatalogue(index)) RedeliveryGrants()[static_cast<std::size_t>(index)] = std::move(grant);
}

// Returns an empty function for an index outside the catalogue or without a grant; callers must
// test it before the call.
const IAPManager::RedeliveryGrant& IAPManager::GetRedeliveryGrant(int index) {
  static const RedeliveryGrant none;
  return InCatalogue(index) ? RedeliveryGrants()[static_cast<std::size_t>(index)] : none;
}

void IAPManager::ClearRedeliveryGrants() {
  RedeliveryGrants().fill({});
  RedeliveryConditions().fill({});
}

void IAPManager::SetRedeliveryCondition(int index, std::function<bool()> ready) {
  if (InCatalogue(index)) RedeliveryConditions()[static_cast<std::size_t>(index)] = std::move(ready);
}

bool IAPManager::IsRedeliveryReady(int index) {
  if (!InCatalogue(index)) return false;
  const auto& ready = RedeliveryConditions()[static_cast<std::size_t>(index)];
  // No condition counts as ready. A false answer makes ProcessPurchase leave the purchase
  // unconfirmed for a later delivery.
  return !ready || ready();
}

// Must run before the manager wakes: only OnCreate reads this, so a running manager keeps the
// store it has.
void IAPManager::UseStore(std::shared_ptr<IStoreService> service) { PendingStore() = std::move(service); }

void IAPManager::OnCreate() {
  MonoSingleton::OnCreate();
  if (PendingStore() && !store_) store_ = PendingStore();
  // The local store stands in for a device's store, which a phone starts as the manager wakes.
  if (engine::PlatformProfile::Current().isMobile || store_) Initialize();
}

void IAPManager::OnUpdate() {
  // Polled even when nobody waits, as old purchases and late approvals can still arrive. It comes
  // before the clock, so an answer given during the poll ends the wait before this frame can time
  // it out.
  if (store_) store_->Poll();
  if (!waiting_) return;
  // Unscaled: a paused game (time scale 0) still gives the store up.
  waitedSeconds_ += engine::Time::UnscaledDelta();
  // Giving up doesn't cancel the purchase: if it succeeds later, ProcessPurchase finds no waiter
  // and uses the redelivery grant.
  if (waitedSeconds_ >= ANSWER_WAIT_SECONDS) EndWait(PurchaseFailureReason::Unknown);
}

void IAPManager::Initialize() {
  if (builder_.empty()) builder_.assign(productIds().begin(), productIds().end());
  // Set before the store is called, since it may answer inside Initialize; resetting the flags
  // afterwards would wipe that answer.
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

// Null until the store has reported its products, so until then prices come back empty and
// availability false.
const StoreProduct* IAPManager::Product(int index) const {
  if (!controller_ || !store_ || !InCatalogue(index)) return nullptr;
  return store_->FindProduct(productIds()[static_cast<std::size_t>(index)]);
}

// Needs a store; both BuyProduct forms check that first. A new call replaces an earlier wait: if a
// different product asked for before succeeds afterwards, it goes through its redelivery grant.
bool IAPManager::StartPurchase(const std::string& productId, SuccessHandler success, FailHandler fail,
                               const engine::Object& owner) {
  actionPurchaseSuccess = std::move(success);
  actionPurchaseFail = std::move(fail);
  owner_ = engine::Ref<engine::Object>(owner);
  waiting_ = true;
  waitingProductId_ = productId;
  waitedSeconds_ = 0;
  // Comes last: the store may answer inside this call, and ProcessPurchase and OnPurchaseFailed
  // compare that answer with the fields just set.
  store_->InitiatePurchase(productId);
  return true;
}

// False means the store was not asked and neither handler will run; true means only that the
// purchase has begun.
bool IAPManager::BuyProduct(int index, SuccessHandler success, FailHandler fail, const engine::Object& owner) {
  if (!controller_ || !store_ || !InCatalogue(index)) return false;
  m_SelectedItemIndex = index;
  return StartPurchase(productIds()[static_cast<std::size_t>(index)], std::move(success), std::move(fail), owner);
}

bool IAPManager::BuyProduct(const std::string& productId, SuccessHandler success, FailHandler fail,
                            const engine::Object& owner) {
  if (!controller_ || !store_) return false;
  if (const int index = IndexOfProduct(productId); index >= 0) m_SelectedItemIndex = index;
  return StartPurchase(productId, std::move(success), std::move(fail), owner);
}

std::string IAPManager::GetProductPrice(int index) const {
  const StoreProduct* p = Product(index);
  return p != nullptr ? p->localizedPriceString : std::string();
}

bool IAPManager::AvailableToPurchaseProduct(int index) const {
  const StoreProduct* p = Product(index);
  return p != nullptr && p->availableToPurchase;
}

// Puts a space after a one-character currency sign: $5.99 becomes $ 5.99. A price that starts with
// a digit or with a longer prefix, such as US$5.99, comes back as it was.
std::string IAPManager::GetPrettyLocalizedPriceString(std::string_view price) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (price.size() < 2 || digit(price[0]) || !digit(price[1])) return std::string(price);
  std::string pretty(price.substr(0, 1));
  pretty += ' ';
  pretty += price.substr(1);
  return pretty;
}

bool IAPManager::IsGranted(const std::string& transactionId) const {
  return PlayerDataManager::Stores().Plain().GetInt(GRANTED_KEY_PREFIX + transactionId, 0) != 0;
}

void IAPManager::SavePurchase(int index, const StorePurchase& purchase, const SuccessHandler& grant) {
  // Goods without the record that they were granted would be granted again at the next start, and
  // the record without the goods would lose them: both, with the pay information, or neither.
  SaveTransaction saves(PlayerDataManager::Stores());
  if (grant) grant(purchase);
  PlayerDataManager::Stores().Plain().SetInt(GRANTED_KEY_PREFIX + purchase.transactionId, 1);
  // The reference price, not what the store charged: analytics and the pay total report it so.
  double cents = 0;
  const std::string& text = PriceDollar(index);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), cents);
  // Booked only if the whole text is a number: 1299 adds 12.99, while an empty text adds nothing.
  if (ec == std::errc() && end == text.data() + text.size()) {
    PlayerDataManager& player = PlayerDataManager::Instance();
    player.PayTotalDollar += static_cast<float>(cents / 100.0);
    player.LastPayUnixTimeStamp = static_cast<std::int32_t>(engine::WallClock::Current().UnixSeconds());
    player.SavePayInfo();
  }
}

// Handles new purchases and ones delivered again. Unknown products and those without a usable
// grant return unconfirmed; a transaction already recorded is only confirmed; the rest are
// granted, saved, reported and then confirmed.
void IAPManager::ProcessPurchase(const StorePurchase& purchase) {
  // The reported product decides what is booked, whatever the last BuyProduct asked for.
  const int index = IndexOfProduct(purchase.product.id);
  if (index < 0) {
    Debug::LogWarning("store purchase refused: product \"" + purchase.product.id + "\" (transaction " +
                      purchase.transactionId + ") is not in the catalogue");
    return;
  }
  if (IsGranted(purchase.transactionId)) {
    // Granted before the last run ended, but never confirmed.
    if (store_) store_->ConfirmPendingPurchase(purchase);
    return;
  }
  // Matched by product id, so an older purchase of something else that arrives meanwhile leaves
  // the wait open.
  const bool forWaiter = waiting_ && purchase.product.id == waitingProductId_;
  SuccessHandler grant;
  // A waiter whose owner is gone can't take the goods, so its purchase falls back to the
  // redelivery grant.
  if (forWaiter && owner_.Get() != nullptr) {
    grant = actionPurchaseSuccess;
  } else {
    grant = GetRedeliveryGrant(index);
    if (!grant || !IsRedeliveryReady(index)) {
      Debug::LogWarning("store purchase of \"" + purchase.product.id + "\" (transaction " + purchase.transactionId +
                        ") has no redelivery grant: it stays unconfirmed for a later start");
      if (forWaiter) waiting_ = false;
      return;
    }
  }
  // Ends the wait before the goods are granted, so a new wait begun by the grant isn't cleared.
  if (forWaiter) waiting_ = false;
  // The level logs report the products bought during the level.
  CurrentLevelCache::IAPProductStack.push_back(index);
  SavePurchase(index, purchase, grant);
  // Reached only for a new grant: a transaction already recorded has returned earlier, so its
  // revenue isn't reported twice.
  AdjustManager::TrackRevenue(VorteGameSettings::AdJustIAPEventToken, purchase.product.localizedPrice,
                              purchase.product.isoCurrencyCode, purchase.transactionId);
  AdNetworkManager::Instance().ResetAdTime();
  // Last: once confirmed the store forgets the purchase, so everything it gives is saved first.
  if (store_) store_->ConfirmPendingPurchase(purchase);
}

// The wait ends even if the owner is gone or gave no failure handler; then nobody is told.
void IAPManager::EndWait(PurchaseFailureReason reason) {
  waiting_ = false;
  if (owner_.Get() != nullptr && actionPurchaseFail) actionPurchaseFail(reason);
}

void IAPManager::OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) {
  // A failure of a purchase nobody waits for any more (given up, or another product) is old news.
  if (!waiting_ || product.id != waitingProductId_) return;
  EndWait(reason);
}

void IAPManager::OnPurchaseDeferred(const StoreProduct& product) {
  // The player cannot wait for an approval that may take days; the purchase, if approved, is
  // granted then through the redelivery grant.
  if (!waiting_ || product.id != waitingProductId_) return;
  // The same reason as a timeout, so the handler can't tell the two apart.
  EndWait(PurchaseFailureReason::Unknown);
}

}  // namespace game
