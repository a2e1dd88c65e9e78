/*
 * Builds the fixed table of coin bundles that GrantBundle pays out, with the same item kinds in
 * every bundle and only the amounts differing.
 */
#include "economy/shop/ShopCoinPackageData.h"

#include <utility>

namespace game {

namespace {

// The seven items of every bundle, in order: four boosters, then three pre-boosters.
std::vector<RewardItemData> Items(int boosters, int preBoosters) {
  using I = ServerItemIndex;
  std::vector<RewardItemData> items;
  // One count goes to each booster and another to each pre-booster: Items(2, 3) gives two of each
  // of the four boosters and three of each of the three pre-boosters.
  for (I kind : {I::BoosterCandyPack, I::BoosterVBomb, I::BoosterHBomb, I::BoosterHammer}) {
    items.emplace_back(static_cast<int>(kind), boosters);
  }
  for (I kind : {I::PreBoosterPlusMove, I::PreBoosterHBomb, I::PreBoosterSimpleBomb}) {
    items.emplace_back(static_cast<int>(kind), preBoosters);
  }
  return items;
}

}  // namespace

ShopCoinPackageData::ShopCoinPackageData(std::string name_, int coins, float dollars, std::vector<RewardItemData> items,
                                         int points)
    : name(std::move(name_)),
      coinValue(coins),
      listRewardItemDatas(std::move(items)),
      priceDollar(dollars),
      salePrice(points) {}

std::array<ShopCoinPackageData, ShopCoinPackageData::BUNDLE_COUNT>& ShopCoinPackageData::ShopBundles() {
  // The last argument is the coupon points, kept in salePrice; the VVIP bundle's 100 fill a coupon
  // alone. Callers get a reference to this one array, so a write through it is seen by later
  // callers.
  static std::array<ShopCoinPackageData, BUNDLE_COUNT> bundles{
      ShopCoinPackageData("Sale Bundle", 20, 9.99f, Items(1, 1), 5),
      ShopCoinPackageData("Special Bundle", 100, 19.99f, Items(1, 1), 12),
      ShopCoinPackageData("Booster Bundle", 300, 49.99f, Items(2, 3), 40),
      ShopCoinPackageData("VIP Bundle", 500, 69.99f, Items(2, 3), 65),
      ShopCoinPackageData("VVIP Bundle", 1000, 99.99f, Items(3, 5), 100),
  };
  return bundles;
}

}  // namespace game
