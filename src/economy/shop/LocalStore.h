#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "economy/shop/StoreService.h"

namespace game {

// The store of this build: the device store's purchase service is not part of it, so products
// and outcomes are scripted. Answers are queued and delivered by Poll, as a store's callbacks
// would arrive later on the main thread.
class LocalStore final : public IStoreService {
 public:
  // Scripted behaviour: whether initialisation succeeds, the products the store knows (by id),
  // and how the next purchases end (a success when the queue is empty).
  bool initSucceeds = true;
  std::map<std::string, StoreProduct> products;
  std::deque<PurchaseFailureReason> failNextPurchases;

  // What happened.
  std::vector<std::string> registeredProductIds;
  std::vector<std::string> confirmedPurchases;
  int initializeCalls = 0;
  int restoreCalls = 0;

  void Initialize(const std::vector<std::string>& consumableProductIds, IStoreListener& listener) override;
  void InitiatePurchase(const std::string& productId) override;
  const StoreProduct* FindProduct(const std::string& productId) const override;
  void ConfirmPendingPurchase(const std::string& productId) override { confirmedPurchases.push_back(productId); }
  void RestoreTransactions() override { ++restoreCalls; }
  void Poll() override;

 private:
  IStoreListener* listener_ = nullptr;
  bool initialized_ = false;
  std::deque<std::function<void(IStoreListener&)>> answers_;
  int nextReceipt_ = 1;
};

}  // namespace game
