#pragma once

#include <cstdint>
#include <memory>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/util/MonoSingleton.h"
#include "engine/time/DateTime.h"
#include "services/analytics/AnalyticsSink.h"
#include "ui/scenes/SceneType.h"

namespace game {

class AppEventTempBox;
enum class GameFailResultReason : std::int32_t;

// The game's one analytics facade: one operation per app event. Each builds the event's
// parameters at the moment of the call (its own and a selection of common ones) and hands the
// event to the analytics sink, or drops it when the sink is not ready. There is no queue and no
// retry; updates an operation makes to the scratch record happen either way.
class AppEventManager : public MonoSingleton<AppEventManager> {
 public:
  // Where an ad or the coin shop was opened from.
  enum class AdAccessedBy : std::int32_t {
    Life_Icon_from_Lobby = 0,
    No_more_life_Popup = 1,
    No_more_life_Automatic_Popup = 2,
    BounsLevelBall_from_Lobby = 3,
    BounsLevelBall_Automatic_Popup = 4,
    Levelball_from_Lobby = 5,
    GameStart_Automatic_Popup = 6,
    Coin_Store_Popup = 7,
    Coin_Store_Automatic_Popup = 8,
    Coin_ADReward_Popup = 9,
    AD_Booster_Icon_from_Ingame = 10,
    AD_Package_Popup = 11,
    AlienMessage = 12,
    OneCoin_RewardAD_Retry_popup = 13,
    AD_Help_Popup = 14,
    Level_Result_Popup = 15,
    LevelReward_Popup = 16,
    Guest_GameStartPopup_RankingUI = 17,
    LifeMessage = 18,
    StepSpinPopup = 19,
    StepSpinTutorialPopup = 20,
    Level_Clear_Click_Next_Button = 21,
    Game_Continue = 22,
    Game_Start_HV_Booster = 23,
    Game_Retry = 24,
    Game_Exit = 25,
    Game_Start = 26,
    Game_Fail = 27,
    Game_Clear = 28,
    DailySpin = 29,
    DailyFreeCoin = 30,
    PreMoveBooster = 31,
    First_Session_Game_Start = 32,
    RewardBox = 33,
    Spin_AdFreeReward = 34,
    Bonus_Coin = 35,
    Game_Start_Popup = 36,
    Etc = 37,
  };
  // Only the values the scratch record starts with; the life features that set the others are
  // not part of this game.
  enum class LifeAccessedBy : std::int32_t { Etc = 4 };
  enum class StageClearPopupClosedAction : std::int32_t { None = 0, Next = 1, Invite = 2, Close = 3 };
  enum class CoinCategory : std::int32_t {
    Null = 0,
    InGameItem = 1,
    Life = 2,
    Move = 3,
    DailySpin = 4,
    PlayBonusGame = 5,
    EventPopup = 6,
    AutomaticPopup = 7,
    PreBooster = 8,
    DailyBonusLevel = 9,
    RandomBox = 10,
    BonusBox = 11,
    CommonEventPack = 12,
    SeasonSpinEvent = 13,
    Halloween_Slot = 14,
    Halloween_Event = 15,
    SaintPatrick_Slot = 16,
    SaintPatrick_Event = 17,
    Sale_Event = 18,
  };
  enum class CoinPurchasedProductType : std::int32_t {
    Regular_Coin_Pack = 0,
    Starter_Pack_1 = 1,
    Cohort_Sale_Pack = 2,
    Cohort_Bonus_Item_Pack = 3,
    Unlimited_Life_Pack = 4,
    Buyback_Pack = 5,
    Ingame_Item_Pack = 6,
    Push__x__1_More_Expensive_Proposal = 7,
    Push__x__1_More_Ingame_Item_Pack = 8,
    Push__x__1_Regular_Coin_Pack = 9,
    Double_Coin_Pack = 10,
    Step_Double_Coin_Pack = 11,
    Super_Sale_Coin_Pack = 12,
    BoosterPackBomb = 13,
    BoosterPackHammer = 14,
    BoosterPackHBomb = 15,
    BoosterPackVBomb = 16,
    BoosterPackBomb2 = 17,
    BoosterPackCoin9 = 18,
    BoosterSeasonalEventPack1 = 19,
    BoosterSeasonalEventPack2 = 20,
    PeriodEventSeasonalEventPack = 21,
    Candy_Bundle = 22,
    Vorte_Bundle = 23,
    Sweet_Bundle = 24,
    VIP_Bundle = 25,
    VVIP_Bundle = 26,
    NoAdsPack = 27,
    StepSalePack_1 = 28,
    StepSalePack_2 = 29,
    StepSalePack_3 = 30,
    StepSalePack_4 = 31,
    StepSalePack_5 = 32,
    PiggyBankPack = 33,
    Special_Offer1 = 34,
    Special_Offer2 = 35,
    Special_Offer3 = 36,
    HalloweenEventPack_1 = 37,
    HalloweenEventPack_2 = 38,
    SaintEventPack_1 = 39,
    SaintEventPack_2 = 40,
    Sale_Event = 41,
    Etc = 42,
  };
  enum class FacebookLoginFromWhere : std::int32_t {
    Auto_Popup__x__Cleared_Level_ = 0,
    Auto_Popup__x__No_More_Lives = 1,
    Title_Screen = 2,
    Message_Center = 3,
    Heart_Request_Popup = 4,
    Bonus_Level_Popup = 5,
    Leader_Board__x__Game_Start_Popup = 6,
    Leader_Board__x__Game_Result_Popup = 7,
    Leader_Board__x__Lobby_Popup = 8,
    Option_Popup = 9,
    Get_Help_Request_Popup = 10,
    ETC = 11,
  };
  enum class GetPermissionAccessedBy : std::int32_t { AcceptDialog = 0, ETC = 9 };
  enum class GetPermissionActionType : std::int32_t { Impression = 0, Response_Confirm = 1, Response_Later = 2 };
  enum class FreeMovePackPurchasedBy : std::int32_t { Free__z_5_Moves_for_First_Time_Failure = 0 };
  enum class PurchaseTypeOfPopup : std::int32_t {
    Regual_Coin_Store = 0,
    Starter_Pack_Popup = 1,
    Cohort_Sale_Popup__x__2nd_Purchase = 2,
    Unlimited_Life_Pack = 3,
    Buyback_Pack = 4,
    Ingame_Item_Pack = 5,
    Push__x__1_More_Expensive_Proposal = 6,
    Push__x__1_More_Ingame_Item_Pack = 7,
    Push__x__1_Regular_Coin_Store = 8,
    Double_Coin_Store = 9,
    Step_Double_Coin_Store = 10,
    BoosterPackBomb = 11,
    BoosterPackHammer = 12,
    BoosterPackHBomb = 13,
    BoosterPackVBomb = 14,
    BoosterPackBomb2 = 15,
    BoosterCoin9Pack = 16,
    BoosterSeasonalEventPack1 = 17,
    BoosterSeasonalEventPack2 = 18,
    PeriodEventSeasonalEventPack = 19,
    NoAdsPack = 20,
    StepSalePackage = 21,
    PiggyBankPack = 22,
    GameOver = 23,
    Special_Offer1 = 24,
    Special_Offer2 = 25,
    Special_Offer3 = 26,
    HalloweenOffer1 = 27,
    HalloweenOffer2 = 28,
    SaintPatrickOffer1 = 29,
    SaintPatrickOffer2 = 30,
    Sale_Event = 31,
    Others = 32,
  };
  enum class PurchaseReachedStep : std::int32_t { PopupOpened = 0, ClickedPurchaseButton = 1, Purchased = 2 };
  enum class AdCompletedStepReached : std::int32_t {
    None = 0,
    Popup_Opened = 1,
    Clicked_ADWatching_Button = 2,
    Completed = 3,
  };
  enum class eHalloweenSlotAccessed : std::int32_t { AUTOMATIC = 1, ICON = 2, ETC = 3 };
  enum class eHalloweenSpinType : std::int32_t { Free = 0, Coin = 1, ETC = 2 };
  enum class AdRewardType : std::int32_t {
    Life = 0,
    BonusLevelKey = 1,
    PlayWithItem = 2,
    Coin = 3,
    PreBooster = 4,
    Package = 5,
    ViralTime = 6,
    OneCoin = 7,
    Help = 8,
    Star = 9,
    SpecificTime = 10,
    GuestBonus = 11,
    MessageLife = 12,
    Spin = 13,
    StartMove3 = 14,
  };
  enum class MetaGameAccessedBy : std::int32_t { Lobby_Icon = 0 };
  enum class SessionStartedAs : std::int32_t { Resumed = 0, Relaunched = 1, First_Launch = 2 };
  enum class ItemEarnedBy : std::int32_t {
    Initial_Coin_for_New_Player = 0,
    Timed_Replenish__x__While_Gone = 1,
    Timed_Replenish__x__While_Playing = 2,
    Free_Replenish__x__First_Time_No_More_Lives = 3,
    Free_Lives_for_New_Player = 4,
    Free_Replenish = 5,
    Initial_Water_for_New_Player = 6,
    Initial_Items_When_Unlocked = 7,
    Initial_Star_Candy_for_New_Player = 8,
    Level_Clear_Reward = 9,
    Viral_Alien = 10,
    Daily_Bonus_Level_Reward = 11,
    Purchased_with_Real_Money = 12,
    Purchased_with_Coins = 13,
    Bonus_Level_Reward = 14,
    Daily_Bonus = 15,
    Daily_Bonus_Double_Watch_AD = 16,
    Event_Reward = 17,
    CS_Reward = 18,
    Fanpange_Reward = 19,
    Welcome_Back_Bonus = 20,
    Become_a_Hero_Reward = 21,
    Facebook_Login_Reward = 22,
    Daily_Spin_Bonus = 23,
    AD_Watching_Reward = 24,
    Package_Product = 25,
    Fast_Level_Achievement_Reward = 26,
    Friends_Help = 27,
    Hard_Level_Reward = 28,
    Metagame__x__Tree_Reward = 29,
    Rating_Reward = 30,
    OneCoin = 31,
    Step_Spin_Bonus = 32,
    Reward_Life_Message = 33,
    Guest_Bonus = 34,
    Random_Box = 35,
    League = 36,
    Second_Level_Clear_Reward = 37,
    Quest_Reward = 38,
    Quest_All_Clear_Reward = 39,
    Step_Spin_Tutorial = 40,
    BonusBox = 41,
    Free_Coin = 42,
    PiggyBankPack = 43,
    CommonEventPack = 44,
    HalloweenEvent = 45,
    HalloweenEventPack = 46,
    SaintPatickEvent = 47,
    SaintPatickEventPack = 48,
    Sale_Event = 49,
    Other_Reward = 50,
  };
  enum class LevelPlayType : std::int32_t {
    Normal = 0,
    Hard_Level = 1,
    Bonus_Level = 2,
    Friend_Help__y__Normal = 3,
    Friend_Help__y__Hard_Level = 4,
    One_Coin = 5,
    Etc = 6,
    Daily_Bonus_Level = 7,
    NULL_ = 8,
    Max = 9,
  };

