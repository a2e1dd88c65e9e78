/*
 * Turns moments of play such as session start, level results, purchases and booster use into named
 * analytics events. A sender builds an AppEventParams list from its arguments, a snapshot of the
 * player's state and the shared AppEventTempBox, then hands it to LogEvent, which drops it in the
 * map tool or when the sink or Firebase is not ready. OnStart loads stored counters and flags into
 * the box, so it has to run before the senders that read them. Enumerators become text through
 * fixed name tables and GetLogTypeString. Some senders also change the box, and that change stays
 * even when the event is dropped.
 */
#include "services/analytics/AppEventManager.h"

#include <algorithm>
#include <array>
#include <numeric>

#include <cmath>

#include "editor/MapToolManager.h"
#include "data/player/PlayerStores.h"
#include "engine/time/DateTime.h"
#include "play/GameMain.h"
#include "services/analytics/AppEventCommonParameters.h"
#include "services/analytics/AppEventParams.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/FirebaseHandler.h"
#include "ui/framework/PopupManager.h"

namespace game {

namespace {

using P = AppEventCommonParam::ParamType;
using G = AppEventCommonParam::ParamTypeIncGID;

// Compared with plain int booster kinds, so it has to stay equal to the matching booster
// enumerator; the compiler does not check that.
constexpr std::int32_t BOOSTER_MOVE1 = 10;
// Cast to PopupType before it is compared with the open popup, so a renumbering of that
// enumeration has to be repeated here.
constexpr std::int32_t POPUP_GAME_OVER = 7;

// Indexed by the numeric value of AdAccessedBy, so the order is the mapping: a name inserted in
// the middle shifts the meaning of the ones after it. The array size is written out, and too few
// names would leave empty texts at the end without a compile error.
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

// Indexed by the numeric value of ItemEarnedBy. The senders pass these names through
// GetLogTypeString, which turns the "__x__" marks into a colon: "Timed_Replenish__x__While_Gone"
// goes out as "Timed Replenish : While Gone".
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

// Indexed by the numeric value of CoinPurchasedProductType. ProductTypeText picks the entry from
// the box's coinProductType and formats it, so "Push__x__1_Regular_Coin_Pack" is sent as "Push : 1
// Regular Coin Pack".
constexpr std::array<std::string_view, 43> COIN_PRODUCT_TYPE_NAMES{
    "Regular_Coin_Pack",
    "Starter_Pack_1",
    "Cohort_Sale_Pack",
    "Cohort_Bonus_Item_Pack",
    "Unlimited_Life_Pack",
    "Buyback_Pack",
    "Ingame_Item_Pack",
    "Push__x__1_More_Expensive_Proposal",
    "Push__x__1_More_Ingame_Item_Pack",
    "Push__x__1_Regular_Coin_Pack",
    "Double_Coin_Pack",
    "Step_Double_Coin_Pack",
    "Super_Sale_Coin_Pack",
    "BoosterPackBomb",
    "BoosterPackHammer",
    "BoosterPackHBomb",
    "BoosterPackVBomb",
    "BoosterPackBomb2",
    "BoosterPackCoin9",
    "BoosterSeasonalEventPack1",
    "BoosterSeasonalEventPack2",
    "PeriodEventSeasonalEventPack",
    "Candy_Bundle",
    "Vorte_Bundle",
    "Sweet_Bundle",
    "VIP_Bundle",
    "VVIP_Bundle",
    "NoAdsPack",
    "StepSalePack_1",
    "StepSalePack_2",
    "StepSalePack_3",
    "StepSalePack_4",
    "StepSalePack_5",
    "PiggyBankPack",
    "Special_Offer1",
    "Special_Offer2",
    "Special_Offer3",
    "HalloweenEventPack_1",
    "HalloweenEventPack_2",
    "SaintEventPack_1",
    "SaintEventPack_2",
    "Sale_Event",
    "Etc",
};

// Replaces in place, from left to right. The pattern must not be empty, because an empty one is
// found at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    // Steps over the inserted text, so a replacement that contains the pattern is not replaced
    // again.
    pos += to.size();
  }
}

// Looks up an enumerator's text by position. A value below zero or past the table gives the
// fallback, so a number cast from elsewhere cannot read outside the array.
template <std::size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, std::int32_t value, std::string_view fallback) {
  // The sign is tested before the cast, since a negative value cast to size_t would become a huge
  // index.
  return value >= 0 && static_cast<std::size_t>(value) < N ? names[static_cast<std::size_t>(value)] : fallback;
}

// The used-item slots of the level-clear events: the first five boosters of the level by name.
void AppendUsedItemSlots(AppEventParams& params) {
  // Holds booster kinds as plain ints; the slots take them from the front of the list.
  const std::vector<int>& used = AppEventManager::m_TempBox().listUsedBoosterOrder;
  // Five slots are written whatever the list holds, so the event has the same parameters each
  // time. With two boosters used, slots 1 and 2 carry names and 3 to 5 carry "NONE"; a sixth
  // booster shows only in NUMBER_OF_ITEMS_USED.
  for (std::size_t k = 0; k < 5; ++k) {
    // The slot names count from 1 while the list counts from 0.
    params.Text("ITEM_TYPE_USED_" + std::to_string(k + 1),
                k < used.size() ? AppEventCommonParameters::GetBoosterName(used[k]) : std::string("NONE"));
  }
}

// Three states in one int: 0 gives "N/A", 1 gives "YES" and any other value gives "NO".
std::string AreaTutorialText(int didAreaTutorialPlay) {
  if (didAreaTutorialPlay == 0) return "N/A";
  return didAreaTutorialPlay == 1 ? "YES" : "NO";
}

