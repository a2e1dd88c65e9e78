/*
 * Sells ad-free time together with some coins in one popup. Register supplies the popup's template
 * and the grant for a purchase reported again later; Build makes the entities, and ShowState picks
 * the one button that fits the time left. Pressing buy hands IAPManager two callbacks: success
 * runs GrantAdFree, plays the coin effect and then closes, while failure takes the loading cover
 * down. GrantAdFree is static and needs no popup, so a redelivered purchase gets the same goods.
 */
#include "economy/shop/PopupADFreePack.h"

#include <string>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/QBTimer.h"
#include "economy/shop/IAPManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/FireBaseEvents.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupTemplates.h"
#include "ui/framework/UIManager.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

using engine::Entity;
using F = PopupFrame;

constexpr int PRODUCT = static_cast<int>(IAPManager::StoreProductType::AD_Free_Pack);

void Show(const engine::Ref<engine::Entity>& e, bool visible) {
  if (Entity* entity = e.Get()) entity->SetActive(visible);
}

}  // namespace

// Despite its name, what GetSpendTime gives is treated as the time left throughout this class.
std::int64_t PopupADFreePack::SecondsLeft() { return QBTimer::Instance().GetSpendTime(QBTimer::SLOT_NO_ADS_PACK); }

void PopupADFreePack::OnStart() {
  Popup::OnStart();
  started_ = true;
  ShowState();
}

void PopupADFreePack::OnEnable() {
  Popup::OnEnable();
  // An enable that comes before OnStart is passed over, as OnStart makes the first choice of
  // button itself.
  if (started_) ShowState();
}

void PopupADFreePack::ShowState() {
  for (const engine::Ref<engine::Entity>& b : checkBtn) Show(b, false);
  // 5184000 seconds are 60 days: with exactly 60 days left the pack can still be bought, one
  // second more shows the other button.
  if (SecondsLeft() <= SELL_WHILE_LEFT_SECONDS) {
    IAPManager& iap = IAPManager::Instance();
    // Until the store is initialised the label keeps its text, which Build leaves empty.
    if (engine::Text* price = TextPrice.Get(); price != nullptr && iap.IsStoreInitialized) {
      price->text = IAPManager::GetPrettyLocalizedPriceString(iap.GetProductPrice(PRODUCT));
    }
    Show(checkBtn[1], true);
  } else {
    Show(checkBtn[0], true);
  }
}

void PopupADFreePack::OnUpdate() {
  const std::int64_t left = SecondsLeft();
  Show(ObjTimer, left > 0);
  if (engine::Text* timer = TextTimer.Get(); timer != nullptr && left > 0) timer->text = QBTimer::GetReplaceTime3(left);
}

void PopupADFreePack::OnEventOK() {
  // The answer may come after the popup is gone, so the callbacks hold a Ref and look it up
  // instead of using this.
  const engine::Ref<PopupADFreePack> self(this);
  const bool started = IAPManager::Instance().BuyProduct(
      PRODUCT,
      [self](const StorePurchase& p) {
        if (PopupADFreePack* popup = self.Get()) popup->OnPurchaseSuccess(p);
      },
      [self](PurchaseFailureReason r) {
        if (PopupADFreePack* popup = self.Get()) popup->OnPurchaseFailed(r);
      },
      *this);
  // Shown only for a purchase that started, since the two answer handlers are what takes the
  // loading cover down.
  if (started) UIManager::Instance().ShowLoading();
}

int PopupADFreePack::GrantAdFree() {
  QBTimer::Instance().SaveSecondTime(QBTimer::SLOT_NO_ADS_PACK, BOUGHT_SECONDS);
  if (auto* lobby = dynamic_cast<SceneLobby*>(SceneControlManager::Instance().CurrentScene.Get());
      lobby != nullptr && SceneControlManager::Instance().CurrentSceneType == SceneType::Lobby) {
    lobby->SetNoAds();
  } else {
    // Bought elsewhere the ads stop all the same; the lobby fits its list when it next starts.
    AdNetworkManager::Instance().SetNoAds();
  }
  PlayerDataManager& player = PlayerDataManager::Instance();
  // Read before the coins are added, as the event below needs both sides: 250 before, 100 earned,
  // 350 after.
  const int before = player.Coin();
  (void)player.IncreaseCoin(COINS);
  const int level =
      SceneControlManager::Instance().CurrentSceneType == SceneType::Game && MapData::main ? MapData::main->gid : -1;
  AppEventManager::Instance().SendAppEventCoinEarned(level, before, COINS, player.Coin(),
                                                     AppEventManager::ItemEarnedBy::Purchased_with_Real_Money);
  FireBaseEvents::Instance().FireBase_Coin_Earn_Purchase(COINS, "AD Free Pack", "Lobby");
  // Counted before SavePayInfo runs, so that this purchase is part of what is saved.
  player.PayCount += 1;
  AppEventManager::m_TempBox().IsPay = true;
  player.SavePayInfo();
  return before;
}