  static constexpr std::string_view appName = "DU_Z";

  // The shared analytics scratch record: made on first use and kept for the process.
  static AppEventTempBox& m_TempBox();

  // Unix seconds (UTC) of the start of the measured session.
  std::int32_t startTimeAfterLogin = 0;
  // The last WHERE text of the shop test-group events.
  std::string saveAbWhere = "1. Top Bar";

  // The service events go to; none drops every event. The analytics starter asks it for its
  // dependency check when it starts.
  void SetSink(std::shared_ptr<IAnalyticsSink> sink) { sink_ = std::move(sink); }
  IAnalyticsSink* Sink() const { return sink_.get(); }
  const std::shared_ptr<IAnalyticsSink>& SinkShared() const { return sink_; }

  // False until the analytics starter reports the service ready (asking for the starter makes
  // it, so the first events after start-up are dropped while its check runs), when there is no
  // service, or when a parameter is missing (nameless).
  bool IsCheckFireBaseNull(const std::vector<AppEventParameter>& parm) const;
  // Hands the event over when IsCheckFireBaseNull passes; true when it was handed over.
  bool LogEvent(const std::string& name, const std::vector<AppEventParameter>& parameters);

  // An enumeration name as sent: "NULL" is "N/A"; "_" becomes a blank, then " x " ":",
  // " y " "-" and " z " "+". The cleared-level login origin gets the player's last cleared
  // level appended.
  static std::string GetLogTypeString(std::string_view enumString);
  static std::string GetLogTypeString(std::string_view enumString, int currentLevelNo);
  static std::string GetLevelPlayType(int gid);
  static std::string GetLevelPlayTypeWithoutMapDataMain(int gid) { return GetLevelPlayType(gid); }

