/*
 * Shows the row only to high-level players who don't pay and, once a rewarded ad reports success,
 * grants the coins, opens the reward popup and hides the row.
 */
#include "economy/shop/CoinShopAdCoinItem.h"

#include "data/player/PlayerDataManager.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupRewardItems.h"

namespace game {

void CoinShopAdCoinItem::OnStart() { GetEntity().SetActive(PlayerDataManager::Instance().IsHighLevelNonPayingUser()); }

void CoinShopAdCoinItem::OnRewardADButtonEvent() {
  // The callback holds a Ref to the row instead of this, because the shop may be closed and the
  // row destroyed before the ad ends.
  const engine::Ref<engine::Entity> row(&GetEntity());
  AdNetworkManager::Instance().ShowRewardAVIAd([row](bool rewarded) {
    if (!rewarded) return;
    AppEventManager::Instance().SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::Coin_Store_Popup, 0);
    PlayerDataManager::Instance().RewardServerItem(
        ServerItemIndex::Coin, AD_COINS, static_cast<std::int32_t>(AppEventManager::ItemEarnedBy::AD_Watching_Reward),
        -1, true);
    Popup* popup = PopupManager::Instance().Open(PopupType::PopupRewardItems, false, {}, {}, {}, false, false, false,
                                                 true, false, true);
    // The coins are granted by now, so if no such popup opened only the display is skipped.
    if (auto* reward = dynamic_cast<PopupRewardItems*>(popup)) {
      reward->SetData(static_cast<int>(ServerItemIndex::Coin), AD_COINS, false);
    }
    if (engine::Entity* e = row.Get()) e->SetActive(false);
  });
}

}  // namespace game
