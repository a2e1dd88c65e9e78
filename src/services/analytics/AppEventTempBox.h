#pragma once

#include <cstdint>
#include <vector>

#include "engine/time/DateTime.h"
#include "services/analytics/AppEventManager.h"

namespace game {

// The shared analytics scratch record (`AppEventManager::m_TempBox()`): callers put tags,
// counters and times into it before the action an event later reports. Most fields describe the
// level being played and are reset when a level starts; the session counters only grow; a few
// flags are loaded from the persistent settings when analytics starts.
class AppEventTempBox {
 public:
  // Booster kinds are Booster::BoosterType values.
  static constexpr int BOOSTER_NONE = 11;
  static constexpr int BOOSTER_MOVE5 = 9;

  AppEventTempBox();

  AppEventManager::AdAccessedBy adAccessedBy = AppEventManager::AdAccessedBy::Etc;
  AppEventManager::LifeAccessedBy askLifeAccessedBy = AppEventManager::LifeAccessedBy::Etc;
  AppEventManager::StageClearPopupClosedAction stageClearedPopupClosedAction =
      AppEventManager::StageClearPopupClosedAction::None;
  bool AutoDailyRewardPopup = false;
  bool AutoStepSpinPopup = false;
  AppEventManager::CoinCategory coinCategory = AppEventManager::CoinCategory::Null;
  AppEventManager::CoinPurchasedProductType coinProductType =
      AppEventManager::CoinPurchasedProductType::Regular_Coin_Pack;
  int countFailStreak = 0;
  engine::DateTime dateTimeGameStart;
  engine::DateTime dateTimeLoadGame;
  engine::DateTime dateTimeSpendStart;
  int didAreaTutorialPlay = 0;
  int didClearLastPlayedLevel = -1;
  int didPlayerQuit = 0;
  AppEventManager::FacebookLoginFromWhere fbLoginWhere = AppEventManager::FacebookLoginFromWhere::ETC;
  bool forceUpdate = false;
  int gameContinueCount = 0;
  int GameUnMatchedMoveBlockCount = 0;
  int howManyMakeBlock2x2 = 0;
  int howManyMakeBlock3x3 = 0;
  int howManyMakeBlock4x1 = 0;
  int howManyMakeBlock5x1 = 0;
  int inviteActionType = 0;
  int isExistFacebookAcount = 0;
  int isExistPlayerAccount = 0;
  bool IsFirstLevelFail = false;
  bool IsFirstLifeZero = false;
  bool isOpenedUpdatePopup = false;
  bool isPurchaseInGameOver = false;
  bool isRewaredFacebookLoginReward = false;
  bool isThisLevelClearedBefore = false;
  int isUseDeviceIDForADID = 0;
  int itemTypeUsedRightBefore = BOOSTER_NONE;
  int lastRewardCount = 0;
  int lastRewardItemIndex = 0;
  std::vector<int> listUsedBoosterOrder;
  int loggedInType = 0;
  AppEventManager::MetaGameAccessedBy metaGameAccessedBy = AppEventManager::MetaGameAccessedBy::Lobby_Icon;
  int NumOfItemsAlreadyUsedInLevel = 0;
  AppEventManager::GetPermissionAccessedBy permissionAccessedBy = AppEventManager::GetPermissionAccessedBy::ETC;
  bool permissionPublishActions = false;
  bool permissionUserFriends = false;
  int prevBonusGameBestScore = 0;
  int prevBonusGameClearedCount = 0;
  int prevBonusGameFailCount = 0;
  int prevBonusGamePlayCount = 0;
  int prevBonusGameStar = 0;
  int prevGameBestScore = 0;
  int prevGameClearCount = 0;
  int prevGameFailCount = 0;
  int prevGamePlayCount = 0;
  int prevGameStar = 0;
  int levelRankWithFriends = 0;
  AppEventManager::SessionStartedAs remotePushAs = AppEventManager::SessionStartedAs::Relaunched;
  engine::DateTime PurchaseFunnelStepElapsedTime;
  AppEventManager::LifeAccessedBy sendLifeAccessedBy = AppEventManager::LifeAccessedBy::Etc;
  int sessionGameClearCount = 0;
  int sessionGameFailCount = 0;
  int sessionGamePlayCount = 0;
  int totalCollectCount = 0;
  int TotalSpendInGameItemsCount = 0;
  int TotalSpentCoin = 0;
  int UsedMoveCount = 0;
  int GetTokenCountInLevel = 0;
  bool CompleteToGetToken = false;
  int DungeonOpenCount = 0;
  int FirstGetTokenTime = 0;
  bool TokenCountSwitch = false;
  int LevelCountForTokenTime = 0;
  int DungeonLevelPlayCount = 0;
  int DungeonLevelFailCount = 0;
  bool IsUsedRetryChance = false;
  int MidRewardCountInDungeon = 0;
  int MidRewardCountInEvent = 0;
  int MidRewardFailedCount = 0;
  bool firstSessionFailCheck = true;
  bool IsPay = false;

  // A level starts: the per-level fields go back to their start values; session counters, tags,
  // times and flags keep theirs.
  void InitGamePlay();
  // The level's goal counts summed.
  template <class Counts>
  void SetTotalCollectCount(const Counts& countOfEachTargetCount) {
    int total = 0;
    for (int c : countOfEachTargetCount) total += c;
    totalCollectCount = total;
  }
};

}  // namespace game
