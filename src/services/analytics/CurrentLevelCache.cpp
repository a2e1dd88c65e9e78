/*
 * Collects what happens during one level in static fields and turns it into the game-complete
 * event. Reset clears the counters and purchase stacks, play fills them, and LogAppEvent reads
 * them out together with the state of the current map and game. Reading clears nothing, so the
 * counts stay until the next Reset.
 */
#include "services/analytics/CurrentLevelCache.h"

#include <charconv>
#include <numeric>

#include "board/model/MapData.h"
#include "economy/shop/IAPManager.h"
#include "play/GameMain.h"
#include "services/analytics/AppEventCommonParameters.h"
#include "services/analytics/AppEventManager.h"

namespace game {

void CurrentLevelCache::Reset() {
  GameKey = -1;
  HadShopOpened = false;
  IsLevelEndedWithSuccess = false;
  CoinMoveCount = 0;
  ADMoveCount = 0;
  IAPProductStack.clear();
  CoinItemStack.clear();
  UsedBoosterCounts = {};
  PaidBeforeLevel = AppEventCommonParameters::Gather().payCount > 0;
}

void CurrentLevelCache::AddUsedBooster(int boosterType) {
  // Hammer 0, CandyPack 1, Shuffle 2, HBomb 3, VBomb 4.
  switch (boosterType) {
    // Slots do not follow the order of the booster kinds, so each kind is mapped by hand: kind 0
    // counts in slot 7, kind 2 in slot 3.
    case 0:
      ++UsedBoosterCounts[SLOT_HAMMER];
      break;
    case 1:
      ++UsedBoosterCounts[SLOT_CANDYPACK];
      break;
    case 2:
      ++UsedBoosterCounts[SLOT_SHUFFLE];
      break;
    case 3:
      ++UsedBoosterCounts[SLOT_HBOMB];
      break;
    case 4:
      ++UsedBoosterCounts[SLOT_VBOMB];
      break;
    default:
      break;
  }
}

float CurrentLevelCache::IAPAmount() {
  float sum = 0;
  for (auto it = IAPProductStack.rbegin(); it != IAPProductStack.rend(); ++it) {
    const std::string& cents = IAPManager::PriceDollar(*it);
    float value = 0;
    const auto [end, ec] = std::from_chars(cents.data(), cents.data() + cents.size(), value);
    // A price counts only if its whole text parses as a number: "499" adds 4.99, while an empty or
    // partly numeric text adds nothing.
    if (ec == std::errc() && end == cents.data() + cents.size()) sum += value / 100.0f;
  }
  return sum;
}

std::string CurrentLevelCache::UsedBoosterListText() {
  std::string text;
  // Two hammers and one shuffle give "10001": a digit tells whether a slot was used, not how
  // often.
  for (std::size_t slot = SLOT_SHUFFLE; slot <= SLOT_HAMMER; ++slot) text += UsedBoosterCounts[slot] != 0 ? '1' : '0';
  return text;
}

void CurrentLevelCache::LogAppEvent(bool IsLevelCleared) {
  AppEventManager::GameCompleteStats stats;
  stats.gid = MapData::main ? MapData::main->gid : 0;
  stats.initialCoin = InitialCoin;
  stats.initialMoveCount = InitialMoveCount;
  stats.hadPaidBefore = HadPaidBefore;
  stats.paidDuringLevel = !IAPProductStack.empty();
  stats.isLevelCleared = IsLevelCleared;
  stats.hadShopOpened = HadShopOpened;
  stats.iapAmount = IAPAmount();
  stats.coinMoveCount = CoinMoveCount;
  stats.adMoveCount = ADMoveCount;
  stats.iapCount = static_cast<int>(IAPProductStack.size());
  stats.coinItemCount = static_cast<int>(CoinItemStack.size());
  // Totals the uses, so two hammers and one shuffle count as 3.
  stats.usedBoosterCount = std::accumulate(UsedBoosterCounts.begin(), UsedBoosterCounts.end(), 0);
  // The game object may be absent; the three fields below then keep the defaults of the stats
  // struct.
  if (const GameMain* gm = GameMain::main.Get()) {
    stats.remainMoveCount = gm->MoveCount();
    stats.leftGoalCount = std::accumulate(gm->countOfEachTargetCount.begin(), gm->countOfEachTargetCount.end(), 0);
    stats.starCount = IsLevelCleared ? gm->StarPoint : 0;
  }
  AppEventManager::Instance().SendAppEventGameComplete(stats);
}

}  // namespace game