  static std::string_view Name(AdAccessedBy value);
  static std::string_view Name(ItemEarnedBy value);
  static std::string_view Name(CoinPurchasedProductType value);
  static std::string_view Name(SessionStartedAs value);
  static std::string_view Name(PurchaseTypeOfPopup value);
  static std::string_view Name(PurchaseReachedStep value);
  static std::string_view Name(AdCompletedStepReached value);
  static std::string_view Name(GetPermissionActionType value);
  // The two texts of a rewarded ad's reward: its kind and the kind with its count.
  static std::string AdRewardTypeText(AdRewardType type);
  static std::string AdRewardTypeSpecificText(AdRewardType type, int rewardCount);
  // The Halloween slot's reward kind by the game's item index; "ETC" for any other.
  static std::string HalloweenRewardTypeText(int rewardIndex);
  // The pre-booster's name by its slot (0 to 2); "" for any other.
  static std::string PreBoosterName(int boosterTypeIndex);
  // "PLAYTIME_IN_SECONDS" of the level events: whole seconds since the level started, in
  // steps of 10 rounded half away from zero, never negative.
  static int PlayTimeInSeconds(double secondsSinceStart);

  // Session and install source.
  void SendAppEventPlayerSessionStart(int durationHour, SessionStartedAs sessionStartedAs);
  void SendAppEventPlayerADSource();
  void SendAppEventDailyPlayerStatus();

