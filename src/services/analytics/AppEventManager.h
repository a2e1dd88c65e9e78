#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/util/MonoSingleton.h"
#include "services/analytics/AnalyticsSink.h"

namespace game {

class AppEventTempBox;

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
  enum class GetPermissionAccessedBy : std::int32_t { ETC = 9 };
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

  // The service events go to; none drops every event.
  void SetSink(std::shared_ptr<IAnalyticsSink> sink) { sink_ = std::move(sink); }
  IAnalyticsSink* Sink() const { return sink_.get(); }

  // False when the sink is absent or not ready, or a parameter is missing (nameless).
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

  // Events. `gid` −1 or 0 means no level.
  void SendAppEvenABTest(const std::string& abTest);
  void SendAppEventAdCompleteSimple(AdAccessedBy adAccessedBy, int adCnt);
  void SendAppEventAdCompleteSimple(const std::string& adAccessedBy);
  void SendAppEventCoinConsumed(int usedCoin, int gid, int userCoinBefore, int userCoinAfter, CoinCategory byWhere,
                                const std::string& specific_type, int iid);
  void SendAppEventCoinEarned(int gid, int userCoinBefore, int getCoin, int userCoinAfter, ItemEarnedBy rewardEarnedBy);
  void SendAppEventDailyPlayerStatus();
  // itemType is a booster kind (Booster::BoosterType value).
  void SendAppEventInGameItemUsed(int gid, int price, int prevNumOfItem, int itemType, int givenMoveCount,
                                  int remainMoveCount, const std::vector<int>& countOfEachTargetRemainCount);
  void SendAppEventFreeInGameItemUsed(int gid, int prevNumOfItem, int itemType, int givenMoveCount, int remainMoveCount,
                                      const std::vector<int>& countOfEachTargetRemainCount);
  void SendAppEventInGameItemEarned(int itemType, ItemEarnedBy earnedBy, int NumOfEarnedItem, int price,
                                    int prevNumOfItem);
  void SendAppEventPreBoosterPurchased(int gid, const std::string& boosterType);
  void SendAppEventShowIntetstitialAD(AdAccessedBy adAccessedBy);
  void SendAppEventLevelStart(int gid, int prevPlayCount, int prevClearCount, int prevFailCount, int prevStar,
                              int prevHighScore, bool partyTimeOn);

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
  std::shared_ptr<IAnalyticsSink> sink_;
};

}  // namespace game
