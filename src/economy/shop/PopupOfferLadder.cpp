/*
 * Sells discounted packs of coins and boosters, in steps, to a player who keeps failing.
 * QueueOfferIfDue tests the player's state, lets the shared OfferData settle on a step and queues
 * that step's popup; OnStart then takes hold of the same data to fill in price, discount and
 * counts. A buy press goes through IAPManager, and its success callback grants the goods, books
 * the purchase and starts the coin effect that carries the closing callback. Redeliver uses the
 * same granting and booking without a popup. purchaseReachedStep carries the outcome to
 * OnEventClose, which records it in the offer data.
 */
#include "economy/shop/PopupOfferLadder.h"

#include <string>

#include "board/model/MapData.h"
#include "data/content/LocalizingStringManager.h"
#include "data/player/PlayerDataManager.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/StartPackData.h"
#include "engine/ui/Text.h"
#include "play/SFXIndex.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

using Step = AppEventManager::PurchaseReachedStep;

// Counts on the Special_Offer values being consecutive in the enum: offer 1 adds 0, offer 3 adds
// 2. The offer must already be in range, as OfferOf makes it.
AppEventManager::PurchaseTypeOfPopup FunnelTypeOf(int offer) {
  return static_cast<AppEventManager::PurchaseTypeOfPopup>(
      static_cast<int>(AppEventManager::PurchaseTypeOfPopup::Special_Offer1) + offer - 1);
}

AppEventManager::CoinPurchasedProductType CoinProductOf(int offer) {
  return static_cast<AppEventManager::CoinPurchasedProductType>(
      static_cast<int>(AppEventManager::CoinPurchasedProductType::Special_Offer1) + offer - 1);
}

// Reads a stamp held in the shared temp box and leaves it as it is, so the result is relative to
// whichever step last set it.
int SecondsSinceStep() {
  return static_cast<int>(
      engine::DateTime::Now().SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
}

// The price text is in cents: "499" becomes 4.99. The empty case is tested first because std::stof
// throws on an empty string.
float PriceDollarOf(int product) {
  const std::string& cents = IAPManager::PriceDollar(product);
  return cents.empty() ? 0.0f : std::stof(cents) / 100.0f;
}

}  // namespace

// Missing data or an id outside the range falls back to 1, so callers can index the offer tables
// with the result minus one. An id of 0, for example, gives 1 and so table entry 0.
int PopupSpecialOffer::OfferOf(const OfferData* data) {
  const int id = data != nullptr ? data->PurchaseOfferId : 1;
  return id >= 1 && id <= OfferData::MAXOFFERINDEX ? id : 1;
}

int PopupSpecialOffer::Offer() const { return OfferOf(currentOpperData.get()); }

int PopupSpecialOffer::ProductOf(int offer) {
  return static_cast<int>(IAPManager::StoreProductType::SpecialOffer_1) + offer - 1;
}

// PopupNone for an unknown step tells QueueOfferIfDue to queue nothing.
PopupType PopupSpecialOffer::PopupOf(int offer) {
  switch (offer) {
    case 1:
      return PopupType::PopupSpecialOffer_1;
    case 2:
      return PopupType::PopupSpecialOffer_2;
    case 3:
      return PopupType::PopupSpecialOffer_3;
    default:
      return PopupType::PopupNone;
  }
}

float PopupSpecialOffer::PriceDollar() const { return PriceDollarOf(ProductOf(Offer())); }

void PopupSpecialOffer::QueueOfferIfDue() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  // The comparison is inclusive, so three failures in a row are not enough; the fourth is the
  // first to pass.
  if (PopupManager::Instance().IsOpenPopupNow() || player.lastLevelStreakFailCount <= FAIL_STREAK) return;
  const auto pack = player.GetData<StartPackData>();
  // A starter pack that is on sale and not yet bought holds the offer back. A player without pack
  // data passes this test.
  if (pack != nullptr && pack->IsOpenStartPackTime() && pack->IsBuy != 1) return;
  const auto offer = std::dynamic_pointer_cast<OfferData>(player.offerData);
  if (offer == nullptr || !offer->IsActiveOffer(player.lastPlayedLevel)) return;
  // SetOffer runs before PurchaseOfferId is read, so the popup matches the step it leaves in the
  // data.
  offer->SetOffer(player.lastPlayedLevel);
  const PopupType popup = PopupOf(offer->PurchaseOfferId);
  if (popup != PopupType::PopupNone) PopupManager::Instance().Add(popup);
}

// Types and counts are paired by position: rewardType[1], item 7, is granted counts[1] times. The
// offer must be 1 or more, because it is turned into an unsigned index without a check.
void PopupSpecialOffer::GrantOfferGoods(int offer) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const auto& counts = OfferData::RewardCount[static_cast<std::size_t>(offer - 1)];
  for (std::size_t k = 0; k < rewardType.size(); ++k) {
    player.RewardServerItem(static_cast<ServerItemIndex>(rewardType[k]), counts[k],
                            static_cast<std::int32_t>(AppEventManager::ItemEarnedBy::Package_Product), -1, false);
  }
}

