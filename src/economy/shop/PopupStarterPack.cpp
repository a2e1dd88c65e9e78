/*
 * Sells a starter pack for a limited time and counts that time down. OnStart picks the picture and
 * the product from the player's level, then starts CheckTime, which closes the popup at zero
 * unless a purchase is waiting for the store. A successful purchase gives the rewards, reports
 * them and flies the coins, and the end of that flight closes the popup. Countdown and purchase
 * can thus both reach OnEventClose, where closed_ lets the first call through and stops the rest.
 */
#include "economy/shop/PopupStarterPack.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/StartPackData.h"
#include "engine/tween/Targets.h"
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
constexpr AppEventManager::PurchaseTypeOfPopup TYPE = AppEventManager::PurchaseTypeOfPopup::Starter_Pack_Popup;

// Measured from the last funnel step in the shared temp box; the conversion event counts from the
// popup's opening instead.
int SecondsSinceStep() {
  return static_cast<int>(
      engine::DateTime::Now().SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
}

}  // namespace

// The bounds belong to the lower group: 160 gives 0, 161 and 300 give 1, 301 gives 2. The result
// indexes ObjStarterPackType, which needs an entry for each.
int PopupStarterPack::VariantOf(int level) {
  if (level <= 160) return 0;
  if (level <= 300) return 1;
  return 2;
}

// Variants 0 and 1 share one product. The bound of 300 must stay equal to the one in VariantOf, or
// the picture and the product no longer match.
int PopupStarterPack::ProductOf(int level) {
  return level <= 300 ? static_cast<int>(IAPManager::StoreProductType::StarterPack)
                      : static_cast<int>(IAPManager::StoreProductType::StarterPack2);
}

std::string PopupStarterPack::RemainText(double seconds) {
  // A span's fields, truncated toward zero; the hours of its day part only.
  const auto whole = static_cast<long long>(std::trunc(seconds));
  // The sign is split off so that the remainders below stay positive: -5.9 is cut to -5 and
  // printed as "-00:00:05".
  const long long s = whole < 0 ? -whole : whole;
  char buf[32];
  // 90061 seconds are 25 hours, 1 minute and 1 second; 25 % 24 leaves 1, so the text is
  // "01:01:01".
  std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld", whole < 0 ? "-" : "", (s / 3600) % 24, (s / 60) % 60,
                s % 60);
  return buf;
}

// The store's text holds cents, so "499" gives 4.99. The empty case is caught first because
// std::stof throws on an empty string.
float PopupStarterPack::PriceDollar() const {
  const std::string& cents = IAPManager::PriceDollar(CurrentStoreProductType);
  return cents.empty() ? 0.0f : std::stof(cents) / 100.0f;
}

void PopupStarterPack::OnStart() {
  if (engine::UiImage* back = ImageBackBlocking.Get()) {
    back->GetEntity().SetActive(true);
    back->color = {0, 0, 0, 0};
    // The popup may close during the fade, so the tween looks the image up through a Ref at each
    // step.
    const engine::Ref<engine::UiImage> ref(back);
    engine::tw::Value(
        0, 0.5f, 0.5f,
        [ref](float a) {
          if (engine::UiImage* b = ref.Get()) b->color = {0, 0, 0, a};
        },
        back);
  }
  PlayerDataManager& player = PlayerDataManager::Instance();
  dataStartPack = player.GetData<StartPackData>();
  AppEventManager::m_TempBox().coinCategory = AppEventManager::CoinCategory::Null;
  purchaseReachedStep = Step::PopupOpened;
  Popup::OnStart();
  UIManager::Instance().SetCoinCurrencyMenuLayer(true);
  IAPManager& iap = IAPManager::Instance();
  if (engine::Text* old = TextOldPrice.Get()) {
    old->text = IAPManager::GetPrettyLocalizedPriceString(
        iap.GetProductPrice(static_cast<int>(IAPManager::StoreProductType::Coin1)));
  }
  const std::string sale = iap.GetProductPrice(static_cast<int>(IAPManager::StoreProductType::StarterPack));
  // Without a store price the label keeps the text it has.
  if (engine::Text* price = TextSalePrice.Get(); price != nullptr && !sale.empty()) {
    price->text = IAPManager::GetPrettyLocalizedPriceString(sale);
  }
  for (const auto& v : ObjStarterPackType) {
    if (engine::Entity* e = v.Get()) e->SetActive(false);
  }
  variant = VariantOf(player.CurrentLevelNo);
  CurrentStoreProductType = ProductOf(player.CurrentLevelNo);
  if (engine::Entity* shown = ObjStarterPackType[static_cast<std::size_t>(variant)].Get()) shown->SetActive(true);
  AppEventManager::Instance().SendAppEventPurchaseFunnelPopupShown(TYPE);
  // Must be set before the routine starts, since CheckTime leaves its loop as soon as the flag is
  // false.
  counting_ = true;
  StartRoutine(CheckTime());
}

