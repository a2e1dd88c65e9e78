#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/player/ServerItemIndex.h"

namespace game {

// A bundle sold for store money: coins and reward items, its dollar price for analytics and the
// coupon points it gives.
class ShopCoinPackageData {
 public:
  static constexpr int BUNDLE_COUNT = 5;

  std::string name;
  int coinValue = 0;
  std::vector<RewardItemData> listRewardItemDatas;
  float priceDollar = 0;
  int salePrice = 0;

  ShopCoinPackageData() = default;
  ShopCoinPackageData(std::string name, int coins, float dollars, std::vector<RewardItemData> items, int points);

  // The coin shop's five bundles, built once and shared.
  static std::array<ShopCoinPackageData, BUNDLE_COUNT>& ShopBundles();
};

}  // namespace game
