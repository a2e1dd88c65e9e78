#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/GoalTarget.h"
#include "engine/time/DateTime.h"
#include "services/analytics/AnalyticsSink.h"
#include "services/analytics/AppEventManager.h"
#include "ui/scenes/SceneType.h"

namespace game {

// The kinds of common analytics parameter; the wire name is the enumerator name as written.
namespace AppEventCommonParam {

enum class ParamType : std::int32_t {
  TIME_STAMP_DAY = 0,
  TIME_STAMP_TIME_IN_A_DAY = 1,
  PLATFORM = 2,
  PLAYER_UID = 3,
  PLAYER_LOGGED_IN_AS = 4,
  PLAYER_LIFE_REMAINS = 5,
  PLAYER_ITEM_REMAINS_MAGICHAMMER = 6,
  PLAYER_ITEM_REMAINS_CANDYCRANE = 7,
  PLAYER_ITEM_REMAINS_CANDYBOMB = 8,
  PLAYER_TOTAL_SPENT_IN_DOLLAR = 9,
  PLAYER_TOTAL_PURCHASE_COUNT = 10,
  PLAYER_AVERAGE_PRICE_PER_PURCHASE = 11,
  PLAYER_DAYS_SINCE_INSTALL = 12,
  PLAYER_DAYS_SINCE_LAST_PURCHASE = 13,
  PLAYER_DAYS_SINCE_LAST_LOGIN = 14,
  PLAYER_DATE_OF_INSTALL = 15,
  PLAYER_LEVEL_HIGHEST_PLAYABLE = 16,
  PLAYER_STAGE_HIGHEST_PLAYABLE = 17,
  PLAYER_NUMBER_OF_GAME_FRIENDS = 18,
  DID_PLAYER_EVER_PAY = 19,
  IS_FIRST_SESSION = 20,
  SESSION_TIME_IN_SECONDS = 21,
  SESSION_COUNT_PLAY = 22,
  SESSION_COUNT_CLEAR = 23,
  SESSION_COUNT_FAIL = 24,
  SESSION_SPENT_COIN = 25,
  SESSION_SPENT_INGAME_ITEMS = 26,
  BUFFS_APPLIED = 27,
  ORIENTATION = 28,
  NEEDED_COINS_FOR_WHAT = 29,
  WHERE = 30,
  OS_VERSION = 31,
  DEVICE_MODEL = 32,
  SCREEN_RESOLUTION = 33,
  PLAYER_HOURS_SINCE_LAST_SESSION_END = 34,
  PLAYER_DAYS_SINCE_LAST_SESSION_END = 35,
  VERSION_MOBILE_CLIENT = 36,
  AVERAGE_STARS_EARNED = 37,
  PREVIOUSLY_CLEARED_COUNT = 38,
  PREVIOUSLY_FAIL_COUNT = 39,
  IS_ORGANIC_PRESUMABLY = 40,
  AD_NETWORK = 41,
  AD_CAMPAIGN_NAME = 42,
  PLAYER_COIN_BALANCE_BEFORE_EVENT = 43,
  PLAYER_WATER_REMAINS_BEFORE_EVENT = 44,
  PLAYER_STARCANDY_REMAINS_BEFORE_EVNET = 45,
  PLAYER_RESOURCE_REMAINS_WATER = 46,
  PLAYER_RESOURCE_REMAINS_STARCANDY = 47,
  DYNAMIC_BALANCING = 48,
  NUMBER_OF_ITEMS_USED = 49,
  SESSION_TIME_IN_MINUTES = 50,
  DEVICE_ID = 51,
  Max = 52,
};

enum class ParamTypeIncGID : std::int32_t {
  STAGE_NUMBER = 0,
  LEVEL_NUMBER = 1,
  STAGE_NUMBER_LAST_PLAYED = 2,
  LEVEL_NUMBER_LAST_PLAYED = 3,
  LEVEL_GAME_MODE = 4,
  LEVEL_PLAY_TYPE = 5,
  IS_FIRST_CLEAR = 6,
  IS_THIS_LEVEL_EVER_CLEARED = 7,
  Max = 8,
};

}  // namespace AppEventCommonParam

// Builds the common analytics parameters and the analytics texts. The values are computed from
// a snapshot of the player's and the session's state (`Facts`), so each is a plain function.
class AppEventCommonParameters {
 public:
  using ParamType = AppEventCommonParam::ParamType;
  using ParamTypeIncGID = AppEventCommonParam::ParamTypeIncGID;

  // The install source; nothing in the game assigns them.
  static inline std::string adNetworkName;
  static inline std::string adCampaignName;

