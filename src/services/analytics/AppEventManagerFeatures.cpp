// The purchase-funnel, ad, feature and test-group events of the analytics manager.

#include <algorithm>
#include <array>
#include <cmath>

#include "data/player/PlayerStores.h"
#include "engine/time/DateTime.h"
#include "play/GameMain.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventParams.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/device/ZN_main.h"

namespace game {

namespace {

using P = AppEventCommonParam::ParamType;
using G = AppEventCommonParam::ParamTypeIncGID;

// Indexed by the numeric value of PurchaseTypeOfPopup, so the order here has to follow the enum:
// value 22 reads "PiggyBankPack" and 32, the last slot, reads "Others". A string inserted in the
// middle shifts the name of each later popup. The size is fixed at 33: one string too many fails
// to compile, while one too few compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, 33> PURCHASE_TYPE_OF_POPUP_NAMES{
    "Regual_Coin_Store",
    "Starter_Pack_Popup",
    "Cohort_Sale_Popup__x__2nd_Purchase",
    "Unlimited_Life_Pack",
    "Buyback_Pack",
    "Ingame_Item_Pack",
    "Push__x__1_More_Expensive_Proposal",
    "Push__x__1_More_Ingame_Item_Pack",
    "Push__x__1_Regular_Coin_Store",
    "Double_Coin_Store",
    "Step_Double_Coin_Store",
    "BoosterPackBomb",
    "BoosterPackHammer",
    "BoosterPackHBomb",
    "BoosterPackVBomb",
    "BoosterPackBomb2",
    "BoosterCoin9Pack",
    "BoosterSeasonalEventPack1",
    "BoosterSeasonalEventPack2",
    "PeriodEventSeasonalEventPack",
    "NoAdsPack",
    "StepSalePackage",
    "PiggyBankPack",
    "GameOver",
    "Special_Offer1",
    "Special_Offer2",
    "Special_Offer3",
    "HalloweenOffer1",
    "HalloweenOffer2",
    "SaintPatrickOffer1",
    "SaintPatrickOffer2",
    "Sale_Event",
    "Others",
};

// List A of the ad events; list B is list A with the coin balance after WHERE.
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

// Builds a fresh copy on each call, so LIST_A itself stays untouched. WHERE sits at index 10 of
// list A, so the balance lands at index 11, ahead of PLATFORM, and the result has 14 kinds instead
// of 13.
std::vector<P> ListB() {
  std::vector<P> list = LIST_A;
  // WHERE has to stay in LIST_A. Without it std::find returns end(), and adding one to that steps
  // past the vector, which is undefined behaviour.
  list.insert(std::find(list.begin(), list.end(), P::WHERE) + 1, P::PLAYER_COIN_BALANCE_BEFORE_EVENT);
  return list;
}

// The store and offer popups' purchase steps (list C).
const std::vector<P> LIST_C{P::WHERE,
                            P::NEEDED_COINS_FOR_WHAT,
                            P::PLAYER_UID,
                            P::PLATFORM,
                            P::PLAYER_LIFE_REMAINS,
                            P::PLAYER_DAYS_SINCE_INSTALL,
                            P::PLAYER_DAYS_SINCE_LAST_PURCHASE,
                            P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
                            P::PLAYER_STAGE_HIGHEST_PLAYABLE,
                            P::SESSION_TIME_IN_SECONDS};
// The shop test groups (list D), the point and block counts and the lobby switch (list E), and
// the age gate (list F).
const std::vector<P> LIST_D{P::PLATFORM,
                            P::PLAYER_UID,
                            P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
                            P::PLAYER_DAYS_SINCE_INSTALL,
                            P::PLAYER_TOTAL_SPENT_IN_DOLLAR,
                            P::PLAYER_TOTAL_PURCHASE_COUNT,
                            P::PLAYER_AVERAGE_PRICE_PER_PURCHASE};
// Shares its first six kinds with list D, then swaps the average price for the three session
// counters. Like the other lists it is a namespace-scope vector filled during start-up, so an
// event sent from a static initializer in another source file could find it still empty.
const std::vector<P> LIST_E{P::PLATFORM,
                            P::PLAYER_UID,
                            P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
                            P::PLAYER_DAYS_SINCE_INSTALL,
                            P::PLAYER_TOTAL_SPENT_IN_DOLLAR,
                            P::PLAYER_TOTAL_PURCHASE_COUNT,
                            P::SESSION_COUNT_PLAY,
                            P::SESSION_COUNT_CLEAR,
                            P::SESSION_COUNT_FAIL};
// PLAYER_UID is left out, unlike in lists A, C, D and E, so the age gate events carry no user id
// among their parameters. Adding a kind here changes both of those events at once.
const std::vector<P> LIST_F{P::DEVICE_MODEL, P::DID_PLAYER_EVER_PAY, P::IS_FIRST_SESSION,
                            P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::OS_VERSION, P::PLATFORM};

// Runs an enum name through the manager's log-text conversion together with the current level from
// the facts. Callers pass the facts of the event being built, so the text is formed for the same
// level as the event's other parameters.
std::string Display(std::string_view enumName, const AppEventCommonParameters::Facts& facts) {
  return AppEventManager::GetLogTypeString(enumName, facts.currentLevelNo);
}

// Reads the stored flag at the moment of the call, not from the facts snapshot. A caller that sets
// the flag before sending its event therefore reports the new value, so the order of those two
// steps decides what is logged.
std::string DidPlayerEverWatchAd() {
  return AppEventCommonParameters::GetYesOrNo(PlayerStores::Current().Secure().GetBool("DID_PLAYER_EVER_WATCH_AD", false));
}

// Counts elapsed 24-hour spans, not calendar days, and the cast drops the fraction: 36 hours is
// 129600 / 86400 = 1.5 and reports 1, while 23 hours reports 0 even when midnight has passed. Both
// times have to be on the same clock, here the local one, or the time zone offset would leak into
// the result.
std::int64_t DaysSinceLastBonus(const AppEventCommonParameters::Facts& facts) {
  return static_cast<std::int64_t>(facts.nowLocal.SecondsSince(facts.lastRecvDailyBonusDateTime) / 86400.0);
}

}  // namespace