  // Levels. The callers pass the level's number as `gid`.
  void SendAppEventLevelStart(int gid, int prevPlayCount, int prevClearCount, int prevFailCount, int prevStar,
                              int prevHighScore, bool partyTimeOn);
  void SendAppEventLevelClear(int gid, int getStarCount, int getScore, int remainMoveCount);
  void SendAppEventLevelClearScore(int gid, int getStarCount, int getScore, int remainMoveCount);
  void SendAppEventPopupLevelCleared();
  void SendAppEventLevelFail(int gid, int getStarCount, int getScore, int remainMoveCount,
                             const std::vector<int>& countOfEachTargetRemainCount);
  void SendAppEventLevelResetWithoutUsingMove(int gid);
  void SendAppEventFirstTimeLevelFailed(int gid);
  void SendAppEventMISCUnMatchedMove(GameFailResultReason resultReason, int gid);
  void SendAppEventShuffleOccurred(int gid, bool isClearStage, int shuffleCount);
  // Builds the level's special-chip statistics and sends nothing.
  void SendAppEventCreateSpecialBlock(int gid, bool isClearStage);
  // The time spent in the lobby or a level since the last mark; the mark restarts either way.
  void SendAppEventTimeSpent(SceneType sceneTypeWhere, int gid);

  // Coins and purchases. `gid` −1 or 0 means no level.
  void SendAppEventMovePackPurchased(int type, int gid, int movePackPriceCoin, int continueCount, int userCoinBefore,
                                     int userCoinAfter, const std::vector<int>& countOfEachTargetRemainCount);
  void SendAppEventFreeMovePackPurchased(int gid, int moveCount, int userCoinBefore,
                                         FreeMovePackPurchasedBy purchasedBy);
  void SendAppEventCoinPurchased(int gid, int userCoinBefore, int getCoin, int listIndexByPosition, float priceDollar);
  void SendAppEventCoinPurchased(int gid, int userCoinBefore, int getCoin, int listIndexByPosition, float priceDollar,
                                 CoinCategory where);
  void SendAppEventPurchased(int gid, int userCoinBefore, int getCoin, int listIndexByPosition, float priceDollar);
  void SendAppEventFirstTimePurchase(int gid, int userCoinBefore, int getCoin, int listIndexByPosition,
                                     float priceDollar, int iid);
  void SendAppEventCoinConsumed(int usedCoin, int gid, int userCoinBefore, int userCoinAfter, CoinCategory byWhere,
                                const std::string& specific_type, int iid);
  void SendAppEventCoinEarned(int gid, int userCoinBefore, int getCoin, int userCoinAfter, ItemEarnedBy rewardEarnedBy);
  // itemType is a booster kind (Booster::BoosterType value).
  void SendAppEventInGameItemUsed(int gid, int price, int prevNumOfItem, int itemType, int givenMoveCount,
                                  int remainMoveCount, const std::vector<int>& countOfEachTargetRemainCount);
  void SendAppEventFreeInGameItemUsed(int gid, int prevNumOfItem, int itemType, int givenMoveCount, int remainMoveCount,
                                      const std::vector<int>& countOfEachTargetRemainCount);
  void SendAppEventInGameItemEarned(int itemType, ItemEarnedBy earnedBy, int NumOfEarnedItem, int price,
                                    int prevNumOfItem);
  void SendAppEventPreBoosterUsed(int gid, int boosterTypeIndex);
  void SendAppEventPreBoosterPurchased(int gid, const std::string& boosterType);