engine::Routine PopupStarterPack::CheckTime() {
  while (counting_) {
    // Missing pack data counts as no time left, so the popup ends at the first check instead of
    // staying open without a limit.
    const double remain = dataStartPack ? dataStartPack->RemainTime : 0;
    if (engine::Text* label = TextRemainTime.Get()) label->text = RemainText(remain);
    // A purchase waiting for its answer keeps the popup: its handlers need it.
    if (remain <= 0 && !IAPManager::Instance().IsWaitingForStore()) {
      counting_ = false;
      if (PopupManager::Instance().CurrentPopup.Get() == this) OnEventClose();
      // The close may have destroyed the popup, so the routine ends here and touches no member
      // again.
      co_return;
    }
    co_await engine::Seconds{COUNTDOWN_SECONDS};
  }
}

void PopupStarterPack::DeleteCheckTime() { counting_ = false; }

void PopupStarterPack::OnPressButtonBuy() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  // Sent before the store is asked, so a press counts even when no purchase starts.
  AppEventManager::Instance().SendAppEventPurchaseFunnelButtonClicked(TYPE, 0, PriceDollar(), SecondsSinceStep());
  const engine::Ref<PopupStarterPack> self(this);
  const bool started = IAPManager::Instance().BuyProduct(
      CurrentStoreProductType,
      [self](const StorePurchase& p) {
        if (PopupStarterPack* popup = self.Get()) popup->OnPurchaseSuccess(p);
      },
      [self](PurchaseFailureReason r) {
        if (PopupStarterPack* popup = self.Get()) popup->OnPurchaseFailed(r);
      },
      *this);
  if (started) {
    UIManager::Instance().ShowLoading();
  } else {
    UIManager::Instance().HideLoading();
  }
}