// Values outside the table are answered with "Others" instead of reading past the array: 33 or -1
// both end there. The cast to a signed type is what lets the test for negative values work.
std::string_view AppEventManager::Name(PurchaseTypeOfPopup value) {
  const auto i = static_cast<std::int32_t>(value);
  return i >= 0 && i < static_cast<std::int32_t>(PURCHASE_TYPE_OF_POPUP_NAMES.size())
             ? PURCHASE_TYPE_OF_POPUP_NAMES[static_cast<std::size_t>(i)]
             : std::string_view("Others");
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// newly added step. A value without a case falls through to the final return and is logged as an
// opened popup.
std::string_view AppEventManager::Name(PurchaseReachedStep value) {
  switch (value) {
    case PurchaseReachedStep::PopupOpened:
      return "PopupOpened";
    case PurchaseReachedStep::ClickedPurchaseButton:
      return "ClickedPurchaseButton";
    case PurchaseReachedStep::Purchased:
      return "Purchased";
  }
  return "PopupOpened";
}

// Built like the purchase step names, but a value without a case is reported as "None". The names
// are sent as part of event values, so renaming one splits the reported data into an old and a new
// group.
std::string_view AppEventManager::Name(AdCompletedStepReached value) {
  switch (value) {
    case AdCompletedStepReached::None:
      return "None";
    case AdCompletedStepReached::Popup_Opened:
      return "Popup_Opened";
    case AdCompletedStepReached::Clicked_ADWatching_Button:
      return "Clicked_ADWatching_Button";
    case AdCompletedStepReached::Completed:
      return "Completed";
  }
  return "None";
}

// Gives the coarse reward group. Several types share one group: ViralTime and SpecificTime both
// give "Time", and only AdRewardTypeSpecificText tells them apart. Help has its own "None", which
// is different from the "Etc" of a type without a case.
std::string AppEventManager::AdRewardTypeText(AdRewardType type) {
  switch (type) {
    case AdRewardType::Life:
    case AdRewardType::MessageLife:
      return "Life";
    case AdRewardType::BonusLevelKey:
      return "BounsKey";
    case AdRewardType::Coin:
      return "Coin";
    case AdRewardType::ViralTime:
    case AdRewardType::SpecificTime:
      return "Time";
    case AdRewardType::OneCoin:
      return "OneCoinRetry";
    case AdRewardType::Help:
      return "None";
    case AdRewardType::Star:
      return "Star, Cookie";
    default:
      return "Etc";
  }
}

// Only the life, key and coin texts use rewardCount, so Coin with 30 gives "Coin +30". The other
// texts are fixed: a change to the amounts granted for Star, ViralTime or SpecificTime has to be
// repeated here by hand, because a different count passed in has no effect on them.
std::string AppEventManager::AdRewardTypeSpecificText(AdRewardType type, int rewardCount) {
  const std::string n = std::to_string(rewardCount);
  switch (type) {
    case AdRewardType::Life:
    case AdRewardType::MessageLife:
      return "Life +" + n;
    case AdRewardType::BonusLevelKey:
      return "BounsKey +" + n;
    case AdRewardType::Coin:
      return "Coin +" + n;
    case AdRewardType::ViralTime:
      return "Time -10:00 ";
    case AdRewardType::OneCoin:
      return "OneCoinRetry";
    case AdRewardType::Help:
      return "None";
    case AdRewardType::Star:
      return "Star +1, Cookie +10";
    case AdRewardType::SpecificTime:
      return "Time +5:00:00";
    // A type without a case yields an empty text, but the ad events still add the parameter, so
    // AD_REWARD_TYPE_SPECIFIC is present with an empty value and AD_REWARD_TYPE beside it says
    // "Etc".
    default:
      return "";
  }
}

// The known indices have gaps: 2 to 6 and 9 to 15 have no text and give "ETC", as does anything
// above 21. The slot event sends the raw index as REWARD_INDEX next to this text, so such rewards
// can still be told apart.
std::string AppEventManager::HalloweenRewardTypeText(int rewardIndex) {
  switch (rewardIndex) {
    case 1:
      return "Coin";
    case 7:
      return "Hammer";
    case 8:
      return "Bomb";
    case 16:
      return "Shuffle";
    case 17:
      return "HBomb";
    case 18:
      return "VBomb";
    case 19:
      return "BoosterMove3";
    case 20:
      return "BoosterHVBomb";
    case 21:
      return "BoosterBomb";
    default:
      return "ETC";
  }
}

// An index outside 0 to 2 gives an empty name. SendAppEventPreBoosterUsed does not test for that
// and sends the event with an empty BOOSTER_TYPE.
std::string AppEventManager::PreBoosterName(int boosterTypeIndex) {
  switch (boosterTypeIndex) {
    case 0:
      return "+3 MOVE";
    case 1:
      return "2*2 block +2";
    case 2:
      return "3*3 block +2";
    default:
      return "";
  }
}

// Measures the span since the shared mark and moves the mark to now, so successive calls report
// adjoining stretches of time, each credited to the scene named by its own call. The mark is first
// set when the temp box is constructed, and a call made there for one scene shortens what the next
// scene can report.
void AppEventManager::SendAppEventTimeSpent(SceneType sceneTypeWhere, int gid) {
  AppEventTempBox& box = m_TempBox();
  const engine::DateTime now = engine::DateTime::Now();
  const auto seconds = static_cast<std::int64_t>(now.SecondsSince(box.dateTimeSpendStart));
  // The mark restarts whether or not anything is sent, so one long absence is never reported.
  box.dateTimeSpendStart = now;
  // Whole seconds from 0 to 599 are sent, so just under ten minutes is the longest stretch: 599.9
  // truncates to 599 and is sent, 600 is dropped. A negative span, as after the clock was set
  // back, is dropped once it reaches a full second, since -0.5 truncates to 0.
  if (seconds < 0 || seconds > 599) return;
  AppEventParams params(gid);
  params.Int("TIME_SPENT_IN_SECOND", seconds)
      .Text("WHERE", AppEventCommonParameters::GetWhereSceneType(sceneTypeWhere))
      .Common({P::ORIENTATION})
      .Level({G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_PLAY_TYPE})
      .Common({P::PLAYER_UID, P::DID_PLAYER_EVER_PAY, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_DAYS_SINCE_LAST_PURCHASE,
               P::PLAYER_DAYS_SINCE_LAST_LOGIN, P::PLATFORM});
  LogEvent("TIME_SPENT_M_2", params.List());
}

// Purchase funnels.

void AppEventManager::SendAppEventPurchaseFunnelConversionRate(PurchaseTypeOfPopup popupType,
                                                               PurchaseReachedStep step, int userCoinBefore,
                                                               int listIndexByPosition, float priceDollar,
                                                               int popupOpenDurationTimeSec) {
  // Reports any step of the funnel under one event name, with the step as a number and a name. The
  // number is the enum value plus one, so reordering the enum changes the reported numbers. Unlike
  // the separate step events below, this one leaves the step mark in the temp box alone.
  AppEventParams params;
  // A reference into params itself, valid only as long as params lives. The chained calls append
  // to the list and do not change the facts, so the texts built in their arguments see the same
  // snapshot as the common kinds.
  const auto& facts = params.Facts();
  params
      .Text("PURCHASE_STEP_REACHED",
            std::to_string(static_cast<int>(step) + 1) + ". " + Display(Name(step), facts))
      .Text("TYPE_OF_POPUP", Display(Name(popupType), facts))
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
      .Int("POSITION_IN_THE_LIST", listIndexByPosition)
      .Real("PRICE_IN_DOLLAR", static_cast<double>(priceDollar))
      .Int("TIME_ELAPSED_SINCE_POPUP_OPENED", popupOpenDurationTimeSec)
      .Common({P::WHERE, P::NEEDED_COINS_FOR_WHAT});
  LogEvent("PURCHASE_FUNNEL_CONVERSION_RATE_M_1", params.List());
}

// Starts the funnel: the mark set here is what the time to the first click, cancel or confirmation
// can be measured from. The balance is taken from the event's own snapshot, as nothing has been
// bought yet at this point.
void AppEventManager::SendAppEventPurchaseFunnelPopupShown(PurchaseTypeOfPopup popupType) {
  m_TempBox().PurchaseFunnelStepElapsedTime = engine::DateTime::Now();
  AppEventParams params;
  params
      .Common({P::WHERE, P::NEEDED_COINS_FOR_WHAT, P::PLAYER_UID, P::PLATFORM, P::TIME_STAMP_DAY,
               P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL,
               P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE})
      .Text("TYPE_OF_POPUP", Display(Name(popupType), params.Facts()))
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", params.Facts().coin);
  LogEvent("PURCHASE_FUNNEL_POPUP_SHOWN_M_1", params.List());
}

// Shared body of the clicked, canceled and confirmed events; they differ in the event name and in
// where the coin balance comes from. The elapsed time arrives as an argument and has to be worked
// out from the mark before this call, because the first statement overwrites that mark and a later
// reading would give about zero.
void AppEventManager::SendPurchaseFunnelStep(const std::string& name, PurchaseTypeOfPopup popupType,
                                             int userCoinBefore, int listIndexByPosition, float priceDollar,
                                             int popupOpenDurationTimeSec) {
  // The popups measure their next step from this one, whether or not it is sent.
  m_TempBox().PurchaseFunnelStepElapsedTime = engine::DateTime::Now();
  // Takes the facts after the mark was moved. The price below is widened from float to double and
  // keeps the float's rounding: 0.99f is sent as about 0.99000001, so compare prices in reports
  // with a tolerance.
  AppEventParams params;
  params.Common(LIST_C)
      .Text("TYPE_OF_POPUP", Display(Name(popupType), params.Facts()))
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
      .Int("POSITION_IN_THE_LIST", listIndexByPosition)
      .Real("PRICE_IN_DOLLAR", static_cast<double>(priceDollar))
      .Int("TIME_ELAPSED_SINCE_LAST_STEP_IN_SEC", popupOpenDurationTimeSec);
  LogEvent(name, params.List());
}

void AppEventManager::SendAppEventPurchaseFunnelButtonClicked(PurchaseTypeOfPopup popupType, int listIndexByPosition,
                                                              float priceDollar, int popupOpenDurationTimeSec) {
  // Reads the balance live, since a click alone has not changed it. This is a separate snapshot
  // from the one SendPurchaseFunnelStep gathers for the common kinds a moment later.
  SendPurchaseFunnelStep("PURCHASE_FUNNEL_BUTTON_CLICKED_M_1", popupType, AppEventCommonParameters::Gather().coin,
                         listIndexByPosition, priceDollar, popupOpenDurationTimeSec);
}

void AppEventManager::SendAppEventPurchaseFunnelCanceled(PurchaseTypeOfPopup popupType, int listIndexByPosition,
                                                         float priceDollar, int popupOpenDurationTimeSec) {
  // A canceled purchase adds no coins, so the live balance also serves as the one before the
  // event.
  SendPurchaseFunnelStep("PURCHASE_FUNNEL_CANCELED_M_1", popupType, AppEventCommonParameters::Gather().coin,
                         listIndexByPosition, priceDollar, popupOpenDurationTimeSec);
}

void AppEventManager::SendAppEventPurchaseFunnelConfirmed(PurchaseTypeOfPopup popupType, int userCoinBefore,
                                                          int listIndexByPosition, float priceDollar,
                                                          int popupOpenDurationTimeSec) {
  // Passes on the caller's balance instead of gathering one. Once a purchase is confirmed its
  // coins may already be credited, and a live reading would then report the balance after the
  // event under the name for the one before it. The caller has to save the value before granting.
  SendPurchaseFunnelStep("PURCHASE_FUNNEL_CONFIRMED_M_1", popupType, userCoinBefore, listIndexByPosition, priceDollar,
                         popupOpenDurationTimeSec);
}

// The level's miscellaneous statistics.

void AppEventManager::SendAppEventMISCUnMatchedMove(GameFailResultReason resultReason, int gid) {
  const AppEventTempBox& box = m_TempBox();
  // A level without an unmatched move sends nothing, so the event counts only levels that had at
  // least one. The counters are cleared by InitGamePlay, so this has to be called after the level
  // ends and before the next one starts.
  if (box.GameUnMatchedMoveBlockCount == 0) return;
  // Starts from "Failed", so each reason other than the quit button and a clear is reported as a
  // failure, including reasons added to the enum later.
  std::string finishedAs = "Failed";
  if (resultReason == GameFailResultReason::UserManualQuitButton) {
    finishedAs = "Dropped";
  } else if (resultReason == GameFailResultReason::Clear) {
    finishedAs = "Cleared";
  }
  AppEventParams params(gid);
  params.Text("FINISHED_LEVEL_AS", finishedAs)
      .Int("USED_HOW_MANY_MOVES", box.UsedMoveCount)
      .Int("HOW_MANY_TIMES", box.GameUnMatchedMoveBlockCount)
      .Common({P::PLAYER_UID})
      .Level({G::STAGE_NUMBER, G::LEVEL_NUMBER})
      .Common({P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE,
               P::PLAYER_DAYS_SINCE_LAST_LOGIN, P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT});
  LogEvent("MISC_PERFORM_UNMATCHED_MOVE_M", params.List());
}

void AppEventManager::SendAppEventShuffleOccurred(int gid, bool isClearStage, int shuffleCount) {
  // The gid given here is what the Level kinds below are valued for. NUMBER_OF_ITEMS_USED is the
  // length of the booster list, which InitGamePlay empties, so it covers the boosters recorded
  // since the level began and counts a booster used twice as two. The event is sent even for a
  // shuffleCount of 0; the caller decides whether to report.
  AppEventParams params(gid);
  params.Common({P::BUFFS_APPLIED, P::PLAYER_UID, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY})
      .Level({G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_PLAY_TYPE, G::LEVEL_GAME_MODE, G::IS_THIS_LEVEL_EVER_CLEARED})
      .Int("HOW_MANY_TIMES", shuffleCount)
      .Text("DID_CLEAR", AppEventCommonParameters::GetYesOrNo(isClearStage))
      .Int("NUMBER_OF_ITEMS_USED", static_cast<std::int64_t>(m_TempBox().listUsedBoosterOrder.size()));
  LogEvent("MISC_SHUFFLE_OCCURRED_M", params.List());
}

// Ads.

void AppEventManager::SendAppEventShowIntetstitialAD(AdAccessedBy adAccessedBy) {
  AppEventParams params;
  params.Common(LIST_A).Text("ACCESSED_BY", Display(Name(adAccessedBy), params.Facts()));
  LogEvent("INTERSTITIAL_AD_WATCHING_M", params.List());
}

void AppEventManager::SendAppEventAdCompleteSimple(AdAccessedBy adAccessedBy, int adCnt) {
  AppEventParams params;
  // The access text comes from the enum and passes through Display. This overload also sends
  // AD_3MOVE_COUNT, which the string overload does not, though both log under the same event name.
  params.Common(ListB()).Int("AD_3MOVE_COUNT", adCnt).Text("ACCESSED_BY", Display(Name(adAccessedBy), params.Facts()));
  LogEvent("REWARD_AD_WATCHING_COMPLETED_SIMPLE", params.List());
}

void AppEventManager::SendAppEventAdCompleteSimple(const std::string& adAccessedBy) {
  AppEventParams params;
  // The caller's text is sent exactly as given, without the conversion the enum overload applies.
  // To be grouped with that overload's values it has to match the converted text.
  params.Common(ListB()).Text("ACCESSED_BY", adAccessedBy);
  LogEvent("REWARD_AD_WATCHING_COMPLETED_SIMPLE", params.List());
}

void AppEventManager::SendAppEventAdCompleted(int /*beforeLife*/, int beforeCoin, AdRewardType adRewardType,
                                              int rewardCount, AdAccessedBy adAccessedBy) {
  AppEventParams params;
  // The balance is added from beforeCoin and not through ListB, because the reward may already be
  // in the live balance when the ad is completed. For that reason list A, which has no balance
  // kind, is the right base: list B would add the parameter a second time.
  params.Common(LIST_A)
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", beforeCoin)
      .Text("ACCESSED_BY", Display(Name(adAccessedBy), params.Facts()))
      .Text("DID_PLAYER_EVER_WATCH_AD", DidPlayerEverWatchAd())
      .Text("AD_REWARD_TYPE", AdRewardTypeText(adRewardType))
      .Text("AD_REWARD_TYPE_SPECIFIC", AdRewardTypeSpecificText(adRewardType, rewardCount));
  LogEvent("REWARD_AD_WATCHING_COMPLETED_M_7", params.List());
}

void AppEventManager::SendAppEventAdWatchingFunnel(AdCompletedStepReached step, int popupOpenDurationTimeSec,
                                                   int /*beforeLife*/, int beforeCoin, AdRewardType adRewardType,
                                                   int rewardCount, AdAccessedBy adAccessedBy) {
  AppEventParams params;
  const auto& facts = params.Facts();
  // Sends the same reward and access texts as SendAppEventAdCompleted, so the two events can be
  // compared by those values. It adds the step and the time since the popup opened.
  params.Common(LIST_A)
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", beforeCoin)
      .Int("TIME_ELAPSED_SINCE_POPUP_OPENED", popupOpenDurationTimeSec)
      .Text("DID_PLAYER_EVER_WATCH_AD", DidPlayerEverWatchAd())
      .Text("ACCESSED_BY", Display(Name(adAccessedBy), facts))
      .Text("AD_REWARD_TYPE", AdRewardTypeText(adRewardType))
      .Text("AD_REWARD_TYPE_SPECIFIC", AdRewardTypeSpecificText(adRewardType, rewardCount))
      // The step itself, not the step plus one as in the purchase funnel.
      .Text("AD_COMPLETED_STEP_REACHED", std::to_string(static_cast<int>(step)) + ". " + Display(Name(step), facts));
  LogEvent("REWARD_AD_CONVERSION_RATE_M_7", params.List());
}

// Pre-boosters.

void AppEventManager::SendAppEventPreBoosterUsed(int gid, int boosterTypeIndex) {
  // Without the gid the Level kind below would be valued for 0, the default of the constructor.
  AppEventParams params(gid);
  params
      .Common({P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL, P::DID_PLAYER_EVER_PAY,
               P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::BUFFS_APPLIED})
      .Text("BOOSTER_TYPE", PreBoosterName(boosterTypeIndex))
      .Level({G::LEVEL_NUMBER});
  LogEvent("PREBOOSTER_USED", params.List());
}

void AppEventManager::SendAppEventPreBoosterPurchased(int gid, const std::string& boosterType) {
  AppEventParams params(gid);
  // Takes the booster's name as text from the caller, whereas the used event derives it from an
  // index. The two agree in reports only if the caller passes the strings of PreBoosterName, such
  // as "+3 MOVE". BUFFS_APPLIED is sent only with the used event.
  params
      .Common({P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL, P::DID_PLAYER_EVER_PAY,
               P::PLAYER_TOTAL_SPENT_IN_DOLLAR})
      .Text("BOOSTER_TYPE", boosterType)
      .Level({G::LEVEL_NUMBER});
  LogEvent("PREBOOSTER_PURCHASED", params.List());
}

// Features.

void AppEventManager::SendAppEventBrenvoltCrossPromotionConversionRate(bool isClose, const std::string& accessBy) {
  AppEventParams params;
  params
      .Common({P::PLAYER_UID, P::DID_PLAYER_EVER_PAY, P::SESSION_COUNT_PLAY, P::PLAYER_DAYS_SINCE_INSTALL,
               P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE,
               P::PLAYER_HOURS_SINCE_LAST_SESSION_END, P::PLAYER_DAYS_SINCE_LAST_SESSION_END, P::DID_PLAYER_EVER_PAY,
               P::PLATFORM, P::PLAYER_LOGGED_IN_AS})
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", params.Facts().coin)
      .Text("GAME_NAME", ZN_main::instance().TargetProjectCode)
      .Text("ACCESSED_BY", accessBy)
      .Text("CROSSPROMOTION_STEP_REACHED", isClose ? "1. Popup Opened" : "2.Clicked Download Button");
  LogEvent("CROSS_PROMOTION_CONVERSION_RATE_M", params.List());
}

void AppEventManager::SendAppEventHalloweenSlot(int userCoinBefore, int userCoinAfter, eHalloweenSlotAccessed access,
                                                int rewardIndex, int /*count*/, eHalloweenSpinType spintype) {
  // Both texts start as "ETC" and are replaced only for the known values, so a new access path or
  // spin type is still sent and shows up under "ETC" until it gets a branch here.
  std::string accessedBy = "ETC";
  if (access == eHalloweenSlotAccessed::AUTOMATIC) {
    accessedBy = "Automatic Popup";
  } else if (access == eHalloweenSlotAccessed::ICON) {
    accessedBy = "Icon in Lobby";
  }
  std::string spin = "ETC";
  if (spintype == eHalloweenSpinType::Free) {
    spin = "Free";
  } else if (spintype == eHalloweenSpinType::Coin) {
    spin = "Coin";
  }
  AppEventParams params;
  params.Text("ACCESSED_BY", accessedBy)
      .Int("DAYS_SINCE_LAST_BONUS_COLLECTED", DaysSinceLastBonus(params.Facts()))
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
      .Int("PLAYER_COIN_BALANCE_AFTER_EVENT", userCoinAfter)
      .Int("REWARD_INDEX", rewardIndex)
      .Text("REWARD_TYPE", HalloweenRewardTypeText(rewardIndex))
      .Text("SPIN_TYPE", spin)
      .Common({P::DID_PLAYER_EVER_PAY, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
               P::SESSION_TIME_IN_MINUTES, P::SESSION_TIME_IN_SECONDS, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY,
               P::VERSION_MOBILE_CLIENT});
  LogEvent("HALLOWEEN_SLOT_COLLECTED", params.List());
}

void AppEventManager::SendAppEventDailySpinBonusCollected(bool isAutoPopup, int spinIndex, int iid, int rewardValue,
                                                          bool spinByCoin) {
  // Convenience form for callers that have not yet paid out: it takes the balance and the last
  // bonus time as they are now and hands them to the overload below. Call it before the spin is
  // charged or rewarded; afterwards these would already be the new values, and the days since the
  // last bonus would come out as 0.
  const AppEventCommonParameters::Facts facts = AppEventCommonParameters::Gather();
  SendAppEventDailySpinBonusCollected(facts.coin, facts.lastRecvDailyBonusDateTime, isAutoPopup, spinIndex, iid,
                                      rewardValue, spinByCoin);
}

void AppEventManager::SendAppEventDailySpinBonusCollected(int coinBefore, const engine::DateTime& previousBonus,
                                                          bool isAutoPopup, int spinIndex, int iid,
                                                          int /*rewardValue*/, bool spinByCoin) {
  // Gathers the present facts, then puts back the two values the spin itself changes. For example,
  // with 120 coins before and 20 after a paid spin, passing coinBefore = 120 keeps 120 in the
  // event. Both must be replaced before params is built, because params keeps its own copy.
  AppEventCommonParameters::Facts facts = AppEventCommonParameters::Gather();
  facts.coin = coinBefore;
  facts.lastRecvDailyBonusDateTime = previousBonus;
  AppEventParams params(facts, 0);
  params.Int("DAYS_SINCE_LAST_BONUS_COLLECTED", DaysSinceLastBonus(params.Facts()))
      .Int("REWARD_INDEX", spinIndex)
      .Text("REWARD_TYPE", AppEventCommonParameters::GetServerItemRewardType(iid, true))
      .Text("ACCESSED_BY", isAutoPopup ? "Automatic Popup" : "Icon in Lobby")
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", params.Facts().coin)
      .Text("SPIN_TYPE", spinByCoin ? "Coin" : "Free")
      .Common({P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::DID_PLAYER_EVER_PAY,
               P::PLAYER_DAYS_SINCE_INSTALL, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_UID,
               P::SESSION_TIME_IN_SECONDS});
  LogEvent("DAILY_SPIN_COLLECTED", params.List());
}

void AppEventManager::SendAppEventSeansonSpinEventCollected(const std::string& eventName, int gid, int retryCount,
                                                            int spinIndex, const std::string& rewardType) {
  // The coin group is decided on the balance at the time of this call: 49 gives "50 Coin Under
  // Spin", 50 gives "50 Coin Up Spin". A retryCount of 0 marks the free spin and any other value a
  // spin paid in coins. LEVEL_NUMBER is the gid as passed, not a Level kind.
  AppEventParams params(gid);
  params.Common({P::DID_PLAYER_EVER_PAY, P::PLATFORM, P::PLAYER_COIN_BALANCE_BEFORE_EVENT})
      .Int("LEVEL_NUMBER", gid)
      .Int("COMMONEVENT_SPIN_COUNT", retryCount)
      .Text("COMMONEVENT_SPIN_TYPE", params.Facts().coin < 50 ? "50 Coin Under Spin" : "50 Coin Up Spin")
      .Int("COMMONEVENT_ITEM_INDEX", spinIndex)
      .Text("COMMONEVENT_NAME", eventName)
      .Text("SPIN_TYPE", retryCount != 0 ? "Coin" : "Free")
      .Text("COMMONEVEBT_SPIN_REWARD_TYPE", rewardType);
  LogEvent("COMMONEVENT_SPIN_COLLECTED", params.List());
}

void AppEventManager::SendAppEventRandomBoxResult(int howManyBoxesOpened, int /*gid*/, bool /*openByCoin*/,
                                                  int /*ownedCoin*/, int iid, int rewardValue, bool allOpen) {
  // The reward is described twice from the same iid: once as a type and once as a specific type
  // that also takes rewardValue into account.
  AppEventParams params;
  params
      .Common({P::PLAYER_UID, P::DID_PLAYER_EVER_PAY, P::PLATFORM, P::SESSION_TIME_IN_MINUTES, P::PLAYER_LOGGED_IN_AS,
               P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY})
      .Int("HOW_MANY_BOXES_OPENED", howManyBoxesOpened)
      .Text("USED_ALL_OPEN", AppEventCommonParameters::GetYesOrNo(allOpen))
      .Text("REWARD_TYPE", AppEventCommonParameters::GetServerItemRewardType(iid, true))
      .Text("SPECIFICREWARD_TYPE_SPECIFIC_TYPE", AppEventCommonParameters::GetServerItemRewardTypeSpecific(iid, rewardValue));
  LogEvent("RANDOMBOX_CONVERSION_M", params.List());
}

// Test groups.

void AppEventManager::SendAppEvenABTest(const std::string& abTest) {
  AppEventParams params;
  params.Common({P::PLATFORM, P::PLAYER_UID}).Text("USER_TYPE", abTest);
  LogEvent("AB_Test", params.List());
}

// Common body of the three shop test events. A null where means the event has no place of its own:
// the parameter is then left out entirely, not sent empty.
void AppEventManager::SendShopABTest(const std::string& name, const std::string& abTest, int userCoinBefore,
                                     int userCoinAfter, const std::string* where) {
  AppEventParams params;
  params.Common(LIST_D)
      .Int("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
      .Int("PLAYER_COIN_BALANCE_AFTER_EVENT", userCoinAfter)
      .Text("USER_TYPE", abTest);
  if (where != nullptr) {
    params.Text("WHERE", *where);
    // Remembers the place of the latest click or enter event. The purchase event passes null, so
    // it leaves the stored place as it was. The string is copied, so the caller's may go away
    // after the call.
    saveAbWhere = *where;
  }
  LogEvent(name, params.List());
}

void AppEventManager::SendAppEvenShopABTestClick(const std::string& abTest, int userCoinBefore, int userCoinAfter,
                                                 const std::string& where) {
  SendShopABTest("SHOP_AB_TEST_CLICK", abTest, userCoinBefore, userCoinAfter, &where);
}

void AppEventManager::SendAppEvenShopABTestEnter(const std::string& abTest, int userCoinBefore, int userCoinAfter,
                                                 const std::string& where) {
  SendShopABTest("SHOP_AB_TEST_ENTER", abTest, userCoinBefore, userCoinAfter, &where);
}

void AppEventManager::SendAppEvenShopABTestPurchase(const std::string& abTest, int userCoinBefore, int userCoinAfter) {
  SendShopABTest("SHOP_AB_TEST_PURCHASE", abTest, userCoinBefore, userCoinAfter, nullptr);
}

void AppEventManager::SendAppEvenCouponBlock(int point, int clearLevel, int prePoint, int afterPoint,
                                             const std::string& type) {
  AppEventParams params;
  // The level is sent as text with a prefix, so level 42 becomes "Lv42" and sorts as text, with
  // "Lv10" ahead of "Lv9". The points and both balances come from the caller and are not checked
  // against each other.
  params.Common(LIST_E)
      .Int("HOW_MANY_POINTS", point)
      .Text("EARN_LEVEL", "Lv" + std::to_string(clearLevel))
      .Int("PLAYER_POINT_BALANCE_BEFORE_EVENT", prePoint)
      .Int("PLAYER_POINT_BALANCE_AFTER_EVENT", afterPoint)
      .Text("SPECIFIC_TYPE", type);
  LogEvent("COUPON_POINT_EARN", params.List());
}

void AppEventManager::SendAppEvenGetBlock(int blockcnt, const std::string& type, int preBlock, int afterBlock,
                                          int curLevel) {
  AppEventParams params;
  // Follows the pattern of the point event, with the block kind under BLOCK_TYPE instead of
  // SPECIFIC_TYPE. Both use EARN_LEVEL, so keep the "Lv" format the same in the two.
  params.Common(LIST_E)
      .Int("HOW_MANY_BLOCKS", blockcnt)
      .Text("BLOCK_TYPE", type)
      .Int("PLAYER_BLOCK_BALANCE_BEFORE_EVENT", preBlock)
      .Int("PLAYER_BLOCK_BALANCE_AFTER_EVENT", afterBlock)
      .Text("EARN_LEVEL", "Lv" + std::to_string(curLevel));
  LogEvent("BLOCK_EARN", params.List());
}

void AppEventManager::SendAppEventUIAB(int swichCnt, const std::string& specific_type, const std::string& uiType) {
  AppEventParams params;
  params.Common(LIST_E).Text("SPECIFIC_TYPE", specific_type).Int("PLAYER_SWITCH_COUNT", swichCnt).Text("UI_TYPE", uiType);
  LogEvent("UI_AB", params.List());
}

// The age gate.

void AppEventManager::SendAppEventAgeGateStart() {
  AppEventParams params;
  params.Common(LIST_F);
  LogEvent("PLAYER_AGE_GATE_START", params.List());
}

void AppEventManager::SendAppEventAgeGateResponse(int age) {
  AppEventParams params;
  // The age is limited to 0 to 100 before sending: 130 is reported as 100 and -5 as 0. The ends of
  // the range therefore also collect out-of-range entries.
  params.Common(LIST_F).Int("PLAYER_AGE", std::clamp(age, 0, 100));
  LogEvent("PLAYER_AGE", params.List());
}

}  // namespace game
