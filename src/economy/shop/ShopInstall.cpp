/*
 * Ties store products to what the player receives when a purchase is redelivered. InstallShop
 * registers the popup templates and one grant per product; the grants of the coin rows, bundles,
 * starter packs and seasonal pack are written here, the others come from their popups. A grant
 * here notes the coin balance, credits the goods, passes the sale to Book, and saves the pay info
 * once the books are done. The coin rows and bundles also settle the coupon and its points. The
 * player's PayCount, double-shop flag and coupon are shared by these grants, so the order of steps
 * within one matters.
 */
#include "economy/shop/ShopInstall.h"

#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/PopupEventSale.h"
#include "economy/shop/PeriodEventData.h"
#include "economy/shop/PopupADFreePack.h"
#include "economy/shop/PopupBoosterPack.h"
#include "economy/shop/PopupInGameItemStore.h"
#include "economy/shop/PopupPeriodEventPack.h"
#include "economy/shop/PopupShopCoin.h"
#include "economy/shop/PopupOfferLadder.h"
#include "economy/shop/PopupStarterPack.h"
#include "economy/shop/ShopCoinPackageData.h"
#include "economy/shop/ShopTemplates.h"
#include "economy/shop/StartPackData.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

using Earned = AppEventManager::ItemEarnedBy;
// First product number of each family; the row or bundle index is added, so product 34 is coin row
// 2 bought with a 20% coupon. The families lie back to back: 32 + 5 rows reaches 37, the first
// coupon bundle, so a sixth row would collide with it.
constexpr int COIN_FIRST = 0;
constexpr int COIN_20_FIRST = 32;
constexpr int COIN_50_FIRST = 42;
constexpr int BUNDLE_FIRST = 11;
constexpr int BUNDLE_20_FIRST = 37;
constexpr int BUNDLE_50_FIRST = 47;

// A coupon product uses the coupon it was bought with: the rate turns and 100 points go.
void UseCoupon() {
  // The rate is read from the player and not from the product: 20 turns to 50, and anything else
  // turns to 20.
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.SaveSalePrice(player.GetSalePrice() == 20 ? 50 : 20);
  player.SaveShopSalePoint(-PopupShopCoin::FULL_POINTS);
  player.SaveSaleCoupon(false);
}

// The coupon is switched on as soon as the total reaches the full mark: 95 points plus the VIP
// bundle's 65 make 160 and a coupon. Points above 100 stay on the balance after the coupon is
// used.
void AddPoints(int points) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.SaveShopSalePoint(points);
  if (player.GetShopSalePoint() >= PopupShopCoin::FULL_POINTS) player.SaveSaleCoupon(true);
}

enum class DoubleRule { RegularShop, DoubleShop, Untouched };

// The purchase books of every sale: its coin events, PayCount and the double-coin rule.
void Book(int coinsBefore, int coins, float price, int position, DoubleRule rule) {
  // Has to run after the coins are credited, since the earned event reports player.Coin() as the
  // new balance, while coinsBefore must be taken before the credit.
  PlayerDataManager& player = PlayerDataManager::Instance();
  AppEventManager& events = AppEventManager::Instance();
  events.SendAppEventCoinPurchased(-1, coinsBefore, coins, position, price);
  events.SendAppEventPurchased(-1, coinsBefore, coins, position, price);
  events.SendAppEventCoinEarned(-1, coinsBefore, coins, player.Coin(), Earned::Purchased_with_Real_Money);
  // Tested before PayCount goes up, so it holds for the first purchase alone.
  if (player.PayCount == 0) events.SendAppEventFirstTimePurchase(-1, coinsBefore, coins, position, price, 0);
  AppEventManager::m_TempBox().IsPay = true;
  player.PayCount += 1;
  // Buying under the double shop ends it. Otherwise a RegularShop sale that brings PayCount from 0
  // to 1 opens it for the next purchase. Untouched sales change neither flag nor alarm, though
  // they still count in PayCount.
  if (rule == DoubleRule::DoubleShop) {
    player.EnabledDoubleShopCoin = false;
    UIManager::Instance().ShowDoubleShopCoinAlarm(false);
  } else if (rule == DoubleRule::RegularShop && player.PayCount == 1) {
    player.EnabledDoubleShopCoin = true;
    UIManager::Instance().ShowDoubleShopCoinAlarm(true);
  }
}

