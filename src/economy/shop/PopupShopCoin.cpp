/*
 * Sells coins, bundles and a daily free coin, either as a popup or as a panel built into the
 * lobby. OnStart fills rows, bundles and the coupon gauge, and OnUpdate writes the prices again
 * once the store is initialized. A purchase runs as a chain: the store's answer, the coin flight,
 * CallBackEffect, SetSaleSlider, PlayPointLabel, EndPointLabel. Input is switched off and the coin
 * counter held when that chain starts, and EndChain gives both back. Points, coupon and discount
 * live in PlayerDataManager, so a popup shop must also refresh the lobby panel beneath it.
 */
#include "economy/shop/PopupShopCoin.h"

#include <algorithm>
#include <charconv>

#include "board/model/MapData.h"
#include "data/content/LocalizingStringManager.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/QBTimer.h"
#include "data/player/StoredDate.h"
#include "data/server/ServerDataTable.h"
#include "data/util/Utils.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/ItemsShopCoinPackage.h"
#include "economy/shop/PeriodEventData.h"
#include "economy/shop/PopupCouponEffect.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/CurrentLevelCache.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupRewardItems.h"
#include "ui/framework/UIManager.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/lobby/ScrollManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

using Step = AppEventManager::PurchaseReachedStep;

// Tries the node at the path first and its descendants second, so "Button_Buy" works whether the
// label sits on the button or below it. A missing node or text gives null, which callers have to
// test.
engine::Text* TextUnder(engine::Entity& row, const char* path) {
  engine::Transform* t = row.GetTransform().Find(path);
  if (t == nullptr) return nullptr;
  if (auto* text = t->GetEntity().GetComponent<engine::Text>()) return text;
  return t->GetEntity().GetComponentInChildren<engine::Text>(true);
}

engine::Text* TextIn(engine::Entity& e) {
  if (auto* text = e.GetComponent<engine::Text>()) return text;
  return e.GetComponentInChildren<engine::Text>(true);
}

engine::Entity* ChildOf(engine::Entity& row, const char* path) {
  engine::Transform* t = row.GetTransform().Find(path);
  return t != nullptr ? &t->GetEntity() : nullptr;
}

// to_chars writes the shortest digits that read back as the same float, so 4.99f gives "4.99" and
// not "4.98999977". It adds no terminating zero, which is why the string is cut at r.ptr.
std::string DollarText(float price) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, price);
  return std::string(buf, r.ptr);
}

// Same shortest form as DollarText, so a rate of 20 gives "20%" without decimals.
std::string RateText(float rate) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, rate);
  return std::string(buf, r.ptr) + "%";
}

int SecondsSince(const engine::DateTime& t) { return static_cast<int>(engine::DateTime::Now().SecondsSince(t)); }

// Analytics get the id of the loaded map, or -1 when the shop is opened outside a game scene or
// before a map exists.
int LevelForAnalytics() {
  if (SceneControlManager::Instance().CurrentSceneType == SceneType::Game && MapData::main) return MapData::main->gid;
  return -1;
}

// Tells the lobby whose shop panels can be switched from every other scene; EndPointLabel chooses
// its last step by it.
bool InLobbyWithPanels() {
  auto* lobby = dynamic_cast<SceneLobby*>(SceneControlManager::Instance().CurrentScene.Get());
  return lobby != nullptr && lobby->_scrollManager.Get() != nullptr;
}

std::string PointsText(int points) { return std::to_string(points) + "/" + std::to_string(PopupShopCoin::FULL_POINTS); }

}  // namespace

// find leaves the shared table as it is, where operator[] would add an empty row for an unknown
// lid. OnEventClose asks for a price even when nothing was chosen and buyingItemIndex is still -1.
float PopupShopCoin::GetPriceDollar(int lid) {
  const auto& table = ServerDataTable::Instance().m_dicTableCoin;
  const auto it = table.find(lid);
  return it != table.end() ? it->second.price : 0.0f;
}

// The discount picks the offset, and any value other than 50 takes the smaller one. Row 2 with a
// 50 coupon becomes product 44, with a 20 coupon product 34, and without a coupon it stays 2.
int PopupShopCoin::CouponProduct(int product, bool isBundle) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (!player.GetSaleCoupon()) return product;
  const bool half = player.GetSalePrice() == 50;
  if (isBundle) return product + (half ? 36 : 26);
  return product + (half ? 42 : 32);
}

