/*
 * Turns lists of requested parameter kinds into named analytics values. Gather takes a snapshot of
 * clocks, stored settings, screen and scene, and the conversion methods read that snapshot, so the
 * values of one event agree on the time. The snapshot is not the only input: session counters come
 * from AppEventManager's temp box and the ad names from this class's own members, both read at
 * conversion time. Kinds that depend on a level take a separate path with the level number.
 * Missing history and clocks that ran backwards are reported as small negative markers.
 */
#include "services/analytics/AppEventCommonParameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/app/App.h"
#include "engine/render/Screen.h"
#include "engine/storage/EncipheredSettings.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

using ParamType = AppEventCommonParam::ParamType;
using ParamTypeIncGID = AppEventCommonParam::ParamTypeIncGID;

// Indexed by the numeric value of ParamType, so the order must follow the enum exactly. A name too
// many fails to compile, but a missing one only leaves an empty text at the end, and a swapped
// pair mislabels values without any error.
constexpr std::array<std::string_view, static_cast<std::size_t>(ParamType::Max)> PARAM_NAMES{
    "TIME_STAMP_DAY",
    "TIME_STAMP_TIME_IN_A_DAY",
    "PLATFORM",
    "PLAYER_UID",
    "PLAYER_LOGGED_IN_AS",
    "PLAYER_LIFE_REMAINS",
    "PLAYER_ITEM_REMAINS_MAGICHAMMER",
    "PLAYER_ITEM_REMAINS_CANDYCRANE",
    "PLAYER_ITEM_REMAINS_CANDYBOMB",
    "PLAYER_TOTAL_SPENT_IN_DOLLAR",
    "PLAYER_TOTAL_PURCHASE_COUNT",
    "PLAYER_AVERAGE_PRICE_PER_PURCHASE",
    "PLAYER_DAYS_SINCE_INSTALL",
    "PLAYER_DAYS_SINCE_LAST_PURCHASE",
    "PLAYER_DAYS_SINCE_LAST_LOGIN",
    "PLAYER_DATE_OF_INSTALL",
    "PLAYER_LEVEL_HIGHEST_PLAYABLE",
    "PLAYER_STAGE_HIGHEST_PLAYABLE",
    "PLAYER_NUMBER_OF_GAME_FRIENDS",
    "DID_PLAYER_EVER_PAY",
    "IS_FIRST_SESSION",
    "SESSION_TIME_IN_SECONDS",
    "SESSION_COUNT_PLAY",
    "SESSION_COUNT_CLEAR",
    "SESSION_COUNT_FAIL",
    "SESSION_SPENT_COIN",
    "SESSION_SPENT_INGAME_ITEMS",
    "BUFFS_APPLIED",
    "ORIENTATION",
    "NEEDED_COINS_FOR_WHAT",
    "WHERE",
    "OS_VERSION",
    "DEVICE_MODEL",
    "SCREEN_RESOLUTION",
    "PLAYER_HOURS_SINCE_LAST_SESSION_END",
    "PLAYER_DAYS_SINCE_LAST_SESSION_END",
    "VERSION_MOBILE_CLIENT",
    "AVERAGE_STARS_EARNED",
    "PREVIOUSLY_CLEARED_COUNT",
    "PREVIOUSLY_FAIL_COUNT",
    "IS_ORGANIC_PRESUMABLY",
    "AD_NETWORK",
    "AD_CAMPAIGN_NAME",
    "PLAYER_COIN_BALANCE_BEFORE_EVENT",
    "PLAYER_WATER_REMAINS_BEFORE_EVENT",
    "PLAYER_STARCANDY_REMAINS_BEFORE_EVNET",
    "PLAYER_RESOURCE_REMAINS_WATER",
    "PLAYER_RESOURCE_REMAINS_STARCANDY",
    "DYNAMIC_BALANCING",
    "NUMBER_OF_ITEMS_USED",
    "SESSION_TIME_IN_MINUTES",
    "DEVICE_ID",
};

// Follows the numeric order of ParamTypeIncGID in the same way.
constexpr std::array<std::string_view, static_cast<std::size_t>(ParamTypeIncGID::Max)> GID_PARAM_NAMES{
    "STAGE_NUMBER",    "LEVEL_NUMBER",    "STAGE_NUMBER_LAST_PLAYED", "LEVEL_NUMBER_LAST_PLAYED",
    "LEVEL_GAME_MODE", "LEVEL_PLAY_TYPE", "IS_FIRST_CLEAR",           "IS_THIS_LEVEL_EVER_CLEARED",
};

