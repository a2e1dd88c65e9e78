/*
 * Sells one discounted pack for store money and records the sale in the analytics funnel. The
 * popup's type picks a constant table, and whether the player has paid before picks the entry in
 * it; both are settled in OnStart, so texts, product, goods and events agree. A press on buy
 * starts the store's purchase, whose success callback grants the goods first and books the
 * purchase second, an order the first-purchase event needs. Closing reports how far the player
 * got, then runs the action left for after the popup. The same two steps are installed for
 * redelivered purchases.
 */
#include "economy/shop/PopupEventSale.h"

#include <charconv>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/QBTimer.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/shop/IAPManager.h"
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
using Funnel = AppEventManager::PurchaseTypeOfPopup;
using CoinProduct = AppEventManager::CoinPurchasedProductType;
using Product = IAPManager::StoreProductType;

constexpr int P(Product p) { return static_cast<int>(p); }

// In each two-entry array index 0 is the payer's pack and index 1 the non-payer's, the order
// Variant() returns. A payer thus reads "67% off" against the price of CoinPackage_4, a non-payer
// "40% off" against Coin1.
const PopupEventSale::Kind HALLOWEEN{PopupType::PopupSlotSale,
                                     true,
                                     {P(Product::Halloween_package_1), P(Product::Halloween_package_2)},
                                     {"67", "40"},
                                     {P(Product::CoinPackage_4), P(Product::Coin1)},
                                     {nullptr, nullptr},
                                     {Funnel::HalloweenOffer1, Funnel::HalloweenOffer2},
                                     {CoinProduct::HalloweenEventPack_1, CoinProduct::HalloweenEventPack_2},
                                     AppEventManager::CoinCategory::Halloween_Slot,
                                     AppEventManager::ItemEarnedBy::HalloweenEventPack};
const PopupEventSale::Kind SAINT{PopupType::PopupSaintSale,
                                 true,
                                 {P(Product::SaintPatrick_package_1), P(Product::SaintPatrick_package_2)},
                                 {"90", "80"},
                                 {P(Product::CoinPackage_4), P(Product::Coin1)},
                                 {"Leprechaun Pack", "Clover Pack"},
                                 {Funnel::SaintPatrickOffer1, Funnel::SaintPatrickOffer2},
                                 {CoinProduct::SaintEventPack_1, CoinProduct::SaintEventPack_2},
                                 AppEventManager::CoinCategory::SaintPatrick_Slot,
                                 AppEventManager::ItemEarnedBy::SaintPatickEventPack};
// Both entries are alike because this sale has no variants, so either index gives the same product
// and texts. The -1 entries are no product numbers: they make OnStart show GENERAL_FULL_PRICE.
const PopupEventSale::Kind GENERAL{PopupType::PopupSaleEvent,
                                   false,
                                   {P(Product::Sale_Event), P(Product::Sale_Event)},
                                   {"67", "67"},
                                   {-1, -1},
                                   {nullptr, nullptr},
                                   {Funnel::Sale_Event, Funnel::Sale_Event},
                                   {CoinProduct::Sale_Event, CoinProduct::Sale_Event},
                                   AppEventManager::CoinCategory::Sale_Event,
                                   AppEventManager::ItemEarnedBy::Sale_Event};

// Reads the price as a number of cents, so "1999" gives 19.99. The whole string must be a number:
// an empty one, or one with anything left after the digits, gives 0 instead of a partial value.
float DollarsOf(int product) {
  const std::string& cents = IAPManager::PriceDollar(product);
  double value = 0;
  const auto [end, error] = std::from_chars(cents.data(), cents.data() + cents.size(), value);
  if (error != std::errc() || end != cents.data() + cents.size()) return 0;
  return static_cast<float>(value / 100.0);
}

