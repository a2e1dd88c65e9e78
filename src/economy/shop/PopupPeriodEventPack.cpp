/*
 * Sells a seasonal pack of coins and boosters through a popup with a countdown to the end of the
 * season. The season and the reward fields must be set before OnStart, which picks the store
 * product and fills the labels from them; OnUpdate then keeps the remaining time current. A buy
 * press goes through IAPManager, and a successful purchase grants the same reward lists, books the
 * events, marks the season's pack as bought and closes the popup. purchaseReachedStep tells
 * OnEventClose whether the funnel still has to be reported as unfinished.
 */
#include "economy/shop/PopupPeriodEventPack.h"

#include <algorithm>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/util/Utils.h"
#include "economy/shop/IAPManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "play/SFXIndex.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

using Step = AppEventManager::PurchaseReachedStep;

// Only reads the shared stamp, so calling it does not restart the measurement.
int SecondsSinceStep() {
  return static_cast<int>(
      engine::DateTime::Now().SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
}

}  // namespace

// Any season but Christmas gets the valentine contents, so a further season needs a case of its
// own. Both sets are built once and live until the program ends, so the returned reference stays
// valid.
const PopupPeriodEventPack::Contents& PopupPeriodEventPack::ContentsOf(PeriodEvent season) {
  static const Contents christmas{300, {7, 8, 17, 18}, {3, 3, 3, 3}, 60};
  static const Contents valentine{200, {19, 20, 21, 7}, {3, 3, 3, 2}, 50};
  return season == PeriodEvent::Christmas ? christmas : valentine;
}

void PopupPeriodEventPack::OnStart() {
  // Both seasons share one store product and one pair of analytics types. For any other season the
  // three fields keep the values they already had.
  if (periodEventType == PeriodEvent::Christmas || periodEventType == PeriodEvent::Valentine) {
    purchasePopupType = AppEventManager::PurchaseTypeOfPopup::PeriodEventSeasonalEventPack;
    coinPurchaseProductType = AppEventManager::CoinPurchasedProductType::PeriodEventSeasonalEventPack;
    storeProductType = static_cast<int>(IAPManager::StoreProductType::PeriodEventSeasonalEventPack);
  }
  AppEventManager::m_TempBox().coinCategory = AppEventManager::CoinCategory::Null;
  purchaseReachedStep = Step::PopupOpened;
  Popup::OnStart();
  UIManager::Instance().SetCoinCurrencyMenuLayer(true);
  if (engine::Text* old = TextOldPrice.Get()) old->GetEntity().SetActive(false);
  if (engine::Text* price = TextPrice.Get()) {
    price->text = IAPManager::GetPrettyLocalizedPriceString(IAPManager::Instance().GetProductPrice(storeProductType));
  }
  UIManager& ui = UIManager::Instance();
  // Stops at the shorter of the two lists: four types with three counts show three rewards. The
  // icon and label arrays are checked separately, so a reward without a widget is passed over
  // instead of being read out of bounds.
  for (std::size_t i = 0; i < rewardBoosterType.size() && i < rewardBoosterCount.size(); ++i) {
    if (i < ImageRewardItems.size()) {
      if (engine::UiImage* icon = ImageRewardItems[i].Get()) {
        icon->sprite = ui.GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(rewardBoosterType[i]));
      }
    }
    if (i < TextRewardCount.size()) {
      if (engine::Text* count = TextRewardCount[i].Get()) count->text = "x" + std::to_string(rewardBoosterCount[i]);
    }
  }
  if (engine::Text* coin = TextCoin.Get()) coin->text = "x" + std::to_string(rewardCoinCount);
  if (engine::Text* discount = TextDiscount.Get()) discount->text = std::to_string(discountRate) + "% off";
  AppEventManager::Instance().SendAppEventPurchaseFunnelPopupShown(purchasePopupType);
  endDateTime = PeriodEventData::GetPeriodEndDateTime(periodEventType);
  // Set only once endDateTime is known, because OnUpdate counts down from it and waits for this
  // flag.
  started_ = true;
}

void PopupPeriodEventPack::OnUpdate() {
  if (!started_) return;
  engine::Text* label = TextRemainTime.Get();
  if (label == nullptr) return;
  // Clamped so that a popup left open past the end shows zero, not a negative time. The cast below
  // drops the fraction: 59.9 seconds shows as 59.
  const double left = std::max(0.0, endDateTime.SecondsSince(engine::DateTime::Now()));
  label->text = Utils::GetTimeFormat(static_cast<std::int32_t>(left));
}

void PopupPeriodEventPack::OnPressButtonBuy() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  AppEventManager::Instance().SendAppEventPurchaseFunnelButtonClicked(purchasePopupType, 0, priceDollarForLog,
                                                                      SecondsSinceStep());
  // The store may answer after the popup has been destroyed, so both callbacks hold a Ref and do
  // nothing when it no longer resolves.
  const engine::Ref<PopupPeriodEventPack> self(this);
  const bool started = IAPManager::Instance().BuyProduct(
      storeProductType,
      [self](const StorePurchase& p) {
        if (PopupPeriodEventPack* popup = self.Get()) popup->OnPurchaseSuccess(p);
      },
      [self](PurchaseFailureReason r) {
        if (PopupPeriodEventPack* popup = self.Get()) popup->OnPurchaseFailed(r);
      },
      *this);
  // The return value says whether a purchase began. Only then is the loading cover shown, and both
  // result handlers hide it first.
  if (started) {
    UIManager::Instance().ShowLoading();
  } else {
    UIManager::Instance().HideLoading();
  }
}