void PopupShopCoin::OnStart() {
  IsCloseEvent = true;
  CurrentLevelCache::HadShopOpened = true;
  if (engine::UiImage* back = ImageBackBlocking.Get()) {
    back->GetEntity().SetActive(true);
    back->color = {0, 0, 0, 0};
    // The fade runs for half a second and the image can be gone by then, so the tween holds a Ref
    // and looks it up at each step.
    const engine::Ref<engine::UiImage> ref(back);
    engine::tw::Value(
        0, 0.5f, 0.5f,
        [ref](float a) {
          if (engine::UiImage* b = ref.Get()) b->color = {0, 0, 0, a};
        },
        back);
  }
  // Set before Popup::OnStart so that the base start already sees the panel's setting.
  if (_isLobby) {
    ShowOpenCloseTweenEffect = false;
    // A panel's coins fly to the lobby's coin counter.
    if (_lobbyCoinEndPos.Get() == nullptr) _lobbyCoinEndPos = UIManager::Instance().CoinFlightTarget();
  }
  Popup::OnStart();
  // The type has to be settled before InitBundles, which passes it on to each bundle row, and
  // before the funnel event that reports it.
  if (coinShopType == CoinShopType::DoubleCoin)
    purchaseTypeOfPopup = AppEventManager::PurchaseTypeOfPopup::Double_Coin_Store;
  purchaseReachedStep = Step::PopupOpened;
  InitCoinRows();
  if (engine::Entity* adsFree = objAdsFree.Get()) adsFree->SetActive(false);
  InitBundles();
  InitSaleSlider();
  AppEventManager::Instance().SendAppEventPurchaseFunnelPopupShown(purchaseTypeOfPopup);
  if (!_isLobby) UIManager::Instance().SetCoinCurrencyMenuLayer(true);
  if (engine::Entity* free = ObjDailyFreeCoin.Get()) {
    const PlayerDataManager& player = PlayerDataManager::Instance();
    const ServerDataTable& server = ServerDataTable::Instance();
    // One reason is enough to hide the free coin: a paying user, the server switch at 0, the
    // double-coin shop, or a level below the server's minimum.
    const bool hidden = player.IsPayUser() || server.AD_REWARD_COINSHOP_ONOFF == 0 ||
                        coinShopType == CoinShopType::DoubleCoin || player.CurrentLevelNo < server.AD_REWARD_LEVEL;
    free->SetActive(!hidden);
  }
  if (engine::RectTransform* content = rectContent.Get()) {
    // Only the height changes here; the width is read back and kept.
    content->SetSizeDelta({content->SizeDelta().x, AdNetworkManager::Instance().NoAds ? 1614.0f : 1700.0f});
  }
  // Set last, so OnUpdate does nothing until the rows, bundles and gauge have been set up.
  started_ = true;
}

// Fills the item slots from the top with the rows the server marks visible, and notes each row's
// lid so that a pressed button's index can be turned back into a lid.
void PopupShopCoin::InitCoinRows() {
  listCoinItemIndex.clear();
  const IAPManager& iap = IAPManager::Instance();
  std::size_t k = 0;
  // The server's own order: the lid-keyed table sorts it away.
  for (const PacketDataSpecCoin& row : ServerDataTable::Instance().listTableCoin) {
    // A hidden row takes no slot: with view values 1, 0, 1 the first and third rows land in slots
    // 0 and 1.
    if (row.view == 0) continue;
    // Server rows beyond the slots are dropped, since the loop creates no new items.
    if (k >= listItem.size()) break;
    engine::Entity* item = listItem[k].Get();
    if (item == nullptr) {
      ++k;
      continue;
    }
    item->SetActive(true);
    listCoinItemIndex.push_back(row.lid);
    if (engine::Text* coins = TextUnder(*item, "Text_Price2")) coins->text = Utils::GetCurrencyNumberString(row.coin);
    if (engine::Text* star = TextUnder(*item, "PointStar")) star->text = "+" + std::to_string(row.reward_point);
    // The dollar price from the server stands in until the store can give a localized one.
    if (engine::Text* buy = TextUnder(*item, "Button_Buy")) buy->text = "USD " + DollarText(row.price);
    // The first name has no number and the others have two digits, so the names are listed instead
    // of built from k. Slots past ROWS have no such label.
    static constexpr const char* X2_NAMES[ROWS] = {"Text_X2", "Text_X2_02", "Text_X2_03", "Text_X2_04", "Text_X2_05"};
    engine::Entity* x2 = k < ROWS ? ChildOf(*item, X2_NAMES[k]) : nullptr;
    engine::Entity* rateGroup = ChildOf(*item, "Tween/GroupRateMore");
    if (coinShopType == CoinShopType::DoubleCoin) {
      if (x2 != nullptr) {
        x2->SetActive(true);
        // Shows the doubled amount, the same one OnPurchaseSuccess credits in this shop: a row of
        // 500 shows and pays 1000.
        if (engine::Text* t = TextIn(*x2)) t->text = Utils::GetCurrencyNumberString(2 * row.coin);
      }
      if (rateGroup != nullptr) rateGroup->SetActive(false);
    } else {
      if (x2 != nullptr) x2->SetActive(false);
      if (rateGroup != nullptr) {
        rateGroup->SetActive(row.rate != 0);
        if (engine::Text* t = TextUnder(*rateGroup, "Text_RatePercent")) t->text = RateText(row.rate);
      }
    }
    // Puts the row's own price in place. SetSaleText, reached later through InitSaleSlider,
    // replaces it with the coupon price if a coupon is held.
    if (iap.IsStoreInitialized) SetRowBuyText(static_cast<int>(k), static_cast<int>(k));
    ++k;
  }
  // k goes on from the last filled slot, so with 3 visible rows and 5 slots, slots 3 and 4 are
  // hidden.
  for (; k < listItem.size(); ++k) {
    if (engine::Entity* spare = listItem[k].Get()) spare->SetActive(false);
  }
}