// Counts from the time kept in the shared analytics box, not from the popup's opening;
// SendAppEventPurchaseFunnel measures the latter.
int SecondsSinceStep() {
  return static_cast<int>(
      engine::DateTime::Now().SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
}

// The level number for the events, or -1 when the current scene is not the game or no map is
// loaded.
int CurrentGameId() {
  return SceneControlManager::Instance().CurrentSceneType == SceneType::Game && MapData::main ? MapData::main->gid : -1;
}

// The saved state of the season event behind a sale. It is null for the general sale, which has
// none, and when the player's local data is not of the expected type, so callers must check.
UserLocalSlotEventTime* EventState(PopupType type) {
  auto* registry = dynamic_cast<CommonUserLocalData*>(PlayerDataManager::Instance().commonUserLocalData.get());
  if (registry == nullptr) return nullptr;
  if (type == PopupType::PopupSlotSale) return registry->GetData<UserLocalHalloweenTime>();
  if (type == PopupType::PopupSaintSale) return registry->GetData<UserLocalSaintTime>();
  return nullptr;
}

}  // namespace

// Any type other than the two season sales falls through to the general table, so a new sale needs
// its own case here.
const PopupEventSale::Kind& PopupEventSale::KindOf(PopupType type) {
  if (type == PopupType::PopupSlotSale) return HALLOWEEN;
  if (type == PopupType::PopupSaintSale) return SAINT;
  return GENERAL;
}

// IsPayUser has to be settled before the first use of Variant(), since product, rate, full price,
// subtitle and funnel type are all picked by it. A missing text object is skipped and the rest is
// still filled.
void PopupEventSale::OnStart() {
  UseClosingByBlocker = false;
  IsCloseEvent = true;
  purchaseReachedStep = Step::PopupOpened;
  const Kind& k = kind();
  saleRate = {k.saleRate[0], k.saleRate[1]};
  subTitle.clear();
  // Null titles are left out, so the list is either empty or has both variants. With an empty list
  // the bounds check further down leaves the scene's own title in place.
  for (const char* title : k.subTitle) {
    if (title != nullptr) subTitle.emplace_back(title);
  }
  if (k.hasVariants) {
    SetContents();
  } else {
    // Fixes Variant() at 0 whatever the player has paid before, so the payer column is both shown
    // and granted.
    IsPayUser = true;
  }
  Popup::OnStart();
  UIManager::Instance().SetCoinCurrencyMenuLayer(true);
  CurrentStoreProductType = k.product[static_cast<std::size_t>(Variant())];
  const std::size_t v = static_cast<std::size_t>(Variant());
  const std::string price = IAPManager::Instance().GetProductPrice(CurrentStoreProductType);
  // An empty price string from the store leaves the label as the scene has it.
  if (engine::Text* t = textPrice.Get(); t != nullptr && !price.empty()) {
    t->text = IAPManager::GetPrettyLocalizedPriceString(price);
  }
  if (engine::Text* t = textsaleOff.Get()) t->text = saleRate[v] + "% off";
  if (engine::Text* t = textOrigionPrice.Get()) {
    const int full = k.fullPriceProduct[v];
    t->text = full < 0 ? std::string(GENERAL_FULL_PRICE)
                       : IAPManager::GetPrettyLocalizedPriceString(IAPManager::Instance().GetProductPrice(full));
  }
  const auto& counts = IsPayUser ? rewardCount_Pay : rewardCount_Nonpay;
  if (engine::Text* t = textRewardCoin.Get()) t->text = std::to_string(counts[0]);
  if (engine::Text* t = textTitle.Get(); t != nullptr && v < subTitle.size()) t->text = subTitle[v];
  AppEventManager::Instance().SendAppEventPurchaseFunnelPopupShown(GetAppEventPurchaseType());
  // Lets OnUpdate begin the countdown, which must not run before the popup is set up.
  started_ = true;
}

void PopupEventSale::SetContents() {
  // One earlier purchase is enough to count as a payer. The value is kept in the popup, so a
  // purchase made here, which raises PayCount, does not switch the pack being sold.
  IsPayUser = PlayerDataManager::Instance().PayCount > 0;
  if (engine::Entity* e = objPay.Get()) e->SetActive(IsPayUser);
  if (engine::Entity* e = objNonPay.Get()) e->SetActive(!IsPayUser);
}

void PopupEventSale::SetRemainTime() {
  if (engine::Text* t = _txtRemainTime.Get()) t->text = QBTimer::GetReplaceTime3(QBTimer::Instance().GetSpendSaleTime());
}

void PopupEventSale::OnUpdate() {
  if (started_ && !kind().hasVariants) SetRemainTime();
}