// Day names in one fixed culture, so the values do not depend on the device's language.
constexpr std::array<std::string_view, 7> DAY_NAMES{"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// Compares the calendar fields as each value carries them, so both dates must be in the same
// offset first. The callers below convert before they ask.
bool SameCivilDay(const engine::DateTime& a, const engine::DateTime& b) {
  return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

// The difference of two such numbers counts the midnights between the dates, not periods of 24
// hours.
std::int64_t CivilDays(const engine::DateTime& d) { return engine::DaysFromCivil(d.Year(), d.Month(), d.Day()); }

// Pads 7 to "07" and leaves longer numbers as they are.
std::string TwoDigits(int v) {
  std::string digits = std::to_string(v);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return digits;
}

AppEventParameter Text(std::string_view name, std::string value) {
  return AppEventParameter::Text(std::string(name), std::move(value));
}
AppEventParameter Int(std::string_view name, std::int64_t value) {
  return AppEventParameter::Int(std::string(name), value);
}

}  // namespace

// Fills only what can be read from the engine and the managers; the remaining fields, such as
// payments and boosters, keep their defaults until the caller sets them.
AppEventCommonParameters::Facts AppEventCommonParameters::Gather() {
  Facts f;
  f.nowLocal = engine::DateTime::Now();
  f.nowUtc = engine::DateTime::UtcNow();
  // Starting from the current time makes the days since the last login come out as 0 unless the
  // caller supplies an earlier login.
  f.lastLoginDateTime = f.nowLocal;
  // Without a running app the session end and the install time keep their defaults. The enciphered
  // store is checked separately because it can be absent even when the app exists.
  if (engine::App* app = engine::App::Current()) {
    f.sessionEndDateTime = app->Settings().GetText("SessionEndDateTime");
    if (engine::EncipheredSettings* secure = app->Secure()) f.installUnixTime = secure->GetInt("WDate", 0);
  }
  f.screenWidth = engine::Screen::Width();
  f.screenHeight = engine::Screen::Height();
  f.currentScene = SceneControlManager::Instance().CurrentSceneType;
  f.startTimeAfterLogin = AppEventManager::Instance().startTimeAfterLogin;
  return f;
}

// The result holds one entry for each requested kind, the common ones first and then the level
// ones, in list order. A kind listed twice appears twice.
std::vector<AppEventParameter> AppEventCommonParameters::SetCommonFireBaseParamList(
    const std::vector<ParamType>& paramList, const std::vector<ParamTypeIncGID>& paramGidList, int gid,
    const Facts& facts) {
  std::vector<AppEventParameter> out;
  out.reserve(paramList.size() + paramGidList.size());
  for (ParamType k : paramList) out.push_back(SetParamFireBase(k, facts));
  for (ParamTypeIncGID k : paramGidList) out.push_back(SetParamFireBaseIncGID(k, gid, facts));
  return out;
}

std::string_view AppEventCommonParameters::ParamName(ParamType paramType) {
  // The check is made on the signed value, so a negative kind is caught before the cast to an
  // index would turn it into a huge number.
  const auto i = static_cast<std::int32_t>(paramType);
  return i >= 0 && i < static_cast<std::int32_t>(ParamType::Max) ? PARAM_NAMES[static_cast<std::size_t>(i)]
                                                                 : std::string_view("Max");
}

std::string_view AppEventCommonParameters::ParamName(ParamTypeIncGID paramType) {
  const auto i = static_cast<std::int32_t>(paramType);
  return i >= 0 && i < static_cast<std::int32_t>(ParamTypeIncGID::Max) ? GID_PARAM_NAMES[static_cast<std::size_t>(i)]
                                                                       : std::string_view("Max");
}

// At the level limit the result goes one past the last level, so that level can count as cleared.
// With a limit of 100, a player at 100 gets 101 and one at 57 gets 57. The highest playable level
// and both clear checks depend on this.
int AppEventCommonParameters::Reach(const Facts& facts) {
  return facts.currentLevelNo == facts.levelLimit ? facts.currentLevelNo + 1 : facts.currentLevelNo;
}

// startTimeAfterLogin is in Unix seconds. A session of 1 s reports 10, one of 20 s reports 20 and
// one of 21 s reports 30.
int AppEventCommonParameters::SessionTimeInSeconds(const Facts& facts) {
  const std::int64_t seconds = facts.nowUtc.UnixSeconds() - facts.startTimeAfterLogin;
  // Reported in steps of 10 s, rounded up.
  return static_cast<int>(std::ceil(static_cast<float>(seconds) / 10.0f)) * 10;
}

// The type of the value depends on the kind: text, integer or real. The temp box holds running
// counters, so an event that should report the state before a change has to be built before the
// box is updated.
AppEventParameter AppEventCommonParameters::SetParamFireBase(ParamType paramType, const Facts& facts) {
  const AppEventTempBox& box = AppEventManager::m_TempBox();
  const std::string_view name = ParamName(paramType);
  switch (paramType) {
    case ParamType::TIME_STAMP_DAY:
      return Text(name, std::string(DAY_NAMES[static_cast<std::size_t>(facts.nowLocal.DayOfWeek())]));
    case ParamType::TIME_STAMP_TIME_IN_A_DAY:
      // Integer division drops the minutes to the half hour: 14:47 gives 47 / 30 * 30 = 30 and so
      // "14:30", while 09:12 gives "09:00".
      return Text(name, TwoDigits(facts.nowLocal.Hour()) + ":" + TwoDigits(facts.nowLocal.Minute() / 30 * 30));
    case ParamType::PLATFORM:
      return Text(name, GetPlatformName(facts.storeMarket));
    case ParamType::PLAYER_ITEM_REMAINS_MAGICHAMMER:
      return Int(name, facts.boosterHammer);
    case ParamType::PLAYER_ITEM_REMAINS_CANDYCRANE:
    case ParamType::PLAYER_ITEM_REMAINS_CANDYBOMB:
      return Int(name, facts.boosterCandyPack);
    case ParamType::PLAYER_TOTAL_SPENT_IN_DOLLAR:
      return AppEventParameter::Real(std::string(name), static_cast<double>(facts.payTotalDollar));
    case ParamType::PLAYER_TOTAL_PURCHASE_COUNT:
      return Int(name, facts.payCount);
    case ParamType::PLAYER_AVERAGE_PRICE_PER_PURCHASE: {
      // Avoids dividing by zero. This branch yields an integer 0, while a paying player's average
      // is a real.
      if (facts.payCount < 1) return Int(name, 0);
      const double average = static_cast<double>(facts.payTotalDollar) / facts.payCount;
      // Rounds to one decimal: 10 dollars over 3 purchases is 3.333, then 33 tenths, then 3.3. The
      // step through float means the widened double is only close to 3.3.
      const auto rounded = static_cast<float>(std::round(average * 10.0) / 10.0);
      return AppEventParameter::Real(std::string(name), static_cast<double>(rounded));
    }
    case ParamType::PLAYER_DAYS_SINCE_INSTALL:
      return Int(name, GetDurationAfterAccountCreated(facts));
    case ParamType::PLAYER_DAYS_SINCE_LAST_PURCHASE:
      // -1 marks a player who has never paid; without it the days would be counted from whatever
      // timestamp the record holds.
      return Int(name, facts.payCount == 0 ? -1 : GetDurationDays(facts.lastPayUnixTimeStamp, facts.nowUtc));
    case ParamType::PLAYER_DAYS_SINCE_LAST_LOGIN: {
      // A last login later than now means the clock was moved back, and -101 marks it. This comes
      // before the first-install check, so it wins when both hold.
      if (facts.nowLocal < facts.lastLoginDateTime) return Int(name, -101);
      if (facts.isFirstAppInstall) return Int(name, -1);
      return Int(name, GetDurationLocalDays(facts.lastLoginDateTime, facts.nowLocal));
    }
    case ParamType::PLAYER_DATE_OF_INSTALL: {
      const engine::DateTime install = engine::DateTime::FromUnixSeconds(facts.installUnixTime);
      // Year, month and day run together, as in "20240307" for 7 March 2024. Unlike the days since
      // install, the date is not shifted into the player's local offset.
      return Text(name, std::to_string(install.Year()) + TwoDigits(install.Month()) + TwoDigits(install.Day()));
    }
    case ParamType::PLAYER_LEVEL_HIGHEST_PLAYABLE:
      return Text(name, "Lv" + std::to_string(Reach(facts)));
    case ParamType::DID_PLAYER_EVER_PAY:
      return Text(name, GetYesOrNo(facts.payCount > 0));
    case ParamType::IS_FIRST_SESSION:
      return Text(name, GetYesOrNo(facts.isFirstSession));
    case ParamType::SESSION_TIME_IN_SECONDS:
      return Int(name, SessionTimeInSeconds(facts));
    case ParamType::SESSION_COUNT_PLAY:
      return Int(name, box.sessionGamePlayCount);
    case ParamType::SESSION_COUNT_CLEAR:
      return Int(name, box.sessionGameClearCount);
    case ParamType::SESSION_COUNT_FAIL:
      return Int(name, box.sessionGameFailCount);
    case ParamType::SESSION_SPENT_COIN:
      return Int(name, box.TotalSpentCoin);
    case ParamType::SESSION_SPENT_INGAME_ITEMS:
      return Int(name, box.TotalSpendInGameItemsCount);
    case ParamType::BUFFS_APPLIED:
    case ParamType::ORIENTATION:
      // A square screen counts as portrait.
      return Text(name, facts.screenHeight < facts.screenWidth ? "Landscape" : "Portrait");
    case ParamType::NEEDED_COINS_FOR_WHAT:
      return Text(name, GetCoinNeedForWhatString(box.coinCategory));
    case ParamType::WHERE:
      return Text(name, GetWhereSceneType(facts.currentScene));
    case ParamType::OS_VERSION:
      return Text(name, facts.osVersion);
    case ParamType::DEVICE_MODEL:
      return Text(name, facts.deviceModel);
    case ParamType::SCREEN_RESOLUTION:
      return Text(name, std::to_string(facts.screenWidth) + "x" + std::to_string(facts.screenHeight));
    case ParamType::PLAYER_HOURS_SINCE_LAST_SESSION_END: {
      // An absent session end and one that cannot be parsed both give -1, so neither is mistaken
      // for a session that has just ended.
      if (facts.sessionEndDateTime.empty()) return Int(name, -1);
      const auto end = engine::DateTime::Parse(facts.sessionEndDateTime);
      if (!end) return Int(name, -1);
      // The cast drops the fraction, so 5 h 59 min is 5. An end less than an hour in the future
      // becomes 0, and only one at least an hour ahead reaches the -100 marker.
      const auto hours = static_cast<std::int64_t>(facts.nowLocal.SecondsSince(*end) / 3600.0);
      return Int(name, hours < 0 ? -100 : hours);
    }
    case ParamType::PLAYER_DAYS_SINCE_LAST_SESSION_END: {
      if (facts.sessionEndDateTime.empty()) return Int(name, -1);
      const auto end = engine::DateTime::Parse(facts.sessionEndDateTime);
      if (!end) return Int(name, -1);
      // Here any end in the future is marked, even by a second, and the marker is -101 instead of
      // the -100 used for hours.
      if (facts.nowLocal < *end) return Int(name, -101);
      return Int(name, GetDurationLocalDays(*end, facts.nowLocal));
    }
    case ParamType::VERSION_MOBILE_CLIENT:
      return Text(name, facts.appVersion + "." + facts.buildNumber);
    case ParamType::PREVIOUSLY_CLEARED_COUNT:
      return Int(name, box.prevGameClearCount);
    case ParamType::PREVIOUSLY_FAIL_COUNT:
      return Int(name, box.prevGameFailCount);
    case ParamType::IS_ORGANIC_PRESUMABLY:
      // A missing network name is what counts as organic, so this answer stays in step with the
      // "N/A" that AD_NETWORK gives.
      return Text(name, GetYesOrNo(adNetworkName.empty()));
    case ParamType::AD_NETWORK:
      return Text(name, adNetworkName.empty() ? "N/A" : adNetworkName);
    case ParamType::AD_CAMPAIGN_NAME:
      return Text(name, adCampaignName.empty() ? "N/A" : adCampaignName);
    case ParamType::PLAYER_COIN_BALANCE_BEFORE_EVENT:
      return Int(name, facts.coin);
    case ParamType::DYNAMIC_BALANCING:
      return Text(name, "NORMAL");
    case ParamType::NUMBER_OF_ITEMS_USED:
      return Int(name, static_cast<std::int64_t>(box.listUsedBoosterOrder.size()));
    case ParamType::SESSION_TIME_IN_MINUTES:
      // Works on the seconds already rounded up to tens, then truncates: 51 s becomes 60 and
      // reports 1 minute, while 50 s reports 0.
      return Int(name, SessionTimeInSeconds(facts) / 60);
    case ParamType::DEVICE_ID:
      return Text(name, facts.deviceId);
    default:
      // The constant kinds (uid, lives, friends, stars, water and star candy) and Max.
      return Int(name, 0);
  }
}

AppEventParameter AppEventCommonParameters::SetParamFireBaseIncGID(ParamTypeIncGID paramType, int gid,
                                                                   const Facts& facts) {
  const std::string_view name = ParamName(paramType);
  const std::string level = "Lv" + std::to_string(gid);
  const int reach = Reach(facts);
  switch (paramType) {
    // Episodes are 20 levels long: current level 20 gives 19 / 20 + 1 = 1 and level 21 gives 2. An
    // event for level 5 from a player at 21 therefore reads "EP2_Lv5".
    case ParamTypeIncGID::STAGE_NUMBER: {
      // The episode is the player's current level's, not the event's level's.
      const int episode = (facts.currentLevelNo - 1) / 20 + 1;
      return Text(name, "EP" + std::to_string(episode) + "_" + level);
    }
    case ParamTypeIncGID::LEVEL_NUMBER:
    case ParamTypeIncGID::LEVEL_NUMBER_LAST_PLAYED:
      return Text(name, level);
    case ParamTypeIncGID::LEVEL_GAME_MODE: {
      // The lookup is optional; without one the level is reported as a score level.
      const GoalTarget target = facts.goalTargetOf ? facts.goalTargetOf(gid) : GoalTarget::Score;
      return Text(name, std::string(GetGoalTargetName(target)));
    }
    case ParamTypeIncGID::LEVEL_PLAY_TYPE:
      return Text(name, AppEventManager::GetLevelPlayType(gid));
    case ParamTypeIncGID::IS_FIRST_CLEAR:
      // True only while the event's level is still the player's furthest one. Once currentLevelNo
      // has moved from 30 to 31, level 30 no longer counts as a first clear, so the timing of the
      // snapshot matters.
      return Text(name, GetYesOrNo(gid == reach));
    case ParamTypeIncGID::IS_THIS_LEVEL_EVER_CLEARED:
      // -1 stands for no level here. Without this check it would be below any normal reach and be
      // reported as cleared.
      if (gid == -1) return Text(name, "N/A");
      return Text(name, GetYesOrNo(gid < reach));
    default:
      return Int(name, 0);
  }
}

std::string AppEventCommonParameters::GetPlatformName(int storeMarket) {
  switch (storeMarket) {
    case 1:
      return "Mobile Android";
    case 2:
      return "Mobile iOS";
    case 3:
      return "Mobile Amazon";
    case 4:
      return "Mobile OneStore";
    case 5:
      return "Facebook Canvas";
    default:
      return "N/A";
  }
}

// Returns -1 without an install time and 0 on the day of install. After that it counts started
// 24-hour periods, not midnights: 2 hours across midnight give 0.08 + 1, so 1, and 46 hours give
// 1.92 + 1, so 2, even if only one midnight passed.
int AppEventCommonParameters::GetDurationAfterAccountCreated(const Facts& facts) {
  if (facts.installUnixTime <= 0) return -1;
  const engine::DateTime install =
      engine::DateTime::FromUnixSeconds(facts.installUnixTime).InOffset(facts.nowLocal.OffsetMinutes());
  if (install >= facts.nowLocal) return 0;
  if (SameCivilDay(install, facts.nowLocal)) return 0;
  const double days = facts.nowLocal.SecondsSince(install) / 86400.0;
  return std::max(0, static_cast<int>(days + 1.0));
}

// Counts midnights in UTC, so 23:59 to 00:01 is already one day, and the change of day can fall at
// another hour than the player's own midnight. A timestamp in the future gives 0.
int AppEventCommonParameters::GetDurationDays(std::int64_t oldUnixTimeStamp, const engine::DateTime& nowUtc) {
  const engine::DateTime old = engine::DateTime::FromUnixSeconds(oldUnixTimeStamp);
  const engine::DateTime now = nowUtc.ToUtc();
  if (old >= now) return 0;
  if (SameCivilDay(old, now)) return 0;
  return std::max<int>(0, static_cast<int>(CivilDays(now) - CivilDays(old)));
}

int AppEventCommonParameters::GetDurationLocalDays(const engine::DateTime& oldDateTime,
                                                   const engine::DateTime& nowLocal) {
  // Moves the older date into the current offset so that both are read on one calendar. An old
  // time of 23:30 UTC seen from an offset of +120 minutes is 01:30 on the following day.
  const engine::DateTime old = oldDateTime.InOffset(nowLocal.OffsetMinutes());
  if (old >= nowLocal) return 0;
  if (SameCivilDay(old, nowLocal)) return 0;
  return std::max<int>(0, static_cast<int>(CivilDays(nowLocal) - CivilDays(old)));
}

bool AppEventCommonParameters::IsDifferentDay(const engine::DateTime& oldDateTime, const engine::DateTime& nowLocal) {
  const engine::DateTime old = oldDateTime.InOffset(nowLocal.OffsetMinutes());
  // An older date that lies ahead of now is never a different day, so moving the clock back does
  // not trigger a daily change.
  if (old >= nowLocal) return false;
  return !SameCivilDay(old, nowLocal);
}

bool AppEventCommonParameters::IsDifferentDay(const engine::DateTime& oldDateTime) {
  return IsDifferentDay(oldDateTime, engine::DateTime::Now());
}

std::string AppEventCommonParameters::GetCoinNeedForWhatString(AppEventManager::CoinCategory byWhere) {
  switch (static_cast<int>(byWhere)) {
    case 14:
      // This value reads "H_event" in the other table, so the two methods cannot replace each
      // other.
      return "Halloween Slot";
    case 15:
      return "Halloween Event";
    default:
      // 1 to 13 read as the coin category; 14 is the only one the two tables name differently.
      return GetCoinCategroyString(byWhere);
  }
}

// Values without a case, 10 to 13 among them, end as "N/A", and so does 15, which has a name only
// in GetCoinNeedForWhatString.
std::string AppEventCommonParameters::GetCoinCategroyString(AppEventManager::CoinCategory byWhere) {
  switch (static_cast<int>(byWhere)) {
    case 1:
      return "In-Game Item";
    case 2:
      return "Life";
    case 3:
      return "Move+";
    case 4:
      return "Daily Spin";
    case 5:
      return "Play Bonus Game";
    case 6:
      return "Event Popup";
    case 7:
      return "Automatic Popup";
    case 8:
      return "Pre Booster";
    case 9:
      return "Daily Bonus Level Game";
    case 14:
      return "H_event";
    default:
      return "N/A";
  }
}

std::string AppEventCommonParameters::GetWhereSceneType(SceneType sceneType) {
  if (sceneType == SceneType::Lobby) return "Lobby";
  if (sceneType == SceneType::Game) return "In-game";
  return "Etc";
}

// Readable names for the numbers that GetBoosterTypeName turns into short ones. 8 has no case and
// gives "NONE", while the other method returns "Max" for it.
std::string AppEventCommonParameters::GetBoosterName(int boosterType) {
  switch (boosterType) {
    case 0:
      return "Magic Hammer";
    case 1:
      return "Candy Bomb";
    case 2:
      return "Sweet Shuffle";
    case 3:
      return "H Bomb";
    case 4:
      return "V Bomb";
    case 5:
      return "Pre Booster : Move+3";
    case 6:
      return "Pre Booster : 4x1block+2";
    case 7:
      return "Pre Booster : 3X3block+2";
    case 9:
      return "Move+5";
    case 10:
      return "Move+1";
    default:
      return "NONE";
  }
}

std::string_view AppEventCommonParameters::GetBoosterTypeName(int boosterType) {
  static constexpr std::array<std::string_view, 12> names{"Hammer", "CandyPack",   "Shuffle",  "HBomb",
                                                          "VBomb",  "PrePlusMove", "PreHBomb", "PreSimpleBomb",
                                                          "Max",    "Move5",       "Move1",    "NONE"};
  // The position in the table is the booster type, so both ends are checked before indexing; 11
  // and anything outside the table read the same, "NONE".
  if (boosterType < 0 || boosterType >= static_cast<int>(names.size())) return "NONE";
  return names[static_cast<std::size_t>(boosterType)];
}

// The table follows the numeric order of GoalTarget, so a new target needs its name at the
// matching position. A value beyond the table falls back to "Score", which is also the name at
// index 0.
std::string_view AppEventCommonParameters::GetGoalTargetName(GoalTarget target) {
  static constexpr std::array<std::string_view, 11> names{
      "Score",         "BringDown",  "Lurivan", "RescueVS", "RescueMouse",   "RescueGingerMan",
      "BonusRoulette", "BonusScore", "Jelly",   "Digging",  "CollectCracker"};
  const auto i = static_cast<std::int32_t>(target);
  if (i < 0 || i >= static_cast<std::int32_t>(names.size())) return "Score";
  return names[static_cast<std::size_t>(i)];
}

}  // namespace game