// Row k of the shop as the player sees it: the k-th shown row of the server's coin table.
const PacketDataSpecCoin* ShownRow(int k) {
  int shown = 0;
  for (const PacketDataSpecCoin& row : ServerDataTable::Instance().listTableCoin) {
    if (row.view == 0) continue;
    // Compares first and counts afterwards, so k is zero-based over the shown rows: with view
    // values 1, 0, 1, k = 1 gives the third row. Too few shown rows end in null.
    if (shown++ == k) return &row;
  }
  return nullptr;
}

void GrantCoinRow(int k, bool coupon) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const PacketDataSpecCoin* row = ShownRow(k);
  // Kept in a local because Book clears the flag, while the amount and the rule must both follow
  // its value from before the sale. A row of 100 coins gives 200 here.
  const bool doubleShop = player.EnabledDoubleShopCoin;
  AppEventManager::m_TempBox().coinProductType = doubleShop
                                                     ? AppEventManager::CoinPurchasedProductType::Double_Coin_Pack
                                                     : AppEventManager::CoinPurchasedProductType::Regular_Coin_Pack;
  const int coinsBefore = player.Coin();
  // A missing row gives 0 coins at price 0 and no points, but is still booked as a purchase.
  const int coins = (row != nullptr ? row->coin : 0) * (doubleShop ? 2 : 1);
  player.IncreaseCoin(coins);
  Book(coinsBefore, coins, row != nullptr ? row->price : 0.0f, k + 1,
       doubleShop ? DoubleRule::DoubleShop : DoubleRule::RegularShop);
  // The coupon is used before the new points are added. With 130 points, using it leaves 30, and a
  // reward of 100 brings a new coupon; the other way round, UseCoupon would switch off the coupon
  // just earned.
  if (coupon) UseCoupon();
  if (row != nullptr) AddPoints(row->reward_point);
  player.SavePayInfo();
}

void GrantBundle(int i, bool coupon) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const ShopCoinPackageData& bundle = ShopCoinPackageData::ShopBundles()[static_cast<std::size_t>(i)];
  // Relies on the bundle product types following Candy_Bundle in the same order as ShopBundles.
  AppEventManager::m_TempBox().coinProductType = static_cast<AppEventManager::CoinPurchasedProductType>(
      static_cast<int>(AppEventManager::CoinPurchasedProductType::Candy_Bundle) + i);
  const int coinsBefore = player.Coin();
  int coins = bundle.coinValue;
  player.IncreaseCoin(bundle.coinValue);
  for (const RewardItemData& item : bundle.listRewardItemDatas) {
    player.RewardServerItem(static_cast<ServerItemIndex>(item.item_index), item.value,
                            static_cast<std::int32_t>(Earned::Package_Product), -1, false);
    // Coins given as a reward item join the booked amount, so the events report the whole gain.
    // Bundle coins are not doubled, yet a bundle bought while the double shop is on ends it.
    if (item.item_index == static_cast<int>(ServerItemIndex::Coin)) coins += item.value;
  }
  Book(coinsBefore, coins, bundle.priceDollar, 0,
       player.EnabledDoubleShopCoin ? DoubleRule::DoubleShop : DoubleRule::RegularShop);
  if (coupon) UseCoupon();
  AddPoints(bundle.salePrice);
  player.SavePayInfo();
  player.IncStepPackageIndex();
}

void GrantStarterPack(int product) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  AppEventManager::m_TempBox().coinProductType = AppEventManager::CoinPurchasedProductType::Starter_Pack_1;
  const int coinsBefore = player.Coin();
  for (std::size_t i = 0; i < PopupStarterPack::rewardType.size(); ++i) {
    player.RewardServerItem(static_cast<ServerItemIndex>(PopupStarterPack::rewardType[i]),
                            PopupStarterPack::rewardCount[i], static_cast<std::int32_t>(Earned::Package_Product), -1,
                            false);
  }
  // The price comes as text in cents: "499" is booked as 4.99, and an empty text as 0. The coins
  // are booked as the change in balance, because they arrive through the reward list.
  const std::string& cents = IAPManager::PriceDollar(product);
  Book(coinsBefore, player.Coin() - coinsBefore, cents.empty() ? 0.0f : std::stof(cents) / 100.0f, 0,
       DoubleRule::RegularShop);
  player.SavePayInfo();
  if (const auto pack = player.GetData<StartPackData>()) pack->Clear();
}