float PopupEventSale::GetPriceDollar() const { return DollarsOf(CurrentStoreProductType); }

AppEventManager::PurchaseTypeOfPopup PopupEventSale::GetAppEventPurchaseType() const {
  return kind().funnel[static_cast<std::size_t>(Variant())];
}

void PopupEventSale::OnPressButtonBuy() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  AppEventManager::Instance().SendAppEventPurchaseFunnelButtonClicked(GetAppEventPurchaseType(), 0, GetPriceDollar(),
                                                                      SecondsSinceStep());
  // The store may answer after the popup has gone. The callbacks therefore hold a Ref and look the
  // popup up again, and do nothing when it is null.
  const engine::Ref<PopupEventSale> self(this);
  const bool started = IAPManager::Instance().BuyProduct(
      CurrentStoreProductType,
      [self](const StorePurchase& p) {
        if (PopupEventSale* popup = self.Get()) popup->OnPurchaseSuccess(p);
      },
      [self](PurchaseFailureReason r) {
        if (PopupEventSale* popup = self.Get()) popup->OnPurchaseFailed(r);
      },
      *this);
  if (started) {
    UIManager::Instance().ShowLoading();
  } else {
    UIManager::Instance().HideLoading();
  }
}

// Gives the goods of one column and sends the purchase events. It must run before BookPurchase,
// because the first-purchase event is sent while PayCount is still 0. coinsBefore must be read
// before the call, as the coins given are the difference in balance.
int PopupEventSale::GrantGoods(const Kind& k, bool payer, int gid, int coinsBefore) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const auto& counts = payer ? rewardCount_Pay : rewardCount_Nonpay;
  for (std::size_t i = 0; i < rewardType.size(); ++i) {
    // A count of 0 means the pack lacks that item: the payer column gives five kinds of goods, the
    // non-payer column four.
    if (counts[i] <= 0) continue;
    player.RewardServerItem(rewardType[i], counts[i],
                            static_cast<std::int32_t>(AppEventManager::ItemEarnedBy::Package_Product), -1, false);
  }
  // The entry follows from the argument and not from a popup, so a redelivered purchase is
  // reported under the pack that was bought.
  const std::size_t v = payer ? 0 : 1;
  AppEventManager::m_TempBox().coinProductType = k.coinProduct[v];
  const int got = player.Coin() - coinsBefore;
  const float dollars = DollarsOf(k.product[v]);
  AppEventManager& events = AppEventManager::Instance();
  events.SendAppEventCoinPurchased(gid, coinsBefore, got, 0, dollars, k.coinCategory);
  events.SendAppEventPurchased(gid, coinsBefore, got, 0, dollars);
  events.SendAppEventCoinEarned(gid, coinsBefore, got, player.Coin(), k.earnedBy);
  if (player.PayCount == 0) events.SendAppEventFirstTimePurchase(gid, coinsBefore, got, 0, dollars, 0);
  return got;
}

// Raises PayCount, so everything that must still see the old count, such as GrantGoods, has to be
// done by now. The first purchase, 0 to 1, switches on the double shop coins and their alarm;
// later ones do not.
void PopupEventSale::BookPurchase(const Kind& k) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.PayCount += 1;
  if (player.PayCount == 1) {
    player.EnabledDoubleShopCoin = true;
    UIManager::Instance().ShowDoubleShopCoinAlarm(true);
  }
  player.SavePayInfo();
  // The first purchase ever keeps the offer, now as the payer's pack.
  if (player.PayCount != 1) {
    if (UserLocalSlotEventTime* state = EventState(k.type)) state->UpdateSpecialShop();
  }
}