// k names the slot and product the price to show. They differ while a coupon is held: slot 0 with
// a 20 coupon shows the price of product 32.
void PopupShopCoin::SetRowBuyText(int k, int product) {
  engine::Entity* item = listItem[static_cast<std::size_t>(k)].Get();
  if (item == nullptr) return;
  IAPManager& iap = IAPManager::Instance();
  if (engine::Text* buy = TextUnder(*item, "Button_Buy")) {
    buy->text = IAPManager::GetPrettyLocalizedPriceString(iap.GetProductPrice(product));
  }
  if (engine::Entity* button = ChildOf(*item, "Button_Buy")) {
    if (auto* b = button->GetComponent<engine::Button>()) b->SetInteractable(iap.AvailableToPurchaseProduct(k));
  }
}

// Gives each bundle its translated name and hands it to its row. Bundle i reads the text numbered
// i + 1 and sells product CoinPackage_1 + i, so the order of the bundle data must match the order
// of the products.
void PopupShopCoin::InitBundles() {
  auto& bundles = shopCoinPackageData();
  const LocalizingStringManager& texts = LocalizingStringManager::Instance();
  for (std::size_t i = 0; i < shopCoinPackageBehavior.size() && i < bundles.size(); ++i) {
    const std::string key = "SHOP_BUNDLE_NAME_" + std::to_string(i + 1);
    const std::string name = texts.GetLangValue(key);
    // An empty text or the key itself counts as no translation, and the bundle keeps the name it
    // has. The new name is written through a reference into the bundle data, so it outlives this
    // popup.
    if (!name.empty() && name != key) bundles[i].name = name;
    if (ItemsShopCoinPackage* row = shopCoinPackageBehavior[i].Get()) {
      row->SetData(bundles[i], static_cast<int>(IAPManager::StoreProductType::CoinPackage_1) + static_cast<int>(i),
                   coinShopType, purchaseTypeOfPopup);
    }
  }
}

// Shows the icon of the current discount, dimmed: index 0 for 20, index 1 for any other value.
void PopupShopCoin::SetCouponIcon() {
  for (const auto& icon : _saleCouponIcon) {
    if (engine::Button* b = icon.Get()) b->GetEntity().SetActive(false);
  }
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (engine::Button* icon = _saleCouponIcon[player.GetSalePrice() == 20 ? 0 : 1].Get()) {
    icon->GetEntity().SetActive(true);
    icon->SetInteractable(false);
  }
  // This also drops the held coupon. A caller whose gauge is still full has to save the coupon
  // again afterwards, as InitSaleSlider and CallBackEffect do.
  player.SaveSaleCoupon(false);
}

// Sets the gauge without animation. The order matters: SetCouponIcon clears the coupon, a full
// gauge brings it back, and only then are the prices written, because they depend on whether a
// coupon is held.
void PopupShopCoin::InitSaleSlider() {
  SetCouponIcon();
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int points = player.GetShopSalePoint();
  // Points can pass the full mark, so the gauge is capped while the label is not: 130 points give
  // a value of 1 and the text "130/100", 50 points give 0.5.
  if (engine::Slider* gauge = _sldSalePoint.Get())
    gauge->SetValue(std::min(1.0f, static_cast<float>(points) / FULL_POINTS));
  if (points >= FULL_POINTS) {
    player.SaveSaleCoupon(true);
    if (engine::Button* icon = _saleCouponIcon[player.GetSalePrice() == 20 ? 0 : 1].Get()) icon->SetInteractable(true);
  }
  if (engine::Text* t = _txtSalePoint.Get()) t->text = PointsText(points);
  ChangeItemPrice();
  SetSaleText();
}