void PopupADFreePack::OnPurchaseSuccess(const StorePurchase& bought) {
  purchase = bought;
  UIManager& ui = UIManager::Instance();
  ui.HideLoading();
  // Granted before the effect starts, so the goods do not depend on the animation finishing.
  GrantAdFree();
  UIManager::holdOnUpdateCoin = true;
  const engine::Ref<PopupADFreePack> self(this);
  ui.ShowGetCoinEffect(
      coinPos.Get() != nullptr ? coinPos.Get() : &GetTransform(), {0, 0},
      [self] {
        // By the time the effect ends another popup may be current or this one gone; then nothing
        // is closed.
        if (PopupADFreePack* popup = self.Get(); popup != nullptr && PopupManager::Instance().CurrentPopup.Get() == popup) {
          popup->OnEventClose();
        }
      },
      COINS);
}

void PopupADFreePack::OnPurchaseFailed(PurchaseFailureReason reason) {
  UIManager::Instance().HideLoading();
  // A player who cancelled gets no message; the other reasons open the failure popup.
  if (reason != PurchaseFailureReason::UserCancelled) PopupManager::Instance().Open(PopupType::PopupInAppPurchaseFailed);
}

engine::Entity& PopupADFreePack::Build(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupAdFreePack, parent);
  auto& pack = root.AddComponent<PopupADFreePack>();
  Entity& frame = F::Panel(root, {620, 860});
  F::Ribbon(frame, "No Ads");
  Entity& picture = F::Node("Picture", frame, {0.5f, 1}, {400, 350}, {0, -290});
  F::Picture(picture, "ad_free_pack").raycastTarget = false;
  Entity& text = F::Node("Text", frame, {0.5f, 1}, {540, 90}, {0, -510});
  // The text repeats the constants by hand: 2592000 seconds are 30 days, and COINS is 100. Change
  // them together.
  engine::Text& caption = F::Label(text, "Label", "30 days without ads\n+100 coins", 32, true, F::MESSAGE_COLOUR);
  caption.raycastTarget = false;
  Entity& coin = F::Node("CoinPos", frame, {0.5f, 1}, {60, 60}, {150, -530});
  pack.coinPos = &coin.GetTransform();
  Entity& timer = F::Node("Timer", frame, {0.5f, 0}, {340, 50}, {0, 200});
  F::Picture(timer, "coin_bar", true).raycastTarget = false;
  pack.TextTimer = &F::Label(timer, "Text", "", 28, true, F::TITLE_COLOUR);
  pack.TextTimer->raycastTarget = false;
  timer.SetActive(false);
  pack.ObjTimer = &timer;
  engine::Text* done = nullptr;
  Entity& active = F::Button("Button_Active", frame, "popup_button_no", "Ads are off", {0.5f, 0}, {300, 100}, {0, 110},
                             F::Bind<Popup>(pack, &Popup::OnEventClose), &done);
  active.SetActive(false);
  engine::Text* price = nullptr;
  Entity& buy = F::Button("Button_Buy", frame, "shop_button_buy", "", {0.5f, 0}, {280, 100}, {0, 110},
                          F::Bind<Popup>(pack, &Popup::OnEventOK), &price);
  buy.SetActive(false);
  pack.TextPrice = price;
  // ShowState relies on this order: index 0 closes, index 1 buys. Both stand at the same place on
  // the frame and start hidden.
  pack.checkBtn = {&active, &buy};
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(pack, &Popup::OnEventClose));
  pack.CloseTweeningButtons = {&close};
  return root;
}

void PopupADFreePack::Register() {
  // A template already set is kept, so calling Register again does not replace it.
  if (!PopupTemplates::HasKindTemplate(PopupType::PopupAdFreePack)) {
    PopupTemplates::SetKindTemplate(PopupType::PopupAdFreePack, Build);
  }
  IAPManager::SetRedeliveryGrant(PRODUCT, [](const StorePurchase&) { GrantAdFree(); });
}

}  // namespace game