  // What the common parameters read, gathered at the moment an event is built.
  struct Facts {
    engine::DateTime nowLocal;
    engine::DateTime nowUtc;
    // The build's store (GlobalSetting.storeMarket): 1 Google Play, 2 App Store, 3 Amazon,
    // 4 OneStore, 5 Canvas; anything else unknown.
    int storeMarket = 1;
    int coin = 0;
    int boosterHammer = 0;
    int boosterCandyPack = 0;
    float payTotalDollar = 0;
    int payCount = 0;
    std::int32_t lastPayUnixTimeStamp = 0;
    engine::DateTime lastLoginDateTime;
    engine::DateTime lastRecvDailyBonusDateTime;
    bool isFirstAppInstall = true;
    bool isFirstSession = true;
    // The enciphered setting "WDate": Unix seconds of the install, 0 when absent.
    std::int32_t installUnixTime = 0;
    int currentLevelNo = 1;
    // The player's A/B group ("a" or "b"; "" before the lobby assigns one) and ads watched.
    std::string adtestType;
    int adsCount = 0;
    int levelLimit = 0;
    // The stored "SessionEndDateTime", "" when none.
    std::string sessionEndDateTime;
    std::string appVersion;
    std::string buildNumber;
    std::string deviceId;
    std::string osVersion;
    std::string deviceModel;
    int screenWidth = 0;
    int screenHeight = 0;
    SceneType currentScene = SceneType::None;
    std::int32_t startTimeAfterLogin = 0;
    // The stored goal kind of a level number (Score for a level without a record).
    std::function<GoalTarget(int)> goalTargetOf;
  };

  // The facts as they stand now: the clocks, the screen, the current scene, the analytics
  // session clock, the player's saved state and the build's settings.
  static Facts Gather();

  static std::vector<AppEventParameter> SetCommonFireBaseParamList(const std::vector<ParamType>& paramList,
                                                                   const std::vector<ParamTypeIncGID>& paramGidList,
                                                                   int gid, const Facts& facts);
  static AppEventParameter SetParamFireBase(ParamType paramType, const Facts& facts);
  static AppEventParameter SetParamFireBaseIncGID(ParamTypeIncGID paramType, int gid, const Facts& facts);

  static std::string_view ParamName(ParamType paramType);
  static std::string_view ParamName(ParamTypeIncGID paramType);

  static std::string GetPlatformName(int storeMarket);
  // The operating system as the device names it ("Linux 6.1.0-13-amd64"), and the device's kind.
  static std::string GetOperatingSystem();
  static std::string GetDeviceModel();
  static int GetDurationAfterAccountCreated(const Facts& facts);
  static int GetDurationDays(std::int64_t oldUnixTimeStamp, const engine::DateTime& nowUtc);
  static int GetDurationLocalDays(const engine::DateTime& oldDateTime, const engine::DateTime& nowLocal);
  static bool IsDifferentDay(const engine::DateTime& oldDateTime, const engine::DateTime& nowLocal);
  static bool IsDifferentDay(const engine::DateTime& oldDateTime);
  static std::string GetCoinNeedForWhatString(AppEventManager::CoinCategory byWhere);
  static std::string GetCoinCategroyString(AppEventManager::CoinCategory byWhere);
  static std::string GetWhereSceneType(SceneType sceneType);
  // boosterType is a Booster::BoosterType value.
  static std::string GetBoosterName(int boosterType);
  // The raw Booster::BoosterType enumerator name ("NONE" for anything outside the kinds).
  static std::string_view GetBoosterTypeName(int boosterType);
  static std::string_view GetGoalTargetName(GoalTarget target);
  static std::string GetYesOrNo(bool value) { return value ? "YES" : "NO"; }
  // Reward items by their ServerItemIndex value.
  static std::string GetServerItemIndexName(int itemIndex);
  static std::string GetServerItemRewardType(int itemIndex, bool forStepSpin);
  static std::string GerServerItemNameForAppEvent(int itemIndex);
  static std::string GetServerItemRewardTypeSpecific(int itemIndex, int rewardCount, int buffTime = 0);
  static std::string GetServerItemRewardTypeSpecificV2(int itemIndex, int rewardCount) {
    return GetServerItemRewardTypeSpecific(itemIndex, rewardCount);
  }
  // "ADS_LOYALTY" of the session start from the days since install and the ads watched: ads per
  // day when more ads than days, else minus the days per ad; 0 on the install day, −1000 with no
  // ad at all. Both divisors are tested first.
  static std::int64_t AdsLoyalty(int daysSinceInstall, int adsCount);
  // The player's highest playable level: one above the current level once the limit is reached.
  static int Reach(const Facts& facts);
  static int SessionTimeInSeconds(const Facts& facts);
};

}  // namespace game