  // Lives and the social login: the game has no lives and no social events of its own, so
  // these build nothing and send nothing; the callers keep calling them.
  void SendAppEventGetPermissionPublish(GetPermissionActionType actionType);
  void SendAppEventGetPermissionFriendList(GetPermissionActionType /*actionType*/) {}
  // A remote notification's open; no report of it is wanted, so it sends nothing.
  void SendAppEventPushRemoteNoti(const std::string& /*pushId*/, const std::string& /*title*/,
                                  const std::string& /*message*/,
                                  const std::map<std::string, std::string>& /*data*/) {}
  void SendAppEventLoginWithFacebook() {}
  void SendAppEventLifeConsumed(int /*playerAction*/, int /*gid*/) {}
  void SendAppEventLifePurchased(int /*getLife*/, int /*userCoinBefore*/, int /*price*/, int /*lastPlayedLevel*/) {}
  void SendAppEventLifeNoMoreLives(int /*lastPlayedLevel*/) {}
  void SendAppEventLifeRequestToFriends(int /*requestCount*/, int /*requestAvailableCount*/, bool /*isAll*/,
                                        bool /*isManualSelect*/) {}
  void SendAppEventLifeSendSent(int /*sentCount*/, int /*sentAvailableCount*/, bool /*isCheckAll*/) {}
  void SendAppEventFirstTimeNoMoreLives(int gid);
  void SendAppEventLifeEarned(int getLife, ItemEarnedBy earnedBy);

  // Purchase funnels of the store, offer and pack popups.
  void SendAppEventPurchaseFunnelConversionRate(PurchaseTypeOfPopup popupType, PurchaseReachedStep step,
                                                int userCoinBefore, int listIndexByPosition, float priceDollar,
                                                int popupOpenDurationTimeSec);
  void SendAppEventPurchaseFunnelPopupShown(PurchaseTypeOfPopup popupType);
  void SendAppEventPurchaseFunnelButtonClicked(PurchaseTypeOfPopup popupType, int listIndexByPosition,
                                               float priceDollar, int popupOpenDurationTimeSec);
  void SendAppEventPurchaseFunnelCanceled(PurchaseTypeOfPopup popupType, int listIndexByPosition, float priceDollar,
                                          int popupOpenDurationTimeSec);
  void SendAppEventPurchaseFunnelConfirmed(PurchaseTypeOfPopup popupType, int userCoinBefore, int listIndexByPosition,
                                           float priceDollar, int popupOpenDurationTimeSec);

