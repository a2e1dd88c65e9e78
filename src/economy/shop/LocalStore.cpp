#include "economy/shop/LocalStore.h"

namespace game {

void LocalStore::Initialize(const std::vector<std::string>& consumableProductIds, IStoreListener& listener) {
  ++initializeCalls;
  listener_ = &listener;
  registeredProductIds = consumableProductIds;
  if (!initSucceeds) {
    answers_.push_back([](IStoreListener& l) { l.OnInitializeFailed("the store is not available"); });
    return;
  }
  answers_.push_back([this](IStoreListener& l) {
    initialized_ = true;
    std::vector<StoreProduct> known;
    for (const std::string& id : registeredProductIds) {
      if (const StoreProduct* p = FindProduct(id)) known.push_back(*p);
    }
    l.OnInitialized(known);
  });
}

void LocalStore::InitiatePurchase(const std::string& productId) {
  StoreProduct product;
  if (auto it = products.find(productId); it != products.end()) product = it->second;
  product.id = productId;
  if (!failNextPurchases.empty()) {
    const PurchaseFailureReason reason = failNextPurchases.front();
    failNextPurchases.pop_front();
    answers_.push_back([product, reason](IStoreListener& l) { l.OnPurchaseFailed(product, reason); });
    return;
  }
  const std::string receipt = "local-receipt-" + std::to_string(nextReceipt_++);
  answers_.push_back([product, receipt](IStoreListener& l) { l.ProcessPurchase({product, receipt}); });
}

const StoreProduct* LocalStore::FindProduct(const std::string& productId) const {
  if (!initialized_) return nullptr;
  auto it = products.find(productId);
  return it == products.end() ? nullptr : &it->second;
}

void LocalStore::Poll() {
  if (listener_ == nullptr) return;
  // Answers queued by a listener while this runs wait for the next poll.
  std::deque<std::function<void(IStoreListener&)>> due;
  due.swap(answers_);
  for (auto& answer : due) answer(*listener_);
}

}  // namespace game