// Measures from the box's dateTimeGameStart, which has to be set when a level begins, or the time
// of an earlier start is used. A clock set back during the level gives a negative span, which
// PlayTimeInSeconds turns into 0.
int PlayTimeSinceLevelStart() {
  return AppEventManager::PlayTimeInSeconds(
      engine::DateTime::Now().SecondsSince(AppEventManager::m_TempBox().dateTimeGameStart));
}

// The purchase events' shared parameters, in their order within each event.
std::string ProductTypeText(const AppEventCommonParameters::Facts& facts) {
  // Reads the product type from the box and not from an argument, so coinProductType has to be set
  // before a purchase event is built. The level number matters only for the one name that
  // GetLogTypeString extends with it.
  return AppEventManager::GetLogTypeString(AppEventManager::Name(AppEventManager::m_TempBox().coinProductType),
                                           facts.currentLevelNo);
}

// Writes the value 1, which OnStart compares with when it reads the flag back. The key has to be
// spelled the same in both places, or the flag is lost at the next start.
void StoreFirstTimeFlag(std::string_view key) { PlayerStores::Current().Plain().SetInt(key, 1); }

}  // namespace

// The one box shared by the senders and the code that fills it, created on the first call and kept
// until the program ends. The reference stays valid, and a change made through it is seen by later
// events.
AppEventTempBox& AppEventManager::m_TempBox() {
  static AppEventTempBox box;
  return box;
}

// Starts the analytics session: stamps its start time and copies the stored progress into the box.
// Values changed in the box since the last write to the settings are overwritten, so a second call
// during play would bring the stored ones back.
void AppEventManager::OnStart() {
  // Taken from the UTC clock, so a change of time zone does not move the session start. It is kept
  // as 32-bit Unix seconds, the same width as the field of that name in Facts.
  startTimeAfterLogin = static_cast<std::int32_t>(engine::DateTime::UtcNow().UnixSeconds());
  // The same plain store that StoreFirstTimeFlag writes to, which is how a first-time flag
  // outlives the session.
  engine::KeyValueStore& settings = PlayerStores::Current().Plain();
  AppEventTempBox& box = m_TempBox();
  // Flags are stored as ints, and only the value 1 counts as set; an absent key reads as 0 and so
  // as false.
  box.IsFirstLevelFail = settings.GetInt("FirstLevelFail", 0) == 1;
  box.IsFirstLifeZero = settings.GetInt("FirstLifeZero", 0) == 1;
  box.countFailStreak = settings.GetInt("CountFailStreak", 0);
  box.DungeonOpenCount = settings.GetInt("OCC_DungeonOpenCount", 0);
  box.FirstGetTokenTime = settings.GetInt("OCC_FirstGetTokenTime", 0);
  box.TokenCountSwitch = settings.GetInt("OCC_TokenCountSwitch", 0) == 1;
  // The one counter that begins at 1 when nothing is stored; the others begin at 0.
  box.LevelCountForTokenTime = settings.GetInt("OCC_LevelCountForTokenTime", 1);
  box.DungeonLevelPlayCount = settings.GetInt("OCC_DungeonLevelPlayCount", 0);
  box.DungeonLevelFailCount = settings.GetInt("OCC_DungeonLevelFailCount", 0);
  box.MidRewardCountInDungeon = settings.GetInt("OCC_MidRewardCountInDungeon", 0);
  box.MidRewardCountInEvent = settings.GetInt("OCC_MidRewardCountInEvent", 0);
  box.MidRewardFailedCount = settings.GetInt("OCC_MidRewardFailedCount", 0);
}

// Despite the name, true means that the event can be sent: a sink is set, the handler is
// initialized and the parameters have names.
bool AppEventManager::IsCheckFireBaseNull(const std::vector<AppEventParameter>& parm) const {
  // The sink first: asking the handler makes it, and a handler made before the sink never starts.
  if (sink_ == nullptr || !FirebaseHandler::Instance().IsInitialized()) return false;
  // One parameter without a name holds back the whole event, not just that parameter. An empty
  // list passes.
  return std::none_of(parm.begin(), parm.end(), [](const AppEventParameter& p) { return p.name.empty(); });
}

// The single way out to the sink for the senders here. It returns true when the event was handed
// over; the senders ignore the result, so a dropped event is neither kept nor tried again.
bool AppEventManager::LogEvent(const std::string& name, const std::vector<AppEventParameter>& parameters) {
  // Designers' editing sessions are no players' events.
  if (MapToolManager::IsMapTool) return false;
  if (!IsCheckFireBaseNull(parameters)) return false;
  sink_->LogEvent(name, parameters);
  return true;
}

// Gathers a full set of facts just to learn the current level. A sender that already has its facts
// should use the overload with the level, which avoids gathering them twice.
std::string AppEventManager::GetLogTypeString(std::string_view enumString) {
  return GetLogTypeString(enumString, AppEventCommonParameters::Gather().currentLevelNo);
}

// Turns an enumerator name into the text that is sent. Single underscores become spaces and the
// marks x, y and z between spaces become ":", "-" and "+", so
// "Free__z_5_Moves_for_First_Time_Failure" gives "Free +5 Moves for First Time Failure".
std::string AppEventManager::GetLogTypeString(std::string_view enumString, int currentLevelNo) {
  // Tested first, so "NULL" gives "N/A" whatever level is passed.
  if (enumString == "NULL") return "N/A";
  std::string text(enumString);
  // Has to come before the three replacements, because their patterns contain spaces that exist
  // only after this step.
  std::replace(text.begin(), text.end(), '_', ' ');
  // Only one space on each side belongs to the pattern. A double underscore on both sides of the
  // mark therefore leaves a space before and after the colon.
  ReplaceAll(text, " x ", ":");
  ReplaceAll(text, " y ", "-");
  ReplaceAll(text, " z ", "+");
  // Compares the untouched name, since the text has already been rewritten. The level just cleared
  // is one below the current one: at level 12 the result is "Auto Popup : Cleared Level 11".
  if (enumString == "Auto_Popup__x__Cleared_Level_") text += std::to_string(currentLevelNo - 1);
  return text;
}