// The season's pack as its popup's template sells it; this pack never switches the double shop.
void GrantSeasonPack() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  // The season is read when the grant runs, not when the purchase was made, so the contents are
  // those of the season running now.
  const PeriodEvent season = PeriodEventData::GetCurrentPeriodEvent();
  const PopupPeriodEventPack::Contents& contents = PopupPeriodEventPack::ContentsOf(season);
  AppEventManager::m_TempBox().coinProductType =
      AppEventManager::CoinPurchasedProductType::PeriodEventSeasonalEventPack;
  const int coinsBefore = player.Coin();
  const auto earnedBy = static_cast<std::int32_t>(Earned::Package_Product);
  // Items and counts are parallel lists; the loop stops at the shorter one.
  for (std::size_t i = 0; i < contents.items.size() && i < contents.counts.size(); ++i) {
    player.RewardServerItem(static_cast<ServerItemIndex>(contents.items[i]), contents.counts[i], earnedBy, -1, false);
  }
  if (contents.coins > 0) player.RewardServerItem(ServerItemIndex::Coin, contents.coins, earnedBy, -1, false);
  Book(coinsBefore, player.Coin() - coinsBefore, 9.99f, 0, DoubleRule::Untouched);
  PeriodEventData::SetBuyPeriodEventPack(season);
  player.SavePayInfo();
}

}  // namespace

void InstallShop() {
  ShopTemplates::Register();
  PopupInGameItemStore::Register();
  PopupBoosterPack::Register();
  PopupADFreePack::Register();
  PopupEventSale::InstallRedeliveryGrants();
  for (int k = 0; k < PopupShopCoin::ROWS; ++k) {
    // The index is captured by value, since the grant runs long after this loop has ended.
    IAPManager::SetRedeliveryGrant(COIN_FIRST + k, [k](const StorePurchase&) { GrantCoinRow(k, false); });
    // Both coupon families share one grant; the rate needs no passing on because UseCoupon takes
    // it from the player.
    IAPManager::SetRedeliveryGrant(COIN_20_FIRST + k, [k](const StorePurchase&) { GrantCoinRow(k, true); });
    IAPManager::SetRedeliveryGrant(COIN_50_FIRST + k, [k](const StorePurchase&) { GrantCoinRow(k, true); });
  }
  for (int i = 0; i < ShopCoinPackageData::BUNDLE_COUNT; ++i) {
    IAPManager::SetRedeliveryGrant(BUNDLE_FIRST + i, [i](const StorePurchase&) { GrantBundle(i, false); });
    IAPManager::SetRedeliveryGrant(BUNDLE_20_FIRST + i, [i](const StorePurchase&) { GrantBundle(i, true); });
    IAPManager::SetRedeliveryGrant(BUNDLE_50_FIRST + i, [i](const StorePurchase&) { GrantBundle(i, true); });
  }
  for (const auto pack : {IAPManager::StoreProductType::StarterPack, IAPManager::StoreProductType::StarterPack2}) {
    const int product = static_cast<int>(pack);
    IAPManager::SetRedeliveryGrant(product, [product](const StorePurchase&) { GrantStarterPack(product); });
  }
  // Offers are numbered from 1 and the last index is included.
  for (int offer = 1; offer <= OfferData::MAXOFFERINDEX; ++offer) {
    IAPManager::SetRedeliveryGrant(PopupSpecialOffer::ProductOf(offer),
                                   [offer](const StorePurchase&) { PopupSpecialOffer::Redeliver(offer); });
  }
  const int season = static_cast<int>(IAPManager::StoreProductType::PeriodEventSeasonalEventPack);
  IAPManager::SetRedeliveryGrant(season, [](const StorePurchase&) { GrantSeasonPack(); });
  // Without a running season GrantSeasonPack would have no season to take its contents from, so
  // the condition asks for one.
  IAPManager::SetRedeliveryCondition(season,
                                     [] { return PeriodEventData::GetCurrentPeriodEvent() != PeriodEvent::None; });
}

}  // namespace game