// Shows the extra price texts only while a coupon is held. They carry the product's price without
// the coupon, while the buy button gets the cheaper one from SetRowBuyText.
void PopupShopCoin::ChangeItemPrice() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const bool coupon = player.GetSaleCoupon();
  IAPManager& iap = IAPManager::Instance();
  auto fill = [&](std::vector<engine::Ref<engine::Text>>& texts, int firstProduct) {
    for (std::size_t k = 0; k < texts.size(); ++k) {
      engine::Text* t = texts[k].Get();
      if (t == nullptr) continue;
      t->GetEntity().SetActive(coupon);
      if (coupon && iap.IsStoreInitialized) {
        t->text = IAPManager::GetPrettyLocalizedPriceString(iap.GetProductPrice(firstProduct + static_cast<int>(k)));
      }
    }
  };
  fill(_txtPackItemSaleList, static_cast<int>(IAPManager::StoreProductType::CoinPackage_1));
  fill(_txtItemSaleList, static_cast<int>(IAPManager::StoreProductType::Coin1));
}

// Asks CouponProduct afresh for each row, so the same call lowers prices when a coupon is won and
// puts them back when it is spent. Bundle rows work out their own price in ChangePrice.
void PopupShopCoin::SetSaleText() {
  if (IAPManager::Instance().IsStoreInitialized) {
    for (std::size_t k = 0; k < listCoinItemIndex.size() && k < listItem.size(); ++k) {
      SetRowBuyText(static_cast<int>(k), CouponProduct(static_cast<int>(k), false));
    }
  }
  for (const auto& row : shopCoinPackageBehavior) {
    if (ItemsShopCoinPackage* r = row.Get()) r->ChangePrice();
  }
}

// The store may finish initializing after the shop has opened. isInitIAP lets the price refresh
// run once, on the first update that finds the store ready, while the free-coin countdown is
// refreshed on each update.
void PopupShopCoin::OnUpdate() {
  if (!started_) return;
  if (!isInitIAP && IAPManager::Instance().IsStoreInitialized) {
    SetSaleText();
    ChangeItemPrice();
    isInitIAP = true;
  }
  if (coinShopType != CoinShopType::DoubleCoin) RefreshDailyFreeCoin();
}

// Points into the server's table or is null for an unknown lid. Use it at once and do not keep it,
// since the table owns the row.
const PacketDataSpecCoin* PopupShopCoin::BuyingRow() const {
  const auto& table = ServerDataTable::Instance().m_dicTableCoin;
  const auto it = table.find(buyingItemIndex);
  return it != table.end() ? &it->second : nullptr;
}

