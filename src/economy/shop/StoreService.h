#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One product as the device's store knows it.
struct StoreProduct {
  std::string id;
  std::string localizedPriceString;
  double localizedPrice = 0;
  std::string isoCurrencyCode;
  bool availableToPurchase = true;
};

// What the store reports for a completed purchase. The receipt proves a payment: it is never
// logged or sent anywhere; the transaction id names the purchase instead.
struct StorePurchase {
  StoreProduct product;
  std::string transactionId;
  std::string receipt;
};

enum class PurchaseFailureReason : std::int32_t {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};

// The store's answers, delivered on the main thread.
class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized(const std::vector<StoreProduct>& products) = 0;
  virtual void OnInitializeFailed(const std::string& error) = 0;
  // A purchase the store has taken payment for: one just made, or one left unconfirmed earlier
  // (reported again after every initialisation).
  virtual void ProcessPurchase(const StorePurchase& purchase) = 0;
  virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
  // The purchase waits for someone else's approval; it may still be reported much later.
  virtual void OnPurchaseDeferred(const StoreProduct& product) = 0;
  // The answer to RestoreTransactions; the restored purchases themselves come through
  // ProcessPurchase.
  virtual void OnTransactionsRestored(bool success) = 0;
};

// The device store's purchase service. Answers never arrive inside the call that asked: they
// come from Poll, which the purchase manager runs once per frame.
class IStoreService {
 public:
  virtual ~IStoreService() = default;
  virtual void Initialize(const std::vector<std::string>& consumableProductIds, IStoreListener& listener) = 0;
  virtual void InitiatePurchase(const std::string& productId) = 0;
  // nullptr for a product the store does not know (or before it is initialised).
  virtual const StoreProduct* FindProduct(const std::string& productId) const = 0;
  // Finishes a consumable purchase: the store forgets the transaction and never reports it again.
  virtual void ConfirmPendingPurchase(const StorePurchase& purchase) = 0;
  virtual void RestoreTransactions() = 0;
  virtual void Poll() = 0;
};

}  // namespace game