void PopupPeriodEventPack::OnPurchaseSuccess(const StorePurchase& /*purchase*/) {
  UIManager::Instance().HideLoading();
  PlayerDataManager& player = PlayerDataManager::Instance();
  // Must be read before any reward is granted, since the coins earned are worked out from it
  // afterwards.
  const int coinsBefore = player.Coin();
  const auto earnedBy = static_cast<std::int32_t>(AppEventManager::ItemEarnedBy::Package_Product);
  // Uses the same limit as the loop in OnStart, so a type without a matching count is neither
  // shown nor granted.
  for (std::size_t i = 0; i < rewardBoosterType.size() && i < rewardBoosterCount.size(); ++i) {
    player.RewardServerItem(static_cast<ServerItemIndex>(rewardBoosterType[i]), rewardBoosterCount[i], earnedBy, -1,
                            false);
  }
  if (rewardCoinCount > 0) player.RewardServerItem(ServerItemIndex::Coin, rewardCoinCount, earnedBy, -1, false);
  AppEventManager::m_TempBox().coinProductType = coinPurchaseProductType;
  // Taken as a difference after all grants: 500 before and 800 now gives 300. The events below
  // report this figure, not rewardCoinCount.
  const int coins = player.Coin() - coinsBefore;
  // Outside the game scene, or with no map loaded, the level is reported as -1.
  const int level =
      SceneControlManager::Instance().CurrentSceneType == SceneType::Game && MapData::main ? MapData::main->gid : -1;
  AppEventManager& events = AppEventManager::Instance();
  events.SendAppEventCoinPurchased(level, coinsBefore, coins, 0, priceDollarForLog);
  events.SendAppEventPurchased(level, coinsBefore, coins, 0, priceDollarForLog);
  events.SendAppEventCoinEarned(level, coinsBefore, coins, player.Coin(),
                                AppEventManager::ItemEarnedBy::Purchased_with_Real_Money);
  // Has to come before PayCount grows: 0 here means no earlier purchase.
  if (player.PayCount == 0) events.SendAppEventFirstTimePurchase(level, coinsBefore, coins, 0, priceDollarForLog, 0);
  events.SendAppEventPurchaseFunnelConfirmed(purchasePopupType, coinsBefore, 0, priceDollarForLog, SecondsSinceStep());
  player.PayCount += 1;
  AppEventManager::m_TempBox().IsPay = true;
  // Must be set before OnEventClose runs below, or the close would report this sale as an
  // unfinished funnel.
  purchaseReachedStep = Step::Purchased;
  SendAppEventPurchaseFunnel(coinsBefore, Step::Purchased);
  // Recorded before the close: closing destroys the popup, and with it the season it sold.
  PeriodEventData::SetBuyPeriodEventPack(periodEventType);
  player.SavePayInfo();
  // If another popup is on top, this one stays open; its later close still finds the step at
  // Purchased.
  if (PopupManager::Instance().CurrentPopup.Get() == this) OnEventClose();
}

// The popup stays open either way. Only a cancel by the user moves the step on, so after any other
// failure a close still reports the step reached before.
void PopupPeriodEventPack::OnPurchaseFailed(PurchaseFailureReason reason) {
  UIManager::Instance().HideLoading();
  if (reason == PurchaseFailureReason::UserCancelled) {
    AppEventManager::Instance().SendAppEventPurchaseFunnelCanceled(purchasePopupType, 0, priceDollarForLog,
                                                                   SecondsSinceStep());
    purchaseReachedStep = Step::ClickedPurchaseButton;
  } else {
    PopupManager::Instance().Open(PopupType::PopupInAppPurchaseFailed);
  }
}

// The time sent runs from the opening of the popup, not from the last funnel step.
void PopupPeriodEventPack::SendAppEventPurchaseFunnel(int beforeCoin, AppEventManager::PurchaseReachedStep step) {
  const int seconds = static_cast<int>(engine::DateTime::Now().SecondsSince(PopupOpenDateTime));
  AppEventManager::Instance().SendAppEventPurchaseFunnelConversionRate(purchasePopupType, step, beforeCoin, 0,
                                                                       priceDollarForLog, seconds);
}

void PopupPeriodEventPack::OnEventClose() {
  // Taken first: the base close may destroy the popup.
  const Step reached = purchaseReachedStep;
  // Type, price and time are copied for the event sent after the base close, when the members may
  // no longer exist.
  const AppEventManager::PurchaseTypeOfPopup type = purchasePopupType;
  const float price = priceDollarForLog;
  const int seconds = static_cast<int>(engine::DateTime::Now().SecondsSince(PopupOpenDateTime));
  Popup::OnEventClose();
  // Skipped after a purchase, whose conversion event OnPurchaseSuccess has already sent.
  if (reached != Step::Purchased) {
    AppEventManager::Instance().SendAppEventPurchaseFunnelConversionRate(
        type, reached, PlayerDataManager::Instance().Coin(), 0, price, seconds);
  }
  // Runs on every close, bought or not. After a sale the pack is already marked as bought by this
  // point.
  PeriodEventData::OnEventClosePeriodEventPopup();
}

}  // namespace game