// A gid of zero or less means no level and gives "N/A"; every other level is "Normal". The 0
// passed as the level number has no effect, because "NULL" returns before it is used.
std::string AppEventManager::GetLevelPlayType(int gid) {
  return gid <= 0 ? GetLogTypeString("NULL", 0) : std::string("Normal");
}

// An unknown value reads as "Etc", the same text as the last entry of the table, so the two cannot
// be told apart in an event.
std::string_view AppEventManager::Name(AdAccessedBy value) {
  return NameIn(AD_ACCESSED_BY_NAMES, static_cast<std::int32_t>(value), "Etc");
}

// Falls back to "Other_Reward", the table's own last entry. The text still has its underscores;
// callers format it with GetLogTypeString.
std::string_view AppEventManager::Name(ItemEarnedBy value) {
  return NameIn(ITEM_EARNED_BY_NAMES, static_cast<std::int32_t>(value), "Other_Reward");
}

// Falls back to "Etc" for a product type the table does not know, so a purchase event still
// carries a product text.
std::string_view AppEventManager::Name(CoinPurchasedProductType value) {
  return NameIn(COIN_PRODUCT_TYPE_NAMES, static_cast<std::int32_t>(value), "Etc");
}

// The table follows the numeric order 0 to 2. The fallback here is the middle entry, so an unknown
// value counts as a relaunch and not as a first launch.
std::string_view AppEventManager::Name(SessionStartedAs value) {
  static constexpr std::array<std::string_view, 3> names{"Resumed", "Relaunched", "First_Launch"};
  return NameIn(names, static_cast<std::int32_t>(value), "Relaunched");
}

// The table follows the numeric order 0 to 2, and an unknown value counts as a plain impression.
std::string_view AppEventManager::Name(GetPermissionActionType value) {
  static constexpr std::array<std::string_view, 3> names{"Impression", "Response_Confirm", "Response_Later"};
  return NameIn(names, static_cast<std::int32_t>(value), "Impression");
}

// Rounds to the nearest whole second and never returns less than 0. For 37.6 seconds the rounding
// gives 38, the division 3.8, and the last step brings back 38; a span of -5 gives 0.
int AppEventManager::PlayTimeInSeconds(double secondsSinceStart) {
  const double tens = std::round(secondsSinceStart / 10.0 * 10.0) / 10.0;
  return std::max(0, static_cast<int>(tens * 10.0));
}

// Session and install source.