// orderIndex is the slot of the pressed button. The held coupon decides here which product is
// really bought, while the lid noted below stays that of the plain row, so coins and points are
// the same with or without a coupon.
void PopupShopCoin::OnPressPurchaseButton(int orderIndex) {
  // Guards the lookup in listCoinItemIndex below; a negative index or an unfilled slot is ignored.
  if (orderIndex == ROWS || orderIndex < 0 || orderIndex >= static_cast<int>(listCoinItemIndex.size())) return;
  const int product = CouponProduct(orderIndex, false);
  const engine::Ref<PopupShopCoin> self(this);
  const bool started = IAPManager::Instance().BuyProduct(
      product,
      [self](const StorePurchase& p) {
        if (PopupShopCoin* shop = self.Get()) shop->OnPurchaseSuccess(p);
      },
      [self](PurchaseFailureReason r) {
        if (PopupShopCoin* shop = self.Get()) shop->OnPurchaseFailed(r);
      },
      *this);
  // A purchase that did not start shows no loading screen and sends no click event.
  if (!started) return;
  UIManager::Instance().ShowLoading();
  // Both forms are kept: the lid finds coins, points and price in the server's table, the slot
  // index gives the place the coins fly from and the position sent to analytics.
  buyingItemIndex = listCoinItemIndex[static_cast<std::size_t>(orderIndex)];
  buyingItemListIndex = orderIndex;
  AppEventManager::Instance().SendAppEventPurchaseFunnelButtonClicked(
      purchaseTypeOfPopup, buyingItemIndex, GetPriceDollar(buyingItemIndex),
      SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
}

// Credits the coins and sends the events at once; the coupon step waits until the coin effect has
// ended and calls CallBackEffect.
void PopupShopCoin::OnPurchaseSuccess(const StorePurchase& /*purchase*/) {
  UIManager& ui = UIManager::Instance();
  ui.SetEventSystem(false);
  // Marks that input was taken, so that closing or destroying the shop midway can give it back
  // through EndChain.
  chainRunning_ = true;
  ui.HideLoading();
  const bool doubleShop = coinShopType == CoinShopType::DoubleCoin;
  AppEventManager::m_TempBox().coinProductType = doubleShop
                                                     ? AppEventManager::CoinPurchasedProductType::Double_Coin_Pack
                                                     : AppEventManager::CoinPurchasedProductType::Regular_Coin_Pack;
  PlayerDataManager& player = PlayerDataManager::Instance();
  const PacketDataSpecCoin* row = BuyingRow();
  // Read before the coins are added, because the events report the balance before the purchase.
  const int coinsBefore = player.Coin();
  // A row that has left the table credits 0 coins instead of failing.
  const int coins = (row != nullptr ? row->coin : 0) * (doubleShop ? 2 : 1);
  player.IncreaseCoin(coins);
  const int level = LevelForAnalytics();
  const float price = GetPriceDollar(buyingItemIndex);
  AppEventManager& events = AppEventManager::Instance();
  events.SendAppEventCoinPurchased(level, coinsBefore, coins, buyingItemListIndex + 1, price);
  events.SendAppEventPurchased(level, coinsBefore, coins, buyingItemListIndex + 1, price);
  events.SendAppEventCoinEarned(level, coinsBefore, coins, player.Coin(),
                                AppEventManager::ItemEarnedBy::Purchased_with_Real_Money);
  // Must stand before the increment below: the first purchase is the one that still finds PayCount
  // at 0.
  if (player.PayCount == 0) {
    events.SendAppEventFirstTimePurchase(level, coinsBefore, coins, buyingItemListIndex + 1, price, buyingItemIndex);
  }
  events.SendAppEventPurchaseFunnelConfirmed(purchaseTypeOfPopup, coinsBefore, buyingItemIndex, price,
                                             SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
  player.PayCount += 1;
  AppEventManager::m_TempBox().IsPay = true;
  // PayCount is already raised, so 1 means the first purchase. Made in the regular shop, it
  // switches the double-coin shop on; a purchase in the double-coin shop switches it off again.
  // Other shop types leave the flag alone unless they are the double shop.
  if (player.PayCount == 1 && coinShopType == CoinShopType::Regular) {
    player.EnabledDoubleShopCoin = true;
    ui.ShowDoubleShopCoinAlarm(true);
  } else if (doubleShop) {
    player.EnabledDoubleShopCoin = false;
    ui.ShowDoubleShopCoinAlarm(false);
  }
  events.SendAppEvenShopABTestPurchase(player.adtest_type, coinsBefore, player.Coin());
  purchaseReachedStep = Step::Purchased;
  events.SendAppEventPurchaseFunnelConversionRate(purchaseTypeOfPopup, purchaseReachedStep, coinsBefore,
                                                  buyingItemListIndex, price, SecondsSince(PopupOpenDateTime));
  // Kept in a member because the points are added only in CallBackEffect, after the coins have
  // flown, and shown later still by PlayPointLabel.
  _currentPoint = row != nullptr ? row->reward_point : 0;
  engine::Entity* from = static_cast<std::size_t>(buyingItemListIndex) < listItem.size()
                             ? listItem[static_cast<std::size_t>(buyingItemListIndex)].Get()
                             : nullptr;
  engine::Transform* parent = from != nullptr ? &from->GetTransform() : &GetTransform();
  const engine::Ref<PopupShopCoin> self(this);
  auto next = [self] {
    if (PopupShopCoin* shop = self.Get()) shop->CallBackEffect();
  };
  // A lobby target sends the coins to the lobby's own counter; without one the general coin effect
  // is used. Both end in the same callback.
  if (_lobbyCoinEndPos.Get() != nullptr) {
    ui.ShowGetLobbyCoinEffect(parent, {-200, 0}, next, coins, _lobbyCoinEndPos.Get());
  } else {
    ui.ShowGetCoinEffect(parent, {-165, 0}, next, coins);
  }
  UIManager::holdOnUpdateCoin = true;
  player.SavePayInfo();
}

// A cancelled purchase is only reported, and any other failure opens a message popup. Both paths
// hide the loading screen and turn input on again, so the player can try once more.
void PopupShopCoin::OnPurchaseFailed(PurchaseFailureReason reason) {
  UIManager::Instance().HideLoading();
  if (reason == PurchaseFailureReason::UserCancelled) {
    AppEventManager::Instance().SendAppEventPurchaseFunnelCanceled(
        purchaseTypeOfPopup, buyingItemIndex, GetPriceDollar(buyingItemIndex),
        SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
    purchaseReachedStep = Step::ClickedPurchaseButton;
  } else {
    PopupManager::Instance().Open(PopupType::PopupInAppPurchaseFailed);
  }
  UIManager::Instance().SetEventSystem(true);
}

// Spends the coupon the purchase has just used; without a held coupon nothing changes. The next
// discount alternates, so 20 is followed by 50 and 50 by 20.
void PopupShopCoin::ResetCouponPoint() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (!player.GetSaleCoupon()) return;
  player.SaveSalePrice(player.GetSalePrice() == 20 ? 50 : 20);
  // SaveShopSalePoint takes a change and not a total, so 130 points become 30 and the surplus
  // counts toward the next coupon.
  player.SaveShopSalePoint(-FULL_POINTS);
  LobbyCouponReset();
  SetCouponIcon();
  if (engine::Slider* gauge = _sldSalePoint.Get()) gauge->SetValue(0);
  ChangeItemPrice();
  if (engine::Text* t = _txtSalePoint.Get()) t->text = PointsText(player.GetShopSalePoint());
  UIManager::Instance().SetEventSystem(true);
}

// Runs after the coin flight. The old coupon is spent before the new points are added: 100 points
// and a purchase worth 10 give 0, then 10. Without a coupon, 95 points and 10 more give 105, and a
// new coupon is saved.
void PopupShopCoin::CallBackEffect() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  // Taken before the reset, so the event reports the total as it stood when the purchase was made.
  const int stored = player.GetShopSalePoint();
  AppEventManager::Instance().SendAppEvenCouponBlock(_currentPoint, player.lastPlayedLevel, stored,
                                                     stored + _currentPoint, "1. Purchase");
  ResetCouponPoint();
  player.SaveShopSalePoint(_currentPoint);
  const engine::Ref<PopupShopCoin> self(this);
  UIManager::Instance().ShowGetCouponEffect(
      &GetTransform(), {0, 0},
      [self] {
        if (PopupShopCoin* shop = self.Get()) shop->SetSaleSlider();
      },
      10, _saleEndPos.Get());
  if (player.GetShopSalePoint() >= FULL_POINTS) player.SaveSaleCoupon(true);
  // The coupon may have been spent, won, or both, so the prices are written again whichever
  // happened.
  SetSaleText();
}

// Moves the gauge from where it stands to the stored points, then runs the shared last step.
void PopupShopCoin::SetSaleSlider() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int points = player.GetShopSalePoint();
  if (engine::Text* t = _txtSalePoint.Get()) t->text = PointsText(points);
  const engine::Ref<PopupShopCoin> self(this);
  // Runs when the gauge arrives, or at once if there is no gauge, so a purchase's chain still goes
  // on to its end. A full gauge lights the icon, refreshes the lobby panel and opens the coupon
  // popup over the shop.
  auto done = [self] {
    PopupShopCoin* shop = self.Get();
    if (shop == nullptr) return;
    PlayerDataManager& p = PlayerDataManager::Instance();
    if (p.GetShopSalePoint() >= FULL_POINTS) {
      if (engine::Button* icon = shop->_saleCouponIcon[p.GetSalePrice() == 20 ? 0 : 1].Get())
        icon->SetInteractable(true);
      shop->LobbyCouponFull();
      shop->ChangeItemPrice();
      Popup* effect = PopupManager::Instance().Open(PopupType::PopupCouponEffect, false);
      if (auto* coupon = dynamic_cast<PopupCouponEffect*>(effect)) coupon->Init(p.GetSalePrice());
      UIManager::Instance().SetEventSystem(true);
    }
    UIManager::Instance().SetEventSystem(true);
    shop->PlayPointLabel();
    shop->LobbyCouponUpdate();
  };
  engine::Slider* gauge = _sldSalePoint.Get();
  if (gauge == nullptr) {
    done();
    return;
  }
  const engine::Ref<engine::Slider> g(gauge);
  const float target = std::min(1.0f, static_cast<float>(points) / FULL_POINTS);
  engine::tw::Value(
      gauge->Value(), target, GAUGE_TWEEN_SECONDS,
      [g](float v) {
        if (engine::Slider* s = g.Get()) s->SetValue(v);
      },
      gauge)
      .OnComplete(done);
}

