#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/shop/StoreService.h"
#include "engine/core/Entity.h"
#include "engine/storage/DataFolder.h"

namespace game {

// The store of this build. The device store's purchase service is not part of it: products come
// from content/store/products.json and each purchase ends as scripted, or, in the window, as the
// player chooses in a confirmation over everything else. Answers are queued and delivered by
// Poll, as a store's callbacks arrive later on the main thread. A paid purchase stays pending,
// in local_store_pending.json in the data folder, until it is confirmed; every initialisation
// reports the pending ones again.
class LocalStore final : public IStoreService, public std::enable_shared_from_this<LocalStore> {
 public:
  static constexpr const char* CATALOGUE = "store/products.json";
  static constexpr const char* PENDING_FILE = "local_store_pending.json";
  static constexpr const char* CONFIRM_TEXT = "Test purchase \xE2\x80\x94 no money is charged";

  // How a scripted purchase ends. Deferred waits for an approval (ApproveHeld); NeverAnswer is
  // a store that stays silent until then.
  enum class Outcome { Succeed, Cancel, Decline, Unavailable, Deferred, NeverAnswer };
  struct Script {
    Outcome outcome = Outcome::Succeed;
    // The answer arrives on this poll after the purchase was asked for (1: the next frame).
    int afterFrames = 1;
  };
  // The buttons of the window's confirmation.
  enum class Choice { Buy, Cancel, Decline };

  struct PendingTransaction {
    std::string productId;
    std::string transactionId;
  };

  // Without a data folder the pending purchases are kept in the process only.
  explicit LocalStore(std::optional<engine::DataFolder> folder = std::nullopt);
  ~LocalStore() override;

  // Scripted behaviour: whether initialisation succeeds, the products the store knows (by id;
  // the shipped catalogue to begin with), and how the next purchases end (a success on the next
  // frame when the script is empty; in the window the confirmation decides instead).
  bool initSucceeds = true;
  std::map<std::string, StoreProduct> products;
  std::deque<Script> script;
  bool showInWindow = false;

  // What happened.
  std::vector<std::string> registeredProductIds;
  std::vector<std::string> confirmedTransactions;
  int initializeCalls = 0;
  int restoreCalls = 0;

  void Initialize(const std::vector<std::string>& consumableProductIds, IStoreListener& listener) override;
  void InitiatePurchase(const std::string& productId) override;
  const StoreProduct* FindProduct(const std::string& productId) const override;
  void ConfirmPendingPurchase(const StorePurchase& purchase) override;
  // Nothing to restore: consumables are never restored, and pending ones are reported anyway.
  void RestoreTransactions() override;
  void Poll() override;

  // Deferred and unanswered purchases are paid now and reported on the next poll.
  void ApproveHeld();
  const std::vector<PendingTransaction>& Pending() const { return pending_; }

  // The confirmation on screen, if any, and its buttons.
  engine::Entity* Dialog() const { return dialog_.Get(); }
  void ChooseInDialog(Choice choice);

  // The shipped catalogue's products by id. An entry lacking its id or price is skipped.
  static std::map<std::string, StoreProduct> ReadCatalogue(std::string_view json);
  // The pending file's transactions; a file that does not read as an array of
  // {"productId", "transactionId"} sets `corrupt` and gives what could be read.
  static std::vector<PendingTransaction> ParsePending(std::string_view json, bool* corrupt = nullptr);
  static std::string WritePending(const std::vector<PendingTransaction>& pending);

 private:
  struct QueuedAnswer {
    int framesLeft;
    std::function<void(IStoreListener&)> deliver;
  };

  void Later(int frames, std::function<void(IStoreListener&)> deliver);
  void Reply(const std::string& productId, Outcome outcome, int frames);
  StoreProduct ProductOrId(const std::string& productId) const;
  void LoadPending();
  void SavePending();
  void ShowDialog(const std::string& productId);
  void CloseDialog();

  std::optional<engine::DataFolder> folder_;
  IStoreListener* listener_ = nullptr;
  bool initialized_ = false;
  std::vector<PendingTransaction> pending_;
  std::vector<std::string> held_;
  std::deque<QueuedAnswer> answers_;
  engine::Ref<engine::Entity> dialog_;
  std::string dialogProduct_;
};

}  // namespace game