  // Ads.
  void SendAppEventShowIntetstitialAD(AdAccessedBy adAccessedBy);
  void SendAppEventAdCompleteSimple(AdAccessedBy adAccessedBy, int adCnt);
  void SendAppEventAdCompleteSimple(const std::string& adAccessedBy);
  void SendAppEventAdCompleted(int beforeLife, int beforeCoin, AdRewardType adRewardType, int rewardCount,
                               AdAccessedBy adAccessedBy);
  void SendAppEventAdWatchingFunnel(AdCompletedStepReached step, int popupOpenDurationTimeSec, int beforeLife,
                                    int beforeCoin, AdRewardType adRewardType, int rewardCount,
                                    AdAccessedBy adAccessedBy);

  // Features, test groups, cross promotion and the age gate.
  void SendAppEventBrenvoltCrossPromotionConversionRate(bool isClose, const std::string& accessBy);
  void SendAppEventHalloweenSlot(int userCoinBefore, int userCoinAfter, eHalloweenSlotAccessed access,
                                 int rewardIndex, int count, eHalloweenSpinType spintype);
  void SendAppEventDailySpinBonusCollected(bool isAutoPopup, int spinIndex, int iid, int rewardValue, bool spinByCoin);
  // The same with the balance and the previous bonus as they stood earlier: a spin saved at its
  // start reports those of that moment.
  void SendAppEventDailySpinBonusCollected(int coinBefore, const engine::DateTime& previousBonus, bool isAutoPopup,
                                           int spinIndex, int iid, int rewardValue, bool spinByCoin);
  void SendAppEventSeansonSpinEventCollected(const std::string& eventName, int gid, int retryCount, int spinIndex,
                                             const std::string& rewardType);
  void SendAppEventRandomBoxResult(int howManyBoxesOpened, int gid, bool openByCoin, int ownedCoin, int iid,
                                   int rewardValue, bool allOpen);
  void SendAppEvenABTest(const std::string& abTest);
  void SendAppEvenShopABTestClick(const std::string& abTest, int userCoinBefore, int userCoinAfter,
                                  const std::string& where);
  void SendAppEvenShopABTestEnter(const std::string& abTest, int userCoinBefore, int userCoinAfter,
                                  const std::string& where);
  void SendAppEvenShopABTestPurchase(const std::string& abTest, int userCoinBefore, int userCoinAfter);
  void SendAppEvenCouponBlock(int point, int clearLevel, int prePoint, int afterPoint, const std::string& type);
  void SendAppEvenGetBlock(int blockcnt, const std::string& type, int preBlock, int afterBlock, int curLevel);
  void SendAppEventUIAB(int swichCnt, const std::string& specific_type, const std::string& uiType);
  void SendAppEventAgeGateStart();
  void SendAppEventAgeGateResponse(int age);

  // The statistics of a finished level, as the level cache gathers them. The event is built
  // and sends nothing: the game keeps the call so its statistics are gathered at the right time.
  struct GameCompleteStats {
    int gid = 0;
    int initialCoin = 0;
    int initialMoveCount = 0;
    bool hadPaidBefore = false;
    bool paidDuringLevel = false;
    bool isLevelCleared = false;
    bool hadShopOpened = false;
    float iapAmount = 0;
    int coinMoveCount = 0;
    int adMoveCount = 0;
    int iapCount = 0;
    int coinItemCount = 0;
    int usedBoosterCount = 0;
    int remainMoveCount = 0;
    int leftGoalCount = 0;
    int starCount = 0;
  };
  void SendAppEventGameComplete(const GameCompleteStats& stats);

 protected:
  void OnStart() override;

 private:
  void SendCoinPurchased(int gid, int userCoinBefore, int getCoin, int listIndexByPosition, float priceDollar,
                         const CoinCategory* where);
  void SendShopABTest(const std::string& name, const std::string& abTest, int userCoinBefore, int userCoinAfter,
                      const std::string* where);
  void SendPurchaseFunnelStep(const std::string& name, PurchaseTypeOfPopup popupType, int userCoinBefore,
                              int listIndexByPosition, float priceDollar, int popupOpenDurationTimeSec);

  std::shared_ptr<IAnalyticsSink> sink_;
};

}  // namespace game
