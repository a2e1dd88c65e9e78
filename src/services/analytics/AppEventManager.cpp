#include "services/analytics/AppEventManager.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "engine/app/App.h"
#include "engine/time/DateTime.h"
#include "services/analytics/AppEventCommonParameters.h"
#include "services/analytics/AppEventTempBox.h"

namespace game {

namespace {

using P = AppEventCommonParam::ParamType;
using G = AppEventCommonParam::ParamTypeIncGID;

constexpr std::array<std::string_view, 38> AD_ACCESSED_BY_NAMES{
    "Life_Icon_from_Lobby",
    "No_more_life_Popup",
    "No_more_life_Automatic_Popup",
    "BounsLevelBall_from_Lobby",
    "BounsLevelBall_Automatic_Popup",
    "Levelball_from_Lobby",
    "GameStart_Automatic_Popup",
    "Coin_Store_Popup",
    "Coin_Store_Automatic_Popup",
    "Coin_ADReward_Popup",
    "AD_Booster_Icon_from_Ingame",
    "AD_Package_Popup",
    "AlienMessage",
    "OneCoin_RewardAD_Retry_popup",
    "AD_Help_Popup",
    "Level_Result_Popup",
    "LevelReward_Popup",
    "Guest_GameStartPopup_RankingUI",
    "LifeMessage",
    "StepSpinPopup",
    "StepSpinTutorialPopup",
    "Level_Clear_Click_Next_Button",
    "Game_Continue",
    "Game_Start_HV_Booster",
    "Game_Retry",
    "Game_Exit",
    "Game_Start",
    "Game_Fail",
    "Game_Clear",
    "DailySpin",
    "DailyFreeCoin",
    "PreMoveBooster",
    "First_Session_Game_Start",
    "RewardBox",
    "Spin_AdFreeReward",
    "Bonus_Coin",
    "Game_Start_Popup",
    "Etc",
};

constexpr std::array<std::string_view, 51> ITEM_EARNED_BY_NAMES{
    "Initial_Coin_for_New_Player",
    "Timed_Replenish__x__While_Gone",
    "Timed_Replenish__x__While_Playing",
    "Free_Replenish__x__First_Time_No_More_Lives",
    "Free_Lives_for_New_Player",
    "Free_Replenish",
    "Initial_Water_for_New_Player",
    "Initial_Items_When_Unlocked",
    "Initial_Star_Candy_for_New_Player",
    "Level_Clear_Reward",
    "Viral_Alien",
    "Daily_Bonus_Level_Reward",
    "Purchased_with_Real_Money",
    "Purchased_with_Coins",
    "Bonus_Level_Reward",
    "Daily_Bonus",
    "Daily_Bonus_Double_Watch_AD",
    "Event_Reward",
    "CS_Reward",
    "Fanpange_Reward",
    "Welcome_Back_Bonus",
    "Become_a_Hero_Reward",
    "Facebook_Login_Reward",
    "Daily_Spin_Bonus",
    "AD_Watching_Reward",
    "Package_Product",
    "Fast_Level_Achievement_Reward",
    "Friends_Help",
    "Hard_Level_Reward",
    "Metagame__x__Tree_Reward",
    "Rating_Reward",
    "OneCoin",
    "Step_Spin_Bonus",
    "Reward_Life_Message",
    "Guest_Bonus",
    "Random_Box",
    "League",
    "Second_Level_Clear_Reward",
    "Quest_Reward",
    "Quest_All_Clear_Reward",
    "Step_Spin_Tutorial",
    "BonusBox",
    "Free_Coin",
    "PiggyBankPack",
    "CommonEventPack",
    "HalloweenEvent",
    "HalloweenEventPack",
    "SaintPatickEvent",
    "SaintPatickEventPack",
    "Sale_Event",
    "Other_Reward",
};

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

std::int64_t Sum(const std::vector<int>& counts) { return std::accumulate(counts.begin(), counts.end(), 0LL); }

void Append(std::vector<AppEventParameter>& to, std::vector<AppEventParameter> from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// List A of the ad events, and list B: list A with the balance after WHERE.
const std::vector<P> LIST_A{P::PLAYER_UID,
                            P::DID_PLAYER_EVER_PAY,
                            P::SESSION_COUNT_PLAY,
                            P::PLAYER_DAYS_SINCE_INSTALL,
                            P::TIME_STAMP_DAY,
                            P::TIME_STAMP_TIME_IN_A_DAY,
                            P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
                            P::PLAYER_STAGE_HIGHEST_PLAYABLE,
                            P::PLAYER_HOURS_SINCE_LAST_SESSION_END,
                            P::PLAYER_DAYS_SINCE_LAST_SESSION_END,
                            P::WHERE,
                            P::PLATFORM,
                            P::PLAYER_LOGGED_IN_AS};
const std::vector<P> LIST_B{P::PLAYER_UID,
                            P::DID_PLAYER_EVER_PAY,
                            P::SESSION_COUNT_PLAY,
                            P::PLAYER_DAYS_SINCE_INSTALL,
                            P::TIME_STAMP_DAY,
                            P::TIME_STAMP_TIME_IN_A_DAY,
                            P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
                            P::PLAYER_STAGE_HIGHEST_PLAYABLE,
                            P::PLAYER_HOURS_SINCE_LAST_SESSION_END,
                            P::PLAYER_DAYS_SINCE_LAST_SESSION_END,
                            P::WHERE,
                            P::PLAYER_COIN_BALANCE_BEFORE_EVENT,
                            P::PLATFORM,
                            P::PLAYER_LOGGED_IN_AS};

}  // namespace

AppEventTempBox& AppEventManager::m_TempBox() {
  static AppEventTempBox box;
  return box;
}

void AppEventManager::OnStart() {
  startTimeAfterLogin = static_cast<std::int32_t>(engine::DateTime::UtcNow().UnixSeconds());
  engine::App* app = engine::App::Current();
  if (app == nullptr) return;
  engine::KeyValueStore& settings = app->Settings();
  AppEventTempBox& box = m_TempBox();
  box.IsFirstLevelFail = settings.GetInt("FirstLevelFail", 0) == 1;
  box.IsFirstLifeZero = settings.GetInt("FirstLifeZero", 0) == 1;
  box.countFailStreak = settings.GetInt("CountFailStreak", 0);
  box.DungeonOpenCount = settings.GetInt("OCC_DungeonOpenCount", 0);
  box.FirstGetTokenTime = settings.GetInt("OCC_FirstGetTokenTime", 0);
  box.TokenCountSwitch = settings.GetInt("OCC_TokenCountSwitch", 0) == 1;
  box.LevelCountForTokenTime = settings.GetInt("OCC_LevelCountForTokenTime", 1);
  box.DungeonLevelPlayCount = settings.GetInt("OCC_DungeonLevelPlayCount", 0);
  box.DungeonLevelFailCount = settings.GetInt("OCC_DungeonLevelFailCount", 0);
  box.MidRewardCountInDungeon = settings.GetInt("OCC_MidRewardCountInDungeon", 0);
  box.MidRewardCountInEvent = settings.GetInt("OCC_MidRewardCountInEvent", 0);
  box.MidRewardFailedCount = settings.GetInt("OCC_MidRewardFailedCount", 0);
}

bool AppEventManager::IsCheckFireBaseNull(const std::vector<AppEventParameter>& parm) const {
  if (sink_ == nullptr || !sink_->IsReady()) return false;
  return std::none_of(parm.begin(), parm.end(), [](const AppEventParameter& p) { return p.name.empty(); });
}

bool AppEventManager::LogEvent(const std::string& name, const std::vector<AppEventParameter>& parameters) {
  if (!IsCheckFireBaseNull(parameters)) return false;
  sink_->LogEvent(name, parameters);
  return true;
}

std::string AppEventManager::GetLogTypeString(std::string_view enumString) {
  return GetLogTypeString(enumString, AppEventCommonParameters::Gather().currentLevelNo);
}

std::string AppEventManager::GetLogTypeString(std::string_view enumString, int currentLevelNo) {
  if (enumString == "NULL") return "N/A";
  std::string text(enumString);
  std::replace(text.begin(), text.end(), '_', ' ');
  ReplaceAll(text, " x ", ":");
  ReplaceAll(text, " y ", "-");
  ReplaceAll(text, " z ", "+");
  if (enumString == "Auto_Popup__x__Cleared_Level_") text += std::to_string(currentLevelNo - 1);
  return text;
}

std::string AppEventManager::GetLevelPlayType(int gid) {
  return gid <= 0 ? GetLogTypeString("NULL", 0) : std::string("Normal");
}

std::string_view AppEventManager::Name(AdAccessedBy value) {
  const auto i = static_cast<std::size_t>(value);
  return i < AD_ACCESSED_BY_NAMES.size() ? AD_ACCESSED_BY_NAMES[i] : std::string_view("Etc");
}

std::string_view AppEventManager::Name(ItemEarnedBy value) {
  const auto i = static_cast<std::size_t>(value);
  return i < ITEM_EARNED_BY_NAMES.size() ? ITEM_EARNED_BY_NAMES[i] : std::string_view("Other_Reward");
}

void AppEventManager::SendAppEvenABTest(const std::string& abTest) {
  const auto facts = AppEventCommonParameters::Gather();
  auto params = AppEventCommonParameters::SetCommonFireBaseParamList({P::PLATFORM, P::PLAYER_UID}, {}, 0, facts);
  params.push_back(AppEventParameter::Text("USER_TYPE", abTest));
  LogEvent("AB_Test", params);
}

void AppEventManager::SendAppEventAdCompleteSimple(AdAccessedBy adAccessedBy, int adCnt) {
  const auto facts = AppEventCommonParameters::Gather();
  auto params = AppEventCommonParameters::SetCommonFireBaseParamList(LIST_B, {}, 0, facts);
  params.push_back(AppEventParameter::Int("AD_3MOVE_COUNT", adCnt));
  params.push_back(AppEventParameter::Text("ACCESSED_BY", GetLogTypeString(Name(adAccessedBy), facts.currentLevelNo)));
  LogEvent("REWARD_AD_WATCHING_COMPLETED_SIMPLE", params);
}

void AppEventManager::SendAppEventAdCompleteSimple(const std::string& adAccessedBy) {
  const auto facts = AppEventCommonParameters::Gather();
  auto params = AppEventCommonParameters::SetCommonFireBaseParamList(LIST_B, {}, 0, facts);
  params.push_back(AppEventParameter::Text("ACCESSED_BY", adAccessedBy));
  LogEvent("REWARD_AD_WATCHING_COMPLETED_SIMPLE", params);
}

void AppEventManager::SendAppEventCoinConsumed(int usedCoin, int gid, int userCoinBefore, int userCoinAfter,
                                               CoinCategory byWhere, const std::string& specific_type, int iid) {
  // Counted whether or not the event goes out, so later events report the session's spending.
  m_TempBox().TotalSpentCoin += usedCoin;
  const auto facts = AppEventCommonParameters::Gather();
  std::vector<AppEventParameter> params = AppEventCommonParameters::SetCommonFireBaseParamList(
      {P::PLAYER_UID, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_TOTAL_SPENT_IN_DOLLAR,
       P::PLAYER_TOTAL_PURCHASE_COUNT},
      {G::STAGE_NUMBER, G::LEVEL_NUMBER}, gid, facts);
  params.push_back(AppEventParameter::Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore));
  params.push_back(AppEventParameter::Int("PLAYER_COIN_BALANCE_AFTER_EVENT", userCoinAfter));
  params.push_back(AppEventCommonParameters::SetParamFireBase(P::PLAYER_LIFE_REMAINS, facts));
  params.push_back(AppEventCommonParameters::SetParamFireBaseIncGID(G::IS_THIS_LEVEL_EVER_CLEARED, gid, facts));
  params.push_back(AppEventParameter::Text("CATEGORY", AppEventCommonParameters::GetCoinCategroyString(byWhere)));
  params.push_back(AppEventParameter::Text("SPECIFIC_TYPE", specific_type + " (" + std::to_string(iid) + ")"));
  params.push_back(AppEventParameter::Int("HOW_MANY_COINS", usedCoin));
  Append(params, AppEventCommonParameters::SetCommonFireBaseParamList(
                     {P::WHERE, P::SESSION_TIME_IN_SECONDS, P::SESSION_COUNT_PLAY, P::SESSION_COUNT_CLEAR,
                      P::SESSION_COUNT_FAIL},
                     {}, gid, facts));
  params.push_back(AppEventParameter::Text("LEVEL_PLAY_TYPE", GetLevelPlayTypeWithoutMapDataMain(gid)));
  LogEvent("COIN_CONSUMED_M", params);
}

void AppEventManager::SendAppEventCoinEarned(int gid, int userCoinBefore, int getCoin, int userCoinAfter,
                                             ItemEarnedBy rewardEarnedBy) {
  const auto facts = AppEventCommonParameters::Gather();
  std::vector<AppEventParameter> params;
  params.push_back(AppEventCommonParameters::SetParamFireBase(P::PLAYER_UID, facts));
  params.push_back(AppEventParameter::Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore));
  params.push_back(AppEventParameter::Int("PLAYER_COIN_BALANCE_AFTER_EVENT", userCoinAfter));
  Append(params, AppEventCommonParameters::SetCommonFireBaseParamList(
                     {P::PLAYER_LIFE_REMAINS, P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT,
                      P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_DAYS_SINCE_LAST_LOGIN},
                     {G::IS_THIS_LEVEL_EVER_CLEARED}, gid, facts));
  Append(params, AppEventCommonParameters::SetCommonFireBaseParamList(
                     {P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE}, {}, gid, facts));
  params.push_back(AppEventParameter::Int("HOW_MANY_COINS", getCoin));
  params.push_back(AppEventParameter::Text("EARNED_BY", GetLogTypeString(Name(rewardEarnedBy), facts.currentLevelNo)));
  LogEvent("COIN_EARNED_M", params);
}