void PopupShopCoin::PlayPointLabel() {
  engine::Text* label = _txtPoint.Get();
  engine::Transform* at = _saleEndPos.Get();
  // Without a label there is no tween whose end could continue the chain, so the last step is
  // called directly.
  if (label == nullptr || at == nullptr) {
    EndPointLabel();
    return;
  }
  label->text = "+" + std::to_string(_currentPoint);
  engine::Transform& t = label->GetTransform();
  t.SetPosition(at->Position());
  label->GetEntity().SetActive(true);
  t.SetLocalScale({0, 0, 0});
  // The rise is relative to the place just set, so SetPosition has to come first.
  engine::tw::LocalMoveY(t, t.LocalPosition().y + 50, 0.5f);
  const engine::Ref<PopupShopCoin> self(this);
  // The end is tied to this scale, which takes 1.2 seconds, and not to the rise, which is over
  // after 0.5.
  engine::tw::Scale(t, 1.2f, POINT_LABEL_SECONDS).SetEase(engine::Ease::OutBounce).OnComplete([self] {
    if (PopupShopCoin* shop = self.Get()) shop->EndPointLabel();
  });
}

// Finishes a purchase by showing the right shop. A double-coin popup closes; elsewhere the double
// shop takes over if the purchase switched it on, as a popup outside the lobby or as a panel
// inside it.
void PopupShopCoin::EndPointLabel() {
  if (engine::Text* label = _txtPoint.Get()) label->GetEntity().SetActive(false);
  EndChain();
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (!_isLobby && coinShopType == CoinShopType::DoubleCoin) {
    CloseThisPopup();
    return;
  }
  if (!InLobbyWithPanels()) {
    if (!_isLobby && player.EnabledDoubleShopCoin) {
      // The shop may be destroyed by this call, so the lines after it use nothing but shared
      // managers.
      CloseThisPopup();
      AppEventManager::m_TempBox().adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup;
      PopupManager::Instance().Open(PopupType::PopupCoinDoubleShop);
    }
    return;
  }
  if (auto* lobby = dynamic_cast<SceneLobby*>(SceneControlManager::Instance().CurrentScene.Get())) {
    // Panel 1 is chosen while the double-coin shop is enabled, panel 0 otherwise.
    lobby->ChangeLobby(player.EnabledDoubleShopCoin ? 1 : 0);
  }
}