// Call this after the goods are granted: the coins earned are the present balance less
// coinsBefore, so 500 before and 1500 now books 1000. Called earlier, it would book 0.
void PopupSpecialOffer::BookPurchase(int offer, int coinsBefore, int level, float priceDollar,
                                     const std::function<void()>& beforePayCount) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  AppEventManager::m_TempBox().coinProductType = CoinProductOf(offer);
  const int coins = player.Coin() - coinsBefore;
  AppEventManager& events = AppEventManager::Instance();
  events.SendAppEventCoinPurchased(level, coinsBefore, coins, 0, priceDollar);
  events.SendAppEventPurchased(level, coinsBefore, coins, 0, priceDollar);
  events.SendAppEventCoinEarned(level, coinsBefore, coins, player.Coin(),
                                AppEventManager::ItemEarnedBy::Purchased_with_Real_Money);
  // PayCount still holds the number of earlier purchases here, so 0 means this is the first.
  // Raising it sooner would lose the first-purchase event.
  if (player.PayCount == 0) events.SendAppEventFirstTimePurchase(level, coinsBefore, coins, 0, priceDollar, 0);
  if (beforePayCount) beforePayCount();
  player.PayCount += 1;
  if (player.PayCount == 1) {
    player.EnabledDoubleShopCoin = true;
    UIManager::Instance().ShowDoubleShopCoinAlarm(true);
  }
  // Comes after the count is raised, so the saved information can include this purchase.
  player.SavePayInfo();
}

// The balance is read before the grant so that BookPurchase can work out the difference. With no
// popup or level behind it, the level is booked as -1 and no funnel confirmation is passed in.
void PopupSpecialOffer::Redeliver(int offer) {
  const int coinsBefore = PlayerDataManager::Instance().Coin();
  GrantOfferGoods(offer);
  BookPurchase(offer, coinsBefore, -1, PriceDollarOf(ProductOf(offer)), {});
}

void PopupSpecialOffer::OnStart() {
  UseClosingByBlocker = false;
  AppEventManager::m_TempBox().coinCategory = AppEventManager::CoinCategory::Null;
  purchaseReachedStep = Step::PopupOpened;
  // The cast gives null when the player holds no OfferData. Offer() then reads as 1, and
  // OnEventClose has nothing to record.
  currentOpperData = std::dynamic_pointer_cast<OfferData>(PlayerDataManager::Instance().offerData);
  if (engine::Entity* ads = objAds.Get()) ads->SetActive(false);
  Popup::OnStart();
  UIManager::Instance().SetCoinCurrencyMenuLayer(true);
  const int offer = Offer();
  const std::string price = IAPManager::Instance().GetProductPrice(ProductOf(offer));
  // Without a store price the label keeps the text it already has.
  if (engine::Text* label = textPrice.Get(); label != nullptr && !price.empty()) {
    label->text = IAPManager::GetPrettyLocalizedPriceString(price);
  }
  if (engine::Text* sale = textSale.Get()) {
    sale->text = std::to_string(OfferData::SaleRate[static_cast<std::size_t>(offer - 1)]) + "% off";
  }
  const auto& counts = OfferData::RewardCount[static_cast<std::size_t>(offer - 1)];
  for (std::size_t k = 0; k < textRewardCount.size(); ++k) {
    if (engine::Text* label = textRewardCount[k].Get()) label->text = "x" + std::to_string(counts[k]);
  }
  AppEventManager::Instance().SendAppEventPurchaseFunnelPopupShown(FunnelTypeOf(offer));
}

// Asks before closing. The dialog may be answered after this popup is gone, so the callback holds
// a Ref and does nothing when it no longer resolves.
void PopupSpecialOffer::OnPressYesOrNo() {
  const LocalizingStringManager& texts = LocalizingStringManager::Instance();
  const engine::Ref<PopupSpecialOffer> self(this);
  const auto close = [self] {
    if (PopupSpecialOffer* offer = self.Get()) offer->OnOfferClose();
  };
  PopupManager::Instance().OpenCommonCustomPopup(
      PopupType::PopupCommonCustom, "  ", texts.GetLangValue("PURCHASE_POPUP_DESC"),
      texts.GetLangValue("PURCHASE_POPUP_BTN_1"), texts.GetLangValue("BUTTON_NO"), close, {}, close, true, false);
}

// Closes only while this popup is the current one, so a late callback leaves whatever lies above
// it alone.
void PopupSpecialOffer::OnOfferClose() {
  if (PopupManager::Instance().CurrentPopup.Get() == this) OnEventClose();
}