void PopupStarterPack::OnPurchaseSuccess(const StorePurchase& /*purchase*/) {
  UIManager& ui = UIManager::Instance();
  ui.HideLoading();
  PlayerDataManager& player = PlayerDataManager::Instance();
  // The coins gained are worked out as a difference after the rewards are given, so a balance
  // going from 300 to 800 is reported as 500.
  const int coinsBefore = player.Coin();
  // rewardType sets the count, so rewardCount needs at least as many entries.
  for (std::size_t i = 0; i < rewardType.size(); ++i) {
    player.RewardServerItem(static_cast<ServerItemIndex>(rewardType[i]), rewardCount[i],
                            static_cast<std::int32_t>(AppEventManager::ItemEarnedBy::Package_Product), -1, false);
  }
  AppEventManager::m_TempBox().coinProductType = AppEventManager::CoinPurchasedProductType::Starter_Pack_1;
  const int coins = player.Coin() - coinsBefore;
  const int level =
      SceneControlManager::Instance().CurrentSceneType == SceneType::Game && MapData::main ? MapData::main->gid : -1;
  const float price = PriceDollar();
  AppEventManager& events = AppEventManager::Instance();
  events.SendAppEventCoinPurchased(level, coinsBefore, coins, 0, price);
  events.SendAppEventPurchased(level, coinsBefore, coins, 0, price);
  events.SendAppEventCoinEarned(level, coinsBefore, coins, player.Coin(),
                                AppEventManager::ItemEarnedBy::Purchased_with_Real_Money);
  // Has to come before PayCount is raised below, because 0 marks the first purchase.
  if (player.PayCount == 0) events.SendAppEventFirstTimePurchase(level, coinsBefore, coins, 0, price, 0);
  events.SendAppEventPurchaseFunnelConfirmed(TYPE, coinsBefore, 0, price, SecondsSinceStep());
  AppEventManager::m_TempBox().IsPay = true;
  player.PayCount += 1;
  const engine::Ref<PopupStarterPack> self(this);
  ui.ShowGetCoinEffect(
      CoinIcon.Get() != nullptr ? CoinIcon.Get() : &GetTransform(), {0, 0},
      [self] {
        PlayerDataManager& p = PlayerDataManager::Instance();
        // The popup is closed only if it still exists and is on top. The double-shop step below
        // stands outside this test, so a first purchase switches that shop on even if the popup
        // has gone.
        if (PopupStarterPack* popup = self.Get();
            popup != nullptr && PopupManager::Instance().CurrentPopup.Get() == popup) {
          popup->OnEventClose();
        }
        if (p.PayCount == 1) {
          p.EnabledDoubleShopCoin = true;
          UIManager::Instance().ShowDoubleShopCoinAlarm(true);
          // Saved now, or a restart forgets the double shop it switched on.
          p.SavePayInfo();
        }
      },
      coins);
  // Set before the coin flight ends, so that OnEventClose sees a finished purchase and does not
  // send the conversion event a second time.
  purchaseReachedStep = Step::Purchased;
  SendAppEventPurchaseFunnel(coinsBefore, Step::Purchased);
  player.SavePayInfo();
  if (dataStartPack) dataStartPack->Clear();
}

// A cancel is reported and noted as the step reached, which OnEventClose later sends; any other
// failure opens a message popup. This popup stays open in both cases, so the player can press
// again.
void PopupStarterPack::OnPurchaseFailed(PurchaseFailureReason reason) {
  UIManager::Instance().HideLoading();
  if (reason == PurchaseFailureReason::UserCancelled) {
    AppEventManager::Instance().SendAppEventPurchaseFunnelCanceled(TYPE, 0, PriceDollar(), SecondsSinceStep());
    purchaseReachedStep = Step::ClickedPurchaseButton;
  } else {
    PopupManager::Instance().Open(PopupType::PopupInAppPurchaseFailed);
  }
}

void PopupStarterPack::SendAppEventPurchaseFunnel(int beforeCoin, AppEventManager::PurchaseReachedStep step) {
  const int seconds = static_cast<int>(engine::DateTime::Now().SecondsSince(PopupOpenDateTime));
  AppEventManager::Instance().SendAppEventPurchaseFunnelConversionRate(TYPE, step, beforeCoin, 0, PriceDollar(),
                                                                       seconds);
}

void PopupStarterPack::OnEventClose() {
  // A second call would send the conversion event twice and close a popup that may already be
  // gone.
  if (closed_) return;
  closed_ = true;
  DeleteCheckTime();
  // Taken first: the base close may destroy the popup.
  std::function<void()> after = std::move(ActionCloseEvent);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  ActionCloseEvent = nullptr;
  const Step reached = purchaseReachedStep;
  const float price = PriceDollar();
  const int seconds = static_cast<int>(engine::DateTime::Now().SecondsSince(PopupOpenDateTime));
  Popup::OnEventClose();
  UIManager::Instance().SetCoinCurrencyMenuLayer(false);
  if (reached != Step::Purchased) {
    AppEventManager::Instance().SendAppEventPurchaseFunnelConversionRate(
        TYPE, reached, PlayerDataManager::Instance().Coin(), 0, price, seconds);
  }
  // Runs last and from a local copy, so it works even if the popup was destroyed by the base
  // close.
  if (after) after();
}

// Ends the countdown loop at its next test when the popup is destroyed without going through
// OnEventClose.
void PopupStarterPack::OnDestroy() { counting_ = false; }

}  // namespace game