void PopupShopCoin::CloseThisPopup() {
  PopupManager& popups = PopupManager::Instance();
  // Without this test, the loop below would close every open popup while looking for a shop that
  // is not there.
  if (!popups.IsOpendPopupObject(m_PopupType)) return;
  // The coupon popup may still stand over the shop.
  while (popups.IsOpenPopupNow() && popups.CurrentPopup.Get() != this) popups.Close();
  if (popups.CurrentPopup.Get() == this) OnEventClose();
}

void PopupShopCoin::EndChain() {
  // The label's end, a close and a destroy all come here. The flag makes the later calls do
  // nothing, so they cannot turn on input that something else has since turned off.
  if (!chainRunning_) return;
  chainRunning_ = false;
  UIManager::Instance().SetEventSystem(true);
  UIManager::holdOnUpdateCoin = false;
}

void PopupShopCoin::OnDestroy() {
  // A shop closed or destroyed while its purchase's effects run never reaches its chain's end.
  EndChain();
  Popup::OnDestroy();
}

// The points are already stored when this runs. It follows the end of CallBackEffect but spends no
// coupon, and outside a purchase the EndChain it leads to does nothing.
void PopupShopCoin::CollectCallback() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  SetSaleSlider();
  if (player.GetShopSalePoint() >= FULL_POINTS) player.SaveSaleCoupon(true);
  SetSaleText();
}

// Gives null if no popup is open, outside the lobby, and when the panel is this very shop, so a
// panel does not refresh itself a second time.
PopupShopCoin* PopupShopCoin::LobbyPanel() const {
  if (!PopupManager::Instance().IsOpenPopupNow()) return nullptr;
  auto* lobby = dynamic_cast<SceneLobby*>(SceneControlManager::Instance().CurrentScene.Get());
  if (lobby == nullptr) return nullptr;
  PopupShopCoin* panel = lobby->_shopPopup.Get();
  return panel != this ? panel : nullptr;
}

// The panel has widgets of its own although the points are shared, so it is put through the same
// reset as this popup.
void PopupShopCoin::LobbyCouponReset() {
  PopupShopCoin* panel = LobbyPanel();
  if (panel == nullptr) return;
  panel->SetCouponIcon();
  if (engine::Slider* gauge = panel->_sldSalePoint.Get()) gauge->SetValue(0);
  panel->ChangeItemPrice();
  if (engine::Text* t = panel->_txtSalePoint.Get())
    t->text = PointsText(PlayerDataManager::Instance().GetShopSalePoint());
}

// Brings the lobby panel to the full state: icon lit, gauge at 1, coupon prices shown.
void PopupShopCoin::LobbyCouponFull() {
  PopupShopCoin* panel = LobbyPanel();
  if (panel == nullptr) return;
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (engine::Button* icon = panel->_saleCouponIcon[player.GetSalePrice() == 20 ? 0 : 1].Get())
    icon->SetInteractable(true);
  panel->ChangeItemPrice();
  if (engine::Slider* gauge = panel->_sldSalePoint.Get()) gauge->SetValue(1);
  panel->SetSaleText();
  if (engine::Text* t = panel->_txtSalePoint.Get()) t->text = PointsText(player.GetShopSalePoint());
}

