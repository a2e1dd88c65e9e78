#pragma once

#include "economy/shop/StoreService.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "ui/framework/Popup.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// The piggy bank: the coins saved by first clears, its fill bar, and the button that breaks it
// open for store money from 150 coins on (below that it reads "OK" and only closes).
class PopupPiggyBank : public Popup {
 public:
  static constexpr int BUYABLE_COINS = 150;
  static constexpr int PRODUCT = 53;

  StorePurchase purchaseEvent;
  engine::Ref<engine::Text> _txtCoin;
  engine::Ref<engine::Slider> _sldPigBank;
  int _maxCoin = 300;
  engine::Ref<engine::Text> _txtPrice;
  engine::Ref<engine::Text> _txtEx;

  void Init();
  void ChangeEx();
  void OnEventOK() override;
  void OnPurchaseSuccess(const StorePurchase& purchase);
  void OnPurchaseFailed(PurchaseFailureReason reason);
  // What the bank's purchase gives wherever it is reported: the saved coins with their coin
  // event, PayCount, the emptied pig and SavePayInfo; the coins it gave.
  static int GrantPigCoins();

 protected:
  void OnStart() override;

 private:
  // The coins, their event and the pay marks, as every bank purchase books them.
  static int BookPigCoins();
  void ShowCoins();
};

}  // namespace game