void AppEventManager::SendAppEventPlayerSessionStart(int durationHour, SessionStartedAs sessionStartedAs) {
  // The hours since the last session and the kind of start come from the caller, while the ad
  // count, the install age and the A/B group come from the facts.
  AppEventParams params;
  // One set of facts serves the level number, the ad count and the loyalty value below, so they
  // describe the same moment.
  const auto& facts = params.Facts();
  params.Common({P::PLATFORM, P::OS_VERSION, P::DEVICE_MODEL, P::SCREEN_RESOLUTION, P::PLAYER_UID,
                 P::PLAYER_LOGGED_IN_AS, P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT,
                 P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_DAYS_SINCE_LAST_LOGIN,
                 P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::IS_FIRST_SESSION,
                 P::DID_PLAYER_EVER_PAY, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  // The push permission is sent as a fixed "N/A". UI_TYPE carries the A/B group and is an empty
  // text until the lobby has assigned one.
  params.Text("IS_PUSH_ALLOWED", "N/A")
      .Int("PLAYER_HOURS_SINCE_LAST_SESSION_END", durationHour)
      .Text("SESSION_STARTED_AS", GetLogTypeString(Name(sessionStartedAs), facts.currentLevelNo))
      .Int("PLAYER_TOTAL_ADS_COUNT", facts.adsCount)
      .Int("ADS_LOYALTY",
           AppEventCommonParameters::AdsLoyalty(AppEventCommonParameters::GetDurationAfterAccountCreated(facts),
                                                facts.adsCount))
      .Text("UI_TYPE", facts.adtestType);
  LogEvent("PLAYER_SESSION_START_M", params.List());
}

void AppEventManager::SendAppEventPlayerADSource() {
  // Built from common parameters alone, so it needs neither a level nor the temp box.
  AppEventParams params;
  params.Common({P::IS_ORGANIC_PRESUMABLY, P::AD_NETWORK, P::AD_CAMPAIGN_NAME, P::PLATFORM, P::PLAYER_UID,
                 P::PLAYER_LOGGED_IN_AS, P::PLAYER_DATE_OF_INSTALL, P::DID_PLAYER_EVER_PAY});
  LogEvent("SEGMENT_UA_SOURCE_M", params.List());
}

void AppEventManager::SendAppEventDailyPlayerStatus() {
  // The balance and the A/B group are added by hand from the facts; the rest are common
  // parameters. No level is given, since the event describes the player and not a game.
  AppEventParams params;
  params.Common({P::PLAYER_UID, P::PLAYER_LOGGED_IN_AS, P::PLATFORM})
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", params.Facts().coin)
      .Common({P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT, P::PLAYER_AVERAGE_PRICE_PER_PURCHASE,
               P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
               P::PLAYER_DATE_OF_INSTALL, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::DID_PLAYER_EVER_PAY,
               P::PLAYER_ITEM_REMAINS_MAGICHAMMER, P::PLAYER_ITEM_REMAINS_CANDYCRANE, P::PLAYER_ITEM_REMAINS_CANDYBOMB,
               P::PLAYER_NUMBER_OF_GAME_FRIENDS, P::PLAYER_DAYS_SINCE_LAST_SESSION_END,
               P::PLAYER_RESOURCE_REMAINS_WATER, P::PLAYER_RESOURCE_REMAINS_STARCANDY})
      .Text("UI_TYPE", params.Facts().adtestType);
  LogEvent("DAILY_PLAYER_STATUS_M_2", params.List());
}

// Levels.

void AppEventManager::SendAppEventLevelStart(int gid, int prevPlayCount, int prevClearCount, int prevFailCount,
                                             int prevStar, int prevHighScore, bool partyTimeOn) {
  // The earlier results come in as arguments here, while the clear and fail events read them from
  // the temp box.
  AppEventParams params(gid);
  params.Int("PREVIOUSLY_PLAYED_COUNT", prevPlayCount)
      .Int("PREVIOUSLY_CLEARED_COUNT", prevClearCount)
      .Int("PREVIOUSLY_FAIL_COUNT", prevFailCount)
      .Int("PREVIOUS_RECORD_NUMBER_OF_STARS", prevStar)
      .Int("PREVIOUS_RECORD_HIGH_SCORE", prevHighScore)
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", params.Facts().coin)
      .Int("IS_WINNING_STREAK_EVENT_ON", partyTimeOn ? 1 : 0)
      .Level({G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_GAME_MODE, G::LEVEL_PLAY_TYPE})
      .Common({P::PLATFORM, P::PLAYER_LIFE_REMAINS, P::PLAYER_UID, P::PLAYER_DAYS_SINCE_INSTALL, P::BUFFS_APPLIED,
               P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  LogEvent("LEVEL_STARTED_M", params.List());
}

// Reports a won level. The earlier play count, fail count and stars come from the box and have to
// hold the record from before this win, or the event would count the win itself as history.
void AppEventManager::SendAppEventLevelClear(int gid, int getStarCount, int getScore, int remainMoveCount) {
  const AppEventTempBox& box = m_TempBox();
  AppEventParams params(gid);
  AppendUsedItemSlots(params);
  params.Int("GAME_RESULT_NUMBER_OF_STARS", getStarCount)
      .Int("GAME_RESULT_SCORE", getScore)
      .Int("PREVIOUSLY_PLAYED_COUNT", box.prevGamePlayCount)
      .Int("PREVIOUSLY_FAIL_COUNT", box.prevGameFailCount)
      .Int("PREVIOUS_RECORD_NUMBER_OF_STARS", box.prevGameStar)
      .Int("PLAYTIME_IN_SECONDS", PlayTimeSinceLevelStart())
      .Int("NUMBER_OF_MOVES_LEFT", remainMoveCount)
      .Int("NUMBER_OF_ITEMS_USED", static_cast<std::int64_t>(box.listUsedBoosterOrder.size()))
      .Text("AREA_TUTORIAL", AreaTutorialText(box.didAreaTutorialPlay))
      .Level({G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_GAME_MODE, G::IS_FIRST_CLEAR, G::LEVEL_PLAY_TYPE})
      .Common({P::BUFFS_APPLIED, P::PLAYER_LIFE_REMAINS, P::PLAYER_UID, P::TIME_STAMP_DAY,
               P::TIME_STAMP_TIME_IN_A_DAY});
  LogEvent("LEVEL_CLEARED_M", params.List());
}

// Reports a win with its score set against the old record. It shares the item slots and earlier
// counts with SendAppEventLevelClear but leaves out the play time and the area tutorial.
void AppEventManager::SendAppEventLevelClearScore(int gid, int getStarCount, int getScore, int remainMoveCount) {
  const AppEventTempBox& box = m_TempBox();
  std::string isHighScore = "NO";
  // An earlier best of 0 means there is nothing to compare with, so the answer is "N/A" and not
  // "YES".
  if (box.prevGameBestScore == 0) {
    // The comparison is strict: with an earlier best of 5000, a score of 5001 gives "YES" and an
    // equal 5000 stays "NO".
    isHighScore = "N/A";
  } else if (box.prevGameBestScore < getScore) {
    isHighScore = "YES";
  }
  AppEventParams params(gid);
  AppendUsedItemSlots(params);
  params.Int("GAME_RESULT_NUMBER_OF_STARS", getStarCount)
      .Int("GAME_RESULT_SCORE", getScore)
      .Int("PREVIOUSLY_PLAYED_COUNT", box.prevGamePlayCount)
      .Int("PREVIOUSLY_FAIL_COUNT", box.prevGameFailCount)
      .Int("PREVIOUS_RECORD_NUMBER_OF_STARS", box.prevGameStar)
      .Text("IS_HIGH_SCORE", isHighScore)
      .Int("NUMBER_OF_MOVES_LEFT", remainMoveCount)
      .Int("NUMBER_OF_ITEMS_USED", static_cast<std::int64_t>(box.listUsedBoosterOrder.size()))
      .Level({G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_PLAY_TYPE, G::LEVEL_GAME_MODE, G::IS_FIRST_CLEAR})
      .Common({P::BUFFS_APPLIED, P::PLAYER_LIFE_REMAINS, P::PLAYER_UID, P::TIME_STAMP_DAY,
               P::TIME_STAMP_TIME_IN_A_DAY});
  LogEvent("LEVEL_CLEAR_SCORE_M", params.List());
}

// Reports how the player left the level-cleared popup. The action is read from the box, so it has
// to be stored there before this call.
void AppEventManager::SendAppEventPopupLevelCleared() {
  const AppEventTempBox& box = m_TempBox();
  std::string action;
  switch (box.stageClearedPopupClosedAction) {
    case StageClearPopupClosedAction::None:
      // With no recorded action nothing is sent at all, not even an event with an empty action.
      return;
    case StageClearPopupClosedAction::Next:
      action = "Next";
      break;
    case StageClearPopupClosedAction::Invite:
      action = "Invite";
      break;
    case StageClearPopupClosedAction::Close:
      action = "X";
      break;
  }
  AppEventParams params;
  params.Text("PLAYER_ACTION", action).Int("PREVIOUSLY_PLAYED_COUNT", box.prevGamePlayCount);
  LogEvent("POPUP_LEVEL_CLEARED", params.List());
}

// Reports a lost level. The objective left is the sum over all targets, so remaining counts of 3,
// 0 and 4 are sent as 7, without a split by target.
void AppEventManager::SendAppEventLevelFail(int gid, int /*getStarCount*/, int getScore, int remainMoveCount,
                                            const std::vector<int>& countOfEachTargetRemainCount) {
  const AppEventTempBox& box = m_TempBox();
  // The default covers every value other than -1 and 0: -1 is a plain quit, 0 no quit, and the
  // rest a quit followed by a retry.
  std::string didQuit = "YES-retry";
  if (box.didPlayerQuit == -1) {
    didQuit = "YES";
  } else if (box.didPlayerQuit == 0) {
    didQuit = "NO";
  }
  AppEventParams params(gid);
  params.Int("LEVEL_OBJECTIVE_LEFT", AppEventParams::Sum(countOfEachTargetRemainCount))
      .Int("NUMBER_OF_ITEMS_USED", static_cast<std::int64_t>(box.listUsedBoosterOrder.size()))
      .Int("GAME_RESULT_SCORE", getScore)
      .Int("PLAYTIME_IN_SECONDS", PlayTimeSinceLevelStart())
      .Int("NUMBER_OF_MOVES_LEFT", remainMoveCount)
      .Text("DID_PLAYER_QUIT", didQuit)
      .Text("AREA_TUTORIAL", AreaTutorialText(box.didAreaTutorialPlay))
      .Level({G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_GAME_MODE, G::LEVEL_PLAY_TYPE})
      .Common({P::BUFFS_APPLIED, P::PLAYER_LIFE_REMAINS, P::PLAYER_UID, P::TIME_STAMP_DAY,
               P::TIME_STAMP_TIME_IN_A_DAY});
  LogEvent("LEVEL_FAILED_M", params.List());
}

void AppEventManager::SendAppEventLevelResetWithoutUsingMove(int gid) {
  // Carries no score, play time or moves left, only the player's state, the level and the coin
  // balance.
  AppEventParams params(gid);
  params
      .Common({P::PLATFORM, P::PLAYER_LIFE_REMAINS, P::DID_PLAYER_EVER_PAY, P::PLAYER_DAYS_SINCE_INSTALL,
               P::PLAYER_DAYS_SINCE_LAST_SESSION_END, P::PLAYER_LOGGED_IN_AS})
      .Level({G::LEVEL_NUMBER, G::STAGE_NUMBER, G::LEVEL_GAME_MODE})
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", params.Facts().coin);
  LogEvent("LEVEL_RESET_WITHOUT_USING_MOVE_M", params.List());
}

void AppEventManager::SendAppEventFirstTimeLevelFailed(int gid) {
  // Remembered whether or not the event goes out, so the first failure is reported at most once.
  StoreFirstTimeFlag("FirstLevelFail");
  // Keeps the running session in step with the stored flag, which OnStart reads only at the start.
  // The flag is not tested in this method, so the caller has to check it before calling.
  m_TempBox().IsFirstLevelFail = true;
  AppEventParams params(gid);
  params
      .Common({P::PLAYER_LOGGED_IN_AS, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_DAYS_SINCE_LAST_LOGIN,
               P::PLAYER_LEVEL_HIGHEST_PLAYABLE})
      .Level({G::LEVEL_NUMBER, G::STAGE_NUMBER})
      .Common({P::DID_PLAYER_EVER_PAY, P::IS_FIRST_SESSION, P::SESSION_TIME_IN_SECONDS, P::SESSION_COUNT_PLAY});
  LogEvent("FIRST_TIME_LEVEL_FAILED_M", params.List());
}

void AppEventManager::SendAppEventCreateSpecialBlock(int /*gid*/, bool /*isClearStage*/) {}

// Coins and purchases.

void AppEventManager::SendAppEventMovePackPurchased(int type, int gid, int movePackPriceCoin, int continueCount,
                                                    int userCoinBefore, int userCoinAfter,
                                                    const std::vector<int>& countOfEachTargetRemainCount) {
  // The popup on screen and the box's isPurchaseInGameOver are read at the time of the call, so
  // the event has to be sent before the popup closes or the flag is reset.
  const AppEventTempBox& box = m_TempBox();
  const bool onGameOver = PopupManager::Instance().CurrentPopupType == static_cast<PopupType>(POPUP_GAME_OVER);
  // Used when the purchase was not made from the game-over flow; the open popup then has no
  // influence on this text.
  std::string throughWhere = "Ingame Icon";
  if (box.isPurchaseInGameOver) throughWhere = onGameOver ? "Game Over Screen - Only 1 left" : "Game Over Screen - Normal";
  // Counts the boosters used in this level apart from the two move packs. For a hammer, a
  // five-move pack and a one-move pack the count is 1.
  const auto otherItems = std::count_if(box.listUsedBoosterOrder.begin(), box.listUsedBoosterOrder.end(), [](int b) {
    return b != AppEventTempBox::BOOSTER_MOVE5 && b != BOOSTER_MOVE1;
  });
  AppEventParams params(gid);
  // Any type other than BOOSTER_MOVE1 is described as five moves: that kind at a price of 9 gives
  // "1 Moves for 9 Coins". continueCount holds the earlier purchases, so this one is added to it.
  params.Text("THROUGH_WHERE", throughWhere)
      .Text("SPECIFIC_TYPE", std::string(type == BOOSTER_MOVE1 ? "1 Moves for " : "5 Moves for ") +
                                 std::to_string(movePackPriceCoin) + " Coins")
      .Int("PRICE_IN_COINS", movePackPriceCoin)
      .Int("PURCHASE_COUNT_INCLUDING_THIS", continueCount + 1)
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
      .Int("PLAYER_COIN_BALANCE_AFTER_EVENT", userCoinAfter)
      .Int("LEVEL_OBJECTIVE_LEFT", AppEventParams::Sum(countOfEachTargetRemainCount))
      .Int("COUNT_ALREADY_SPENT_INGAME_ITEM", otherItems)
      .Text("MOVE_PACK_PURCHASED_POPUP_TYPE", onGameOver ? "Just One" : "More than one")
      .Common({P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL,
               P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT, P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
               P::PLAYER_STAGE_HIGHEST_PLAYABLE})
      .Level({G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_GAME_MODE, G::LEVEL_PLAY_TYPE})
      .Common({P::BUFFS_APPLIED, P::PLAYER_UID});
  LogEvent("MOVE_PACK_PURCHASED_M", params.List());
}

void AppEventManager::SendAppEventFreeMovePackPurchased(int gid, int moveCount, int userCoinBefore,
                                                        FreeMovePackPurchasedBy /*purchasedBy*/) {
  // The purchasedBy argument is not read; the text is fixed. Only the balance before the event is
  // sent, as no coins are taken.
  AppEventParams params(gid);
  params
      .Common({P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL,
               P::DID_PLAYER_EVER_PAY, P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT,
               P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::PLAYER_UID})
      .Level({G::LEVEL_NUMBER, G::STAGE_NUMBER, G::LEVEL_PLAY_TYPE, G::LEVEL_GAME_MODE})
      .Int("NUMBER_OF_MOVES_GIVEN", moveCount)
      // The enumeration has one value.
      .Text("PURCHASED_BY", GetLogTypeString("Free__z_5_Moves_for_First_Time_Failure", params.Facts().currentLevelNo))
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore);
  LogEvent("FREE_MOVE_PACK_PURCHASED_M", params.List());
}

void AppEventManager::SendAppEventCoinPurchased(int gid, int userCoinBefore, int getCoin, int listIndexByPosition,
                                                float priceDollar) {
  // The null pointer selects the current scene as the place of the purchase.
  SendCoinPurchased(gid, userCoinBefore, getCoin, listIndexByPosition, priceDollar, nullptr);
}

void AppEventManager::SendAppEventCoinPurchased(int gid, int userCoinBefore, int getCoin, int listIndexByPosition,
                                                float priceDollar, CoinCategory where) {
  // The address of the by-value argument is enough, because SendCoinPurchased reads it only during
  // the call and does not keep it.
  SendCoinPurchased(gid, userCoinBefore, getCoin, listIndexByPosition, priceDollar, &where);
}

// Shared body of the two public overloads, so they differ in the WHERE parameter alone. A null
// pointer is a valid argument here.
void AppEventManager::SendCoinPurchased(int gid, int userCoinBefore, int getCoin, int listIndexByPosition,
                                        float priceDollar, const CoinCategory* where) {
  AppEventParams params(gid);
  // The payment count is read from these facts. IS_FIRST_TIME_PURCHASE is "YES" only while it is
  // 0, so a purchase already added to the count would be reported as a repeated one.
  const auto& facts = params.Facts();
  params.Common({P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY})
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
      .Common({P::PLAYER_LIFE_REMAINS, P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT,
               P::PLAYER_DAYS_SINCE_LAST_LOGIN, P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
               P::PLAYER_STAGE_HIGHEST_PLAYABLE})
      .Level({G::LEVEL_NUMBER, G::STAGE_NUMBER})
      .Int("HOW_MANY_COINS", getCoin)
      .Real("PRICE_IN_DOLLAR", static_cast<double>(priceDollar))
      .Common({P::NEEDED_COINS_FOR_WHAT});
  // The sales that name their own coin category send it in the place of the scene.
  if (where != nullptr) {
    // Sent under the same name as the common WHERE parameter, so only one of the two branches may
    // add it.
    params.Text("WHERE", AppEventCommonParameters::GetCoinCategroyString(*where));
  } else {
    params.Common({P::WHERE});
  }
  params.Int("POSITION_IN_THE_LIST", listIndexByPosition)
      .Text("PRODUCT_TYPE", ProductTypeText(facts))
      .Text("IS_FIRST_TIME_PURCHASE", AppEventCommonParameters::GetYesOrNo(facts.payCount == 0))
      .Common({P::SESSION_TIME_IN_SECONDS, P::SESSION_COUNT_CLEAR, P::SESSION_COUNT_FAIL, P::PLAYER_UID});
  LogEvent("COIN_PURCHASED_M", params.List());
}

void AppEventManager::SendAppEventPurchased(int /*gid*/, int userCoinBefore, int getCoin, int listIndexByPosition,
                                            float priceDollar) {
  // Built without the level, so the gid argument has no effect and no level parameters are sent.
  // The rest mostly mirrors COIN_PURCHASED_M, with the platform added.
  AppEventParams params;
  const auto& facts = params.Facts();
  // The balance comes from the caller and not from the facts, whose coin count may already include
  // the coins just bought.
  params.Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
      .Common({P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT, P::PLAYER_DAYS_SINCE_LAST_SESSION_END,
               P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE})
      .Int("HOW_MANY_COINS", getCoin)
      .Real("PRICE_IN_DOLLAR", static_cast<double>(priceDollar))
      .Common({P::NEEDED_COINS_FOR_WHAT, P::WHERE})
      .Int("POSITION_IN_THE_LIST", listIndexByPosition)
      .Text("PRODUCT_TYPE", ProductTypeText(facts))
      .Text("IS_FIRST_TIME_PURCHASE", AppEventCommonParameters::GetYesOrNo(facts.payCount == 0))
      .Common({P::PLAYER_UID, P::PLATFORM});
  LogEvent("PURCHASES_M", params.List());
}

void AppEventManager::SendAppEventFirstTimePurchase(int gid, int userCoinBefore, int getCoin, int listIndexByPosition,
                                                    float priceDollar, int iid) {
  // Does not test whether this really is the first purchase; the caller decides that. The internal
  // product id is sent as text, not as a number.
  AppEventParams params(gid);
  params.Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
      .Int("HOW_MANY_COINS", getCoin)
      .Real("PRICE_IN_DOLLAR", static_cast<double>(priceDollar))
      .Int("POSITION_IN_THE_LIST", listIndexByPosition)
      .Text("PRODUCT_TYPE", ProductTypeText(params.Facts()))
      .Text("PRODUCT_ID_INTERNAL", std::to_string(iid))
      .Common({P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL,
               P::PLAYER_DAYS_SINCE_LAST_LOGIN, P::PLAYER_DATE_OF_INSTALL, P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
               P::PLAYER_STAGE_HIGHEST_PLAYABLE})
      .Level({G::LEVEL_NUMBER, G::STAGE_NUMBER})
      .Common({P::NEEDED_COINS_FOR_WHAT, P::WHERE, P::SESSION_TIME_IN_SECONDS, P::SESSION_COUNT_PLAY,
               P::SESSION_COUNT_CLEAR, P::SESSION_COUNT_FAIL, P::PLAYER_UID});
  LogEvent("FIRST_TIME_PURCHASE_M", params.List());
}

void AppEventManager::SendAppEventCoinConsumed(int usedCoin, int gid, int userCoinBefore, int userCoinAfter,
                                               CoinCategory byWhere, const std::string& specific_type, int iid) {
  // Counted whether or not the event goes out, so later events report the session's spending.
  m_TempBox().TotalSpentCoin += usedCoin;
  // The specific type is joined with the item id in brackets: "Hammer" with id 3 becomes "Hammer
  // (3)". Both balances are sent as given, without a check that they differ by usedCoin.
  AppEventParams params(gid);
  params
      .Common({P::PLAYER_UID, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_TOTAL_SPENT_IN_DOLLAR,
               P::PLAYER_TOTAL_PURCHASE_COUNT})
      .Level({G::STAGE_NUMBER, G::LEVEL_NUMBER})
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
      .Int("PLAYER_COIN_BALANCE_AFTER_EVENT", userCoinAfter)
      .Common({P::PLAYER_LIFE_REMAINS})
      .Level({G::IS_THIS_LEVEL_EVER_CLEARED})
      .Text("CATEGORY", AppEventCommonParameters::GetCoinCategroyString(byWhere))
      .Text("SPECIFIC_TYPE", specific_type + " (" + std::to_string(iid) + ")")
      .Int("HOW_MANY_COINS", usedCoin)
      .Common({P::WHERE, P::SESSION_TIME_IN_SECONDS, P::SESSION_COUNT_PLAY, P::SESSION_COUNT_CLEAR,
               P::SESSION_COUNT_FAIL})
      .Text("LEVEL_PLAY_TYPE", GetLevelPlayTypeWithoutMapDataMain(gid));
  LogEvent("COIN_CONSUMED_M", params.List());
}

void AppEventManager::SendAppEventCoinEarned(int gid, int userCoinBefore, int getCoin, int userCoinAfter,
                                             ItemEarnedBy rewardEarnedBy) {
  // Leaves the box alone, unlike the event for spent coins: TotalSpentCoin counts spending only
  // and is not lowered by coins earned.
  AppEventParams params(gid);
  params.Common({P::PLAYER_UID})
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
      .Int("PLAYER_COIN_BALANCE_AFTER_EVENT", userCoinAfter)
      .Common({P::PLAYER_LIFE_REMAINS, P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT,
               P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_DAYS_SINCE_LAST_LOGIN})
      .Level({G::IS_THIS_LEVEL_EVER_CLEARED})
      .Common({P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE})
      .Int("HOW_MANY_COINS", getCoin)
      .Text("EARNED_BY", GetLogTypeString(Name(rewardEarnedBy), params.Facts().currentLevelNo));
  LogEvent("COIN_EARNED_M", params.List());
}

// Boosters.

void AppEventManager::SendAppEventInGameItemUsed(int gid, int price, int prevNumOfItem, int itemType,
                                                 int givenMoveCount, int remainMoveCount,
                                                 const std::vector<int>& countOfEachTargetRemainCount) {
  // Not const, because this sender also keeps the item counters of the session and of the level.
  AppEventTempBox& box = m_TempBox();
  // Counted before the event is built, and counted even if LogEvent later drops it.
  ++box.TotalSpendInGameItemsCount;
  // The postfix step gives the count before this use: the first item in a level is sent as 0 and
  // the second as 1. The level counter has to be reset between levels for that to hold.
  const int alreadyUsed = box.NumOfItemsAlreadyUsedInLevel++;
  AppEventParams params(gid);
  params.Text("ITEM_TYPE", AppEventCommonParameters::GetBoosterName(itemType))
      .Int("ITEM_PRICE_IN_COIN", price)
      .Int("NUMBER_OF_THIS_ITEM_IN_STOCK", prevNumOfItem)
      .Int("NUMBER_OF_ITEMS_ALREADY_USED", alreadyUsed)
      .Text("ITEM_TYPE_USED_RIGHT_BEFORE",
            std::string(AppEventCommonParameters::GetBoosterTypeName(box.itemTypeUsedRightBefore)))
      .Int("LEVEL_OBJECTIVE_LEFT", AppEventParams::Sum(countOfEachTargetRemainCount))
      .Int("NUMBER_OF_MOVES_GIVEN", givenMoveCount)
      .Int("NUMBER_OF_MOVES_LEFT", remainMoveCount)
      .Level({G::LEVEL_NUMBER, G::STAGE_NUMBER})
      .Common({P::DYNAMIC_BALANCING})
      .Level({G::LEVEL_PLAY_TYPE, G::LEVEL_GAME_MODE})
      .Common({P::PLAYER_LIFE_REMAINS, P::BUFFS_APPLIED, P::PLAYER_UID, P::TIME_STAMP_DAY,
               P::TIME_STAMP_TIME_IN_A_DAY});
  LogEvent("ITEM_INGAME_USED_M", params.List());
  // Set only after the event is built, so ITEM_TYPE_USED_RIGHT_BEFORE names the booster before
  // this one. Moved up, it would repeat the current item.
  box.itemTypeUsedRightBefore = itemType;
}

void AppEventManager::SendAppEventFreeInGameItemUsed(int gid, int prevNumOfItem, int itemType, int givenMoveCount,
                                                     int remainMoveCount,
                                                     const std::vector<int>& countOfEachTargetRemainCount) {
  // Free items leave the box untouched: they do not raise the session or level counters and do not
  // become the item used right before for the next paid one.
  AppEventParams params(gid);
  params.Text("ITEM_TYPE", AppEventCommonParameters::GetBoosterName(itemType))
      .Int("NUMBER_OF_THIS_ITEM_IN_STOCK", prevNumOfItem)
      .Int("LEVEL_OBJECTIVE_LEFT", AppEventParams::Sum(countOfEachTargetRemainCount))
      .Int("NUMBER_OF_MOVES_GIVEN", givenMoveCount)
      .Int("NUMBER_OF_MOVES_LEFT", remainMoveCount)
      .Level({G::LEVEL_NUMBER, G::STAGE_NUMBER, G::LEVEL_PLAY_TYPE, G::LEVEL_GAME_MODE})
      .Common({P::PLAYER_LIFE_REMAINS});
  LogEvent("FREE_INGAME_ITEM_USED_M", params.List());
}

void AppEventManager::SendAppEventInGameItemEarned(int itemType, ItemEarnedBy earnedBy, int NumOfEarnedItem,
                                                   int /*price*/, int prevNumOfItem) {
  // No level is involved, and the price argument is not sent. The stock is the number held before
  // the new items were added, so the new total is the sum of the two counts.
  AppEventParams params;
  params.Text("ITEM_TYPE", AppEventCommonParameters::GetBoosterName(itemType))
      .Int("HOW_MANY_ITEMS", NumOfEarnedItem)
      .Text("EARNED_BY", GetLogTypeString(Name(earnedBy), params.Facts().currentLevelNo))
      .Int("NUMBER_OF_THIS_ITEM_IN_STOCK", prevNumOfItem)
      .Common({P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE,
               P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  LogEvent("INGAME_ITEM_EARNED_M", params.List());
}

// Lives and the social login.

void AppEventManager::SendAppEventGetPermissionPublish(GetPermissionActionType actionType) {
  // The action name goes out unformatted, so "Response_Confirm" keeps its underscore, unlike the
  // names that pass through GetLogTypeString.
  AppEventParams params;
  params.Text("ACTION_TYPE", std::string(Name(actionType)))
      .Common({P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::DID_PLAYER_EVER_PAY,
               P::PLAYER_DAYS_SINCE_INSTALL, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_UID,
               P::SESSION_TIME_IN_SECONDS});
  LogEvent("FB_API_POPUP_POSTING_M", params.List());
}

void AppEventManager::SendAppEventFirstTimeNoMoreLives(int gid) {
  // Stored before the event is built, so a dropped event is not made up for at a later start.
  StoreFirstTimeFlag("FirstLifeZero");
  // OnStart reads the stored flag only once, so the copy in the box is set here too. As with the
  // first failed level, the caller checks the flag before calling.
  m_TempBox().IsFirstLifeZero = true;
  AppEventParams params(gid);
  // The level parameters are those of the level last played, since lives can run out while no
  // level is open. The fail streak comes from the box, where OnStart restored it from the
  // settings.
  params
      .Common({P::PLAYER_UID, P::PLAYER_LOGGED_IN_AS, P::DID_PLAYER_EVER_PAY, P::PLAYER_DAYS_SINCE_INSTALL,
               P::PLAYER_DAYS_SINCE_LAST_LOGIN, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE})
      .Level({G::LEVEL_NUMBER_LAST_PLAYED, G::STAGE_NUMBER_LAST_PLAYED})
      .Int("COUNT_FAIL_STREAK", m_TempBox().countFailStreak)
      .Common({P::IS_FIRST_SESSION, P::SESSION_TIME_IN_SECONDS, P::SESSION_COUNT_PLAY, P::SESSION_COUNT_CLEAR,
               P::SESSION_COUNT_FAIL});
  LogEvent("FIRST_TIME_NO_MORE_LIVES_M", params.List());
}

void AppEventManager::SendAppEventLifeEarned(int getLife, ItemEarnedBy earnedBy) {
  // Sends how many lives were gained and the source as formatted text; the number of lives held is
  // not part of this event.
  AppEventParams params;
  params.Text("EARNED_BY", GetLogTypeString(Name(earnedBy), params.Facts().currentLevelNo))
      .Int("HOW_MANY_LIVES", getLife)
      .Common({P::PLAYER_DAYS_SINCE_INSTALL, P::SESSION_COUNT_PLAY, P::PLAYER_UID, P::TIME_STAMP_DAY,
               P::TIME_STAMP_TIME_IN_A_DAY});
  LogEvent("LIFE_EARNED_M", params.List());
}

void AppEventManager::SendAppEventGameComplete(const GameCompleteStats& /*stats*/) {}

}  // namespace game