void AppEventManager::SendAppEventDailyPlayerStatus() {
  const auto facts = AppEventCommonParameters::Gather();
  std::vector<AppEventParameter> params = AppEventCommonParameters::SetCommonFireBaseParamList(
      {P::PLAYER_UID, P::PLAYER_LOGGED_IN_AS, P::PLATFORM}, {}, 0, facts);
  params.push_back(AppEventParameter::Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", facts.coin));
  Append(params,
         AppEventCommonParameters::SetCommonFireBaseParamList(
             {P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT, P::PLAYER_AVERAGE_PRICE_PER_PURCHASE,
              P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
              P::PLAYER_DATE_OF_INSTALL, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::DID_PLAYER_EVER_PAY,
              P::PLAYER_ITEM_REMAINS_MAGICHAMMER, P::PLAYER_ITEM_REMAINS_CANDYCRANE, P::PLAYER_ITEM_REMAINS_CANDYBOMB,
              P::PLAYER_NUMBER_OF_GAME_FRIENDS, P::PLAYER_DAYS_SINCE_LAST_SESSION_END, P::PLAYER_RESOURCE_REMAINS_WATER,
              P::PLAYER_RESOURCE_REMAINS_STARCANDY},
             {}, 0, facts));
  params.push_back(AppEventParameter::Text("UI_TYPE", facts.adtestType));
  LogEvent("DAILY_PLAYER_STATUS_M_2", params);
}

void AppEventManager::SendAppEventInGameItemUsed(int gid, int price, int prevNumOfItem, int itemType,
                                                 int givenMoveCount, int remainMoveCount,
                                                 const std::vector<int>& countOfEachTargetRemainCount) {
  AppEventTempBox& box = m_TempBox();
  ++box.TotalSpendInGameItemsCount;
  const auto facts = AppEventCommonParameters::Gather();
  std::vector<AppEventParameter> params;
  params.push_back(AppEventParameter::Text("ITEM_TYPE", AppEventCommonParameters::GetBoosterName(itemType)));
  params.push_back(AppEventParameter::Int("ITEM_PRICE_IN_COIN", price));
  params.push_back(AppEventParameter::Int("NUMBER_OF_THIS_ITEM_IN_STOCK", prevNumOfItem));
  params.push_back(AppEventParameter::Int("NUMBER_OF_ITEMS_ALREADY_USED", box.NumOfItemsAlreadyUsedInLevel));
  ++box.NumOfItemsAlreadyUsedInLevel;
  params.push_back(
      AppEventParameter::Text("ITEM_TYPE_USED_RIGHT_BEFORE",
                              std::string(AppEventCommonParameters::GetBoosterTypeName(box.itemTypeUsedRightBefore))));
  params.push_back(AppEventParameter::Int("LEVEL_OBJECTIVE_LEFT", Sum(countOfEachTargetRemainCount)));
  params.push_back(AppEventParameter::Int("NUMBER_OF_MOVES_GIVEN", givenMoveCount));
  params.push_back(AppEventParameter::Int("NUMBER_OF_MOVES_LEFT", remainMoveCount));
  Append(params,
         AppEventCommonParameters::SetCommonFireBaseParamList({}, {G::LEVEL_NUMBER, G::STAGE_NUMBER}, gid, facts));
  params.push_back(AppEventCommonParameters::SetParamFireBase(P::DYNAMIC_BALANCING, facts));
  Append(params, AppEventCommonParameters::SetCommonFireBaseParamList({}, {G::LEVEL_PLAY_TYPE, G::LEVEL_GAME_MODE}, gid,
                                                                      facts));
  Append(params,
         AppEventCommonParameters::SetCommonFireBaseParamList(
             {P::PLAYER_LIFE_REMAINS, P::BUFFS_APPLIED, P::PLAYER_UID, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY},
             {}, gid, facts));
  LogEvent("ITEM_INGAME_USED_M", params);
  box.itemTypeUsedRightBefore = itemType;
}

void AppEventManager::SendAppEventFreeInGameItemUsed(int gid, int prevNumOfItem, int itemType, int givenMoveCount,
                                                     int remainMoveCount,
                                                     const std::vector<int>& countOfEachTargetRemainCount) {
  const auto facts = AppEventCommonParameters::Gather();
  std::vector<AppEventParameter> params;
  params.push_back(AppEventParameter::Text("ITEM_TYPE", AppEventCommonParameters::GetBoosterName(itemType)));
  params.push_back(AppEventParameter::Int("NUMBER_OF_THIS_ITEM_IN_STOCK", prevNumOfItem));
  params.push_back(AppEventParameter::Int("LEVEL_OBJECTIVE_LEFT", Sum(countOfEachTargetRemainCount)));
  params.push_back(AppEventParameter::Int("NUMBER_OF_MOVES_GIVEN", givenMoveCount));
  params.push_back(AppEventParameter::Int("NUMBER_OF_MOVES_LEFT", remainMoveCount));
  Append(params, AppEventCommonParameters::SetCommonFireBaseParamList(
                     {}, {G::LEVEL_NUMBER, G::STAGE_NUMBER, G::LEVEL_PLAY_TYPE, G::LEVEL_GAME_MODE}, gid, facts));
  params.push_back(AppEventCommonParameters::SetParamFireBase(P::PLAYER_LIFE_REMAINS, facts));
  LogEvent("FREE_INGAME_ITEM_USED_M", params);
}

void AppEventManager::SendAppEventInGameItemEarned(int itemType, ItemEarnedBy earnedBy, int NumOfEarnedItem,
                                                   int /*price*/, int prevNumOfItem) {
  const auto facts = AppEventCommonParameters::Gather();
  std::vector<AppEventParameter> params;
  params.push_back(AppEventParameter::Text("ITEM_TYPE", AppEventCommonParameters::GetBoosterName(itemType)));
  params.push_back(AppEventParameter::Int("HOW_MANY_ITEMS", NumOfEarnedItem));
  params.push_back(AppEventParameter::Text("EARNED_BY", GetLogTypeString(Name(earnedBy), facts.currentLevelNo)));
  params.push_back(AppEventParameter::Int("NUMBER_OF_THIS_ITEM_IN_STOCK", prevNumOfItem));
  Append(params, AppEventCommonParameters::SetCommonFireBaseParamList(
                     {P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE,
                      P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY},
                     {}, 0, facts));
  LogEvent("INGAME_ITEM_EARNED_M", params);
}

void AppEventManager::SendAppEventPreBoosterPurchased(int gid, const std::string& boosterType) {
  const auto facts = AppEventCommonParameters::Gather();
  std::vector<AppEventParameter> params = AppEventCommonParameters::SetCommonFireBaseParamList(
      {P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL, P::DID_PLAYER_EVER_PAY, P::PLAYER_TOTAL_SPENT_IN_DOLLAR},
      {}, gid, facts);
  params.push_back(AppEventParameter::Text("BOOSTER_TYPE", boosterType));
  params.push_back(AppEventCommonParameters::SetParamFireBaseIncGID(G::LEVEL_NUMBER, gid, facts));
  LogEvent("PREBOOSTER_PURCHASED", params);
}

void AppEventManager::SendAppEventShowIntetstitialAD(AdAccessedBy adAccessedBy) {
  const auto facts = AppEventCommonParameters::Gather();
  auto params = AppEventCommonParameters::SetCommonFireBaseParamList(LIST_A, {}, 0, facts);
  params.push_back(AppEventParameter::Text("ACCESSED_BY", GetLogTypeString(Name(adAccessedBy), facts.currentLevelNo)));
  LogEvent("INTERSTITIAL_AD_WATCHING_M", params);
}

void AppEventManager::SendAppEventLevelStart(int gid, int prevPlayCount, int prevClearCount, int prevFailCount,
                                             int prevStar, int prevHighScore, bool partyTimeOn) {
  const auto facts = AppEventCommonParameters::Gather();
  std::vector<AppEventParameter> params{AppEventParameter::Int("PREVIOUSLY_PLAYED_COUNT", prevPlayCount),
                                        AppEventParameter::Int("PREVIOUSLY_CLEARED_COUNT", prevClearCount),
                                        AppEventParameter::Int("PREVIOUSLY_FAIL_COUNT", prevFailCount),
                                        AppEventParameter::Int("PREVIOUS_RECORD_NUMBER_OF_STARS", prevStar),
                                        AppEventParameter::Int("PREVIOUS_RECORD_HIGH_SCORE", prevHighScore)};
  params.push_back(AppEventCommonParameters::SetParamFireBase(P::PLAYER_COIN_BALANCE_BEFORE_EVENT, facts));
  params.push_back(AppEventParameter::Int("IS_WINNING_STREAK_EVENT_ON", partyTimeOn ? 1 : 0));
  for (G g : {G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_GAME_MODE, G::LEVEL_PLAY_TYPE}) {
    params.push_back(AppEventCommonParameters::SetParamFireBaseIncGID(g, gid, facts));
  }
  for (P p : {P::PLATFORM, P::PLAYER_LIFE_REMAINS, P::PLAYER_UID, P::PLAYER_DAYS_SINCE_INSTALL, P::BUFFS_APPLIED,
              P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY}) {
    params.push_back(AppEventCommonParameters::SetParamFireBase(p, facts));
  }
  LogEvent("LEVEL_STARTED_M", params);
}

void AppEventManager::SendAppEventGameComplete(const GameCompleteStats& /*stats*/) {}

}  // namespace game
