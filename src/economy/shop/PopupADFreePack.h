#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "economy/shop/StoreService.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "ui/framework/Popup.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// Thirty days without ads and 100 coins for one purchase. It is sold while at most 60 days of
// ad-free time are left, so a player can hold up to 90.
class PopupADFreePack : public Popup {
 public:
  static constexpr std::int64_t SELL_WHILE_LEFT_SECONDS = 5184000;
  static constexpr std::int64_t BOUGHT_SECONDS = 2592000;
  static constexpr int COINS = 100;

  engine::Ref<engine::Transform> coinPos;
  // [0] shown while enough ad-free time is left (it only closes the popup), [1] the buy button.
  std::array<engine::Ref<engine::Entity>, 2> checkBtn;
  engine::Ref<engine::Text> TextPrice;
  engine::Ref<engine::Entity> ObjTimer;
  engine::Ref<engine::Text> TextTimer;
  std::optional<StorePurchase> purchase;

  static std::int64_t SecondsLeft();
  // The grant of a purchase, also what a redelivered one gets: the time, no ads (and in the lobby
  // its banner and list fit), the coins and their books, the pay count, saved. Returns the coins
  // before.
  static int GrantAdFree();

  void OnEventOK() override;
  void OnPurchaseSuccess(const StorePurchase& bought);
  void OnPurchaseFailed(PurchaseFailureReason reason);

  static engine::Entity& Build(engine::Transform* parent);
  // The template and the redelivery grant of its product (52).
  static void Register();

 protected:
  void OnStart() override;
  // Each time it becomes active again.
  void OnEnable() override;
  void OnUpdate() override;

 private:
  void ShowState();
  bool started_ = false;
};

}  // namespace game
