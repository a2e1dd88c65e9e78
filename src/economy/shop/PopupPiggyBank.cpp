/*
 * Shows the coins saved in the piggy bank and turns a store purchase into spendable coins. The
 * same button closes the popup below the buyable amount and starts the purchase from there on; the
 * store's answer comes back through one of two callbacks. Booking the coins is separate from
 * emptying the bank, because the popup and the static grant path share the booking. Both paths
 * book first, then subtract the booked amount, then save the pay info.
 */
#include "economy/shop/PopupPiggyBank.h"

#include <string>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "economy/events/IconPig.h"
#include "economy/shop/IAPManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupType.h"
#include "ui/framework/UIManager.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

int PigCoins() { return PlayerDataManager::Instance().getPigCoin(); }

}  // namespace

void PopupPiggyBank::OnStart() {
  Init();
  Popup::OnStart();
}

void PopupPiggyBank::ShowCoins() {
  const int coins = PigCoins();
  if (engine::Text* t = _txtCoin.Get()) t->text = std::to_string(coins);
  // A fill maximum of zero or less leaves the bar untouched instead of dividing by it. With the
  // default 300, a bank of 150 sets the bar to 0.5.
  if (engine::Slider* s = _sldPigBank.Get(); s != nullptr && _maxCoin > 0) {
    s->SetValue(static_cast<float>(coins) / static_cast<float>(_maxCoin));
  }
}

void PopupPiggyBank::Init() {
  ShowCoins();
  ChangeEx();
  engine::Text* price = _txtPrice.Get();
  if (price == nullptr) return;
  if (PigCoins() < BUYABLE_COINS) {
    price->text = "OK";
    return;
  }
  IAPManager& iap = IAPManager::Instance();
  // Until the store is initialized the label keeps the text it already had.
  if (iap.IsStoreInitialized) price->text = IAPManager::GetPrettyLocalizedPriceString(iap.GetProductPrice(PRODUCT));
}

void PopupPiggyBank::ChangeEx() {
  if (engine::Text* t = _txtEx.Get()) {
    // Compares with the full bank, not the buyable amount, so a bank that can be bought but isn't
    // full still shows the first text.
    t->text = PigCoins() < PlayerDataManager::MAX_PIG_COIN
                  ? "Clear levels to collect coins\nAnd buy it when 150 coins or more"
                  : "Break the piggy bank\nand earn coins";
  }
}

void PopupPiggyBank::OnEventOK() {
  if (PigCoins() < BUYABLE_COINS) {
    Popup::OnEventOK();
    return;
  }
  // The callbacks hold this Ref and test it before use, since the store may answer when the popup
  // no longer exists.
  const engine::Ref<PopupPiggyBank> self(this);
  const bool started = IAPManager::Instance().BuyProduct(
      PRODUCT,
      [self](const StorePurchase& p) {
        if (PopupPiggyBank* popup = self.Get()) popup->OnPurchaseSuccess(p);
      },
      [self](PurchaseFailureReason r) {
        if (PopupPiggyBank* popup = self.Get()) popup->OnPurchaseFailed(r);
      },
      *this);
  // The loading screen goes up only for a purchase that really started; either callback takes it
  // down.
  if (started) UIManager::Instance().ShowLoading();
}

void PopupPiggyBank::OnPurchaseFailed(PurchaseFailureReason reason) {
  UIManager::Instance().HideLoading();
  if (reason != PurchaseFailureReason::UserCancelled) PopupManager::Instance().Open(PopupType::PopupInAppPurchaseFailed);
}

// Leaves the bank full: the caller must subtract the returned amount, or the same coins could be
// booked again. With 40 coins and 180 banked, the event carries 40, 180 and 220.
int PopupPiggyBank::BookPigCoins() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int before = player.Coin();
  const int got = PigCoins();
  player.IncreaseCoin(got);
  const bool inGame = SceneControlManager::Instance().CurrentSceneType == SceneType::Game && MapData::main;
  AppEventManager::Instance().SendAppEventCoinEarned(inGame ? MapData::main->gid : -1, before, got, player.Coin(),
                                                     AppEventManager::ItemEarnedBy::Purchased_with_Real_Money);
  player.PayCount += 1;
  AppEventManager::m_TempBox().IsPay = true;
  return got;
}

int PopupPiggyBank::GrantPigCoins() {
  const int got = BookPigCoins();
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.SavePigCoin(-got);
  player.SavePayInfo();
  return got;
}

void PopupPiggyBank::OnPurchaseSuccess(const StorePurchase& purchase) {
  purchaseEvent = purchase;
  UIManager& ui = UIManager::Instance();
  ui.HideLoading();
  const int got = BookPigCoins();
  PlayerDataManager& player = PlayerDataManager::Instance();
  UIManager::holdOnUpdateCoin = true;
  player.SavePigCoin(-got);
  const engine::Ref<PopupPiggyBank> self(this);
  ui.ShowGetCoinEffect(
      &GetTransform(), {0, 0},
      [self] {
        if (PopupPiggyBank* popup = self.Get();
            popup != nullptr && PopupManager::Instance().CurrentPopup.Get() == popup) {
          // The qualified call skips virtual dispatch and runs the base close directly, and only
          // while this popup is still the current one.
          popup->Popup::OnEventClose();
        }
      },
      got);
  player.SavePayInfo();
  if (auto* lobby = dynamic_cast<SceneLobby*>(SceneControlManager::Instance().CurrentScene.Get())) {
    if (IconPig* icon = lobby->iconPig.Get()) icon->SetCoin();
  }
  // Runs after the subtraction, so the label and bar show what is left.
  ShowCoins();
}

}  // namespace game