void PopupSpecialOffer::OnPressButtonBuy() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  AppEventManager::Instance().SendAppEventPurchaseFunnelButtonClicked(FunnelTypeOf(Offer()), 0, PriceDollar(),
                                                                      SecondsSinceStep());
  const engine::Ref<PopupSpecialOffer> self(this);
  const bool started = IAPManager::Instance().BuyProduct(
      ProductOf(Offer()),
      [self](const StorePurchase& p) {
        if (PopupSpecialOffer* popup = self.Get()) popup->OnPurchaseSuccess(p);
      },
      [self](PurchaseFailureReason r) {
        if (PopupSpecialOffer* popup = self.Get()) popup->OnPurchaseFailed(r);
      },
      *this);
  // The loading cover goes up only for a purchase that really began; either result callback takes
  // it down again.
  if (started) {
    UIManager::Instance().ShowLoading();
  } else {
    UIManager::Instance().HideLoading();
  }
}

void PopupSpecialOffer::OnPurchaseSuccess(const StorePurchase& bought) {
  purchase = bought;
  UIManager& ui = UIManager::Instance();
  ui.HideLoading();
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int offer = Offer();
  const int coinsBefore = player.Coin();
  GrantOfferGoods(offer);
  const int coins = player.Coin() - coinsBefore;
  // A level id is booked only in the game scene with a map loaded; elsewhere it is -1.
  const int level =
      SceneControlManager::Instance().CurrentSceneType == SceneType::Game && MapData::main ? MapData::main->gid : -1;
  const float price = PriceDollar();
  // The confirmation is handed over as a callback so that it goes out after the purchase events
  // but before PayCount grows.
  BookPurchase(offer, coinsBefore, level, price, [offer, coinsBefore, price] {
    AppEventManager::Instance().SendAppEventPurchaseFunnelConfirmed(FunnelTypeOf(offer), coinsBefore, 0, price,
                                                                    SecondsSinceStep());
  });
  // Set before the coin effect is given its closing callback, since OnEventClose decides from this
  // step whether the offer was bought.
  purchaseReachedStep = Step::Purchased;
  SendAppEventPurchaseFunnel(coinsBefore, Step::Purchased);
  const engine::Ref<PopupSpecialOffer> self(this);
  ui.ShowGetCoinEffect(
      coinIcon.Get() != nullptr ? coinIcon.Get() : &GetTransform(), {0, 0},
      [self] {
        if (PopupSpecialOffer* popup = self.Get()) popup->OnOfferClose();
      },
      coins);
}

// Neither branch closes the offer, so the player can try again. A cancel moves the step to the
// button press, which the close then reports; other failures leave the step alone and open the
// failure popup.
void PopupSpecialOffer::OnPurchaseFailed(PurchaseFailureReason reason) {
  UIManager::Instance().HideLoading();
  if (reason == PurchaseFailureReason::UserCancelled) {
    AppEventManager::Instance().SendAppEventPurchaseFunnelCanceled(FunnelTypeOf(Offer()), 0, PriceDollar(),
                                                                   SecondsSinceStep());
    purchaseReachedStep = Step::ClickedPurchaseButton;
  } else {
    PopupManager::Instance().Open(PopupType::PopupInAppPurchaseFailed);
  }
}

// Measures from the opening of the popup, unlike SecondsSinceStep, which measures from the last
// step.
void PopupSpecialOffer::SendAppEventPurchaseFunnel(int beforeCoin, AppEventManager::PurchaseReachedStep step) {
  const int seconds = static_cast<int>(engine::DateTime::Now().SecondsSince(PopupOpenDateTime));
  AppEventManager::Instance().SendAppEventPurchaseFunnelConversionRate(FunnelTypeOf(Offer()), step, beforeCoin, 0,
                                                                       PriceDollar(), seconds);
}

void PopupSpecialOffer::OnEventClose() {
  // A second call returns here, so the result is recorded and the close action run only once.
  if (closed_) return;
  closed_ = true;
  // Taken first: the base close may destroy the popup.
  std::function<void()> after = std::move(ActionCloseEvent);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  ActionCloseEvent = nullptr;
  const Step reached = purchaseReachedStep;
  const int seconds = static_cast<int>(engine::DateTime::Now().SecondsSince(PopupOpenDateTime));
  const int offer = Offer();
  // This shared pointer keeps the offer data alive even if the base close destroys the popup. Past
  // that call only locals may be used.
  const std::shared_ptr<OfferData> data = currentOpperData;
  Popup::OnEventClose();
  if (data != nullptr) {
    data->SetBuyOffer(reached == Step::Purchased);
    data->SaveOfferData();
  }
  UIManager::Instance().SetCoinCurrencyMenuLayer(false);
  // A purchase already sent its conversion event from OnPurchaseSuccess; sending it here too would
  // count it twice.
  if (reached != Step::Purchased) {
    AppEventManager::Instance().SendAppEventPurchaseFunnelConversionRate(FunnelTypeOf(offer), reached,
                                                                         PlayerDataManager::Instance().Coin(), 0,
                                                                         PriceDollarOf(ProductOf(offer)), seconds);
  }
  // Runs last, so the action finds the offer's outcome already recorded.
  if (after) after();
}

}  // namespace game