void PopupShopCoin::LobbyCouponUpdate() {
  PopupShopCoin* panel = LobbyPanel();
  if (panel == nullptr) return;
  const int points = PlayerDataManager::Instance().GetShopSalePoint();
  if (engine::Slider* gauge = panel->_sldSalePoint.Get())
    gauge->SetValue(std::min(1.0f, static_cast<float>(points) / FULL_POINTS));
  if (engine::Text* t = panel->_txtSalePoint.Get()) t->text = PointsText(points);
}

// The result depends on the timer slot alone, so it holds even when the shop has no countdown
// label.
bool PopupShopCoin::RefreshDailyFreeCoin() {
  const std::int64_t left = QBTimer::Instance().GetSpendTime(FREE_COIN_SLOT);
  const bool ready = left <= 0;
  if (engine::Text* timer = _txtAdTimer.Get()) {
    timer->GetEntity().SetActive(!ready);
    if (!ready) timer->text = QBTimer::GetReplaceTime3(left);
    if (engine::Entity* icon = _objAdIcon.Get()) icon->SetActive(ready);
  }
  return ready;
}

void PopupShopCoin::OnPressDailyFreeCoin() {
  // Checks the timer again at the press, so a tap during the countdown shows no ad.
  if (!RefreshDailyFreeCoin()) return;
  // The callback captures nothing of the shop, so the reward is paid even if the shop was closed
  // while the ad ran.
  AdNetworkManager::Instance().ShowRewardAVIAd([](bool rewarded) {
    // An unfinished ad leaves the timer as it was, and the player can try again at once.
    if (!rewarded) return;
    UIManager::Instance().HideDailyFreeCoinTag();
    AppEventManager::Instance().SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::Bonus_Coin, 0);
    PlayerDataManager::Instance().RewardServerItem(ServerItemIndex::Coin, FREE_COIN_AMOUNT,
                                                   static_cast<std::int32_t>(AppEventManager::ItemEarnedBy::Free_Coin),
                                                   -1, true);
    PlayerStores::Current().Secure().SetText(KEY_LAST_DAILY_FREE_COIN, StoredDate::ToText(engine::DateTime::Now()));
    // Starts the next wait of 14400 seconds, four hours, in the slot RefreshDailyFreeCoin reads.
    QBTimer::Instance().SaveSecondTime(FREE_COIN_SLOT, FREE_COIN_SECONDS);
    Popup* popup = PopupManager::Instance().Open(PopupType::PopupRewardItems, false, {}, {}, {}, false, false, false,
                                                 true, false, true);
    if (auto* reward = dynamic_cast<PopupRewardItems*>(popup)) {
      reward->SetData(static_cast<int>(ServerItemIndex::Coin), FREE_COIN_AMOUNT, false);
    }
  });
}

void PopupShopCoin::OnClickCouponPoint() { PopupManager::Instance().Open(PopupType::PopupCouponPoint); }

void PopupShopCoin::OnEventClose() {
  UIManager& ui = UIManager::Instance();
  UIManager::holdOnUpdateCoin = false;
  EndChain();
  ui.SetCoinCurrencyMenuLayer(false);
  // Taken first: the base close may destroy the popup.
  const Step reached = purchaseReachedStep;
  const AppEventManager::PurchaseTypeOfPopup type = purchaseTypeOfPopup;
  const int position = buyingItemListIndex;
  const float price = GetPriceDollar(buyingItemIndex);
  const int seconds = SecondsSince(PopupOpenDateTime);
  Popup::OnEventClose();
  PopupManager& popups = PopupManager::Instance();
  // Read after the base close, so it names the popup now on top. The coin display returns for the
  // popups listed below and is hidden for others in a game scene.
  const PopupType top = popups.CurrentPopupType;
  const bool game = SceneControlManager::Instance().CurrentSceneType == SceneType::Game;
  if (top == PopupType::PopupInGameItemStore || top == PopupType::PopupSlotGame ||
      (game && (top == PopupType::PopupGameOver || top == PopupType::PopupGameOverCollectInfo))) {
    ui.SetCoinCurrencyMenuLayer(true);
  } else if (game) {
    ui.HideCoinCurrentMenuLayer();
  }
  // A completed purchase has already sent its conversion event in OnPurchaseSuccess, so sending
  // here too would count it twice.
  if (reached != Step::Purchased) {
    AppEventManager::Instance().SendAppEventPurchaseFunnelConversionRate(
        type, reached, PlayerDataManager::Instance().Coin(), position, price, seconds);
  }
  PeriodEventData::CheckAndOpenPopup();
}

}  // namespace game