// The balance is read before anything is granted, and it serves both the coin difference and the
// events. IsPayUser stays as it was at opening, so the pack granted is the one shown.
void PopupEventSale::OnPurchaseSuccess(const StorePurchase& purchase) {
  purchaseEvent = purchase;
  UIManager::Instance().HideLoading();
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int coinsBefore = player.Coin();
  const Kind& k = kind();
  const int got = GrantGoods(k, IsPayUser, CurrentGameId(), coinsBefore);
  AppEventManager::Instance().SendAppEventPurchaseFunnelConfirmed(GetAppEventPurchaseType(), coinsBefore, 0,
                                                                  GetPriceDollar(), SecondsSinceStep());
  BookPurchase(k);
  // Also tells OnEventClose that the conversion event has been sent, so that it is not sent again
  // on closing.
  purchaseReachedStep = Step::Purchased;
  SendAppEventPurchaseFunnel(coinsBefore, Step::Purchased);
  const engine::Ref<PopupEventSale> self(this);
  auto close = [self] {
    if (PopupEventSale* popup = self.Get()) popup->OpenDoubleShopCoinAfterPurchased();
  };
  // Without coins there is no coin effect to call close at its end, so it is called directly.
  if (got <= 0) {
    close();
    return;
  }
  UIManager::Instance().ShowGetCoinEffect(rectIconCoin.Get() != nullptr ? rectIconCoin.Get() : &GetEntity().GetTransform(),
                                          {0, 0}, close, got);
}

// The popup stays open after a failure, so the player can try again. Only a cancel moves the
// reached step to the button press, which closing then reports; other reasons leave the step alone
// and open the failure popup.
void PopupEventSale::OnPurchaseFailed(PurchaseFailureReason reason) {
  UIManager::Instance().HideLoading();
  if (reason == PurchaseFailureReason::UserCancelled) {
    AppEventManager::Instance().SendAppEventPurchaseFunnelCanceled(GetAppEventPurchaseType(), 0, GetPriceDollar(),
                                                                   SecondsSinceStep());
    purchaseReachedStep = Step::ClickedPurchaseButton;
  } else {
    PopupManager::Instance().Open(PopupType::PopupInAppPurchaseFailed);
  }
}

void PopupEventSale::SendAppEventPurchaseFunnel(int coinsBefore, AppEventManager::PurchaseReachedStep step) {
  const int seconds = static_cast<int>(engine::DateTime::Now().SecondsSince(PopupOpenDateTime));
  AppEventManager::Instance().SendAppEventPurchaseFunnelConversionRate(GetAppEventPurchaseType(), step, coinsBefore, 0,
                                                                       GetPriceDollar(), seconds);
}

void PopupEventSale::OpenDoubleShopCoinAfterPurchased() {
  // The coin effect calls this when another popup may already be in front. Then nothing is closed
  // here.
  if (PopupManager::Instance().CurrentPopup.Get() == this) OnEventClose();
}

void PopupEventSale::OnEventClose() {
  UIManager::Instance().SetCoinCurrencyMenuLayer(false);
  // Taken first: the base close may destroy the popup.
  const Step reached = purchaseReachedStep;
  const Funnel funnel = GetAppEventPurchaseType();
  const float dollars = GetPriceDollar();
  const int seconds = static_cast<int>(engine::DateTime::Now().SecondsSince(PopupOpenDateTime));
  // The action is moved out and cleared, so it cannot run twice and can still be called once the
  // popup is gone. It runs last, after the base close, because it may open another popup.
  std::function<void()> after = std::move(ActionCloseEvent);
  ActionCloseEvent = nullptr;
  Popup::OnEventClose();
  if (reached != Step::Purchased) {
    AppEventManager::Instance().SendAppEventPurchaseFunnelConversionRate(
        funnel, reached, PlayerDataManager::Instance().Coin(), 0, dollars, seconds);
  }
  if (after) after();
}

// Registers one grant per product: two for each season sale and one for the general sale, five in
// all. The product itself tells which pack was bought, so the player's present PayCount plays no
// part.
void PopupEventSale::InstallRedeliveryGrants() {
  for (const Kind* k : {&HALLOWEEN, &SAINT, &GENERAL}) {
    for (std::size_t v = 0; v < (k->hasVariants ? 2u : 1u); ++v) {
      const bool payer = v == 0;
      // The captured pointer stays valid because the tables live as long as the program. The level
      // is given as -1, since such a purchase belongs to no level being played.
      IAPManager::SetRedeliveryGrant(k->product[v], [k, payer](const StorePurchase&) {
        const int coinsBefore = PlayerDataManager::Instance().Coin();
        GrantGoods(*k, payer, -1, coinsBefore);
        BookPurchase(*k);
      });
    }
  }
}

}  // namespace game
