/*
 * Keeps the player's progress, balances, purchases, options and dates in memory and mirrors them
 * to two key-value stores, one plain and one secure. OnStart loads most of this, applies the sound
 * options and starts a repeating tick, plus a web lookup when no country is stored. A typical
 * change bounds the new value, updates the member, writes the store and, for data the server
 * shares, calls MarkUserDataChanged to request a sync. Calls to analytics, ads, scenes and the
 * shop go through PlayerDataHooks, whose entries are tested first because they may be empty.
 */
#include "data/player/PlayerDataManager.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>

#include "data/player/LocationData.h"
#include "data/player/StoredDate.h"
#include "data/server/NetRequestAbTest.h"
#include "data/server/NetworkManager.h"
#include "data/server/ResPacketAbTest.h"
#include "data/server/ServerDataTable.h"
#include "data/util/CommonUtil.h"
#include "data/util/Debug.h"
#include "data/util/Utils.h"
#include "engine/audio/SoundFacility.h"
#include "engine/codec/Json.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"

namespace game {
namespace {

// Saved values are filed under these texts, so altering one, even its spelling, makes existing
// saves read as the default.
constexpr std::string_view KEY_STREAK_CLEAR = "lastLevelStreakClearCount";
constexpr std::string_view KEY_STREAK_FAIL = "lastLevelStreakFailCount";
constexpr std::string_view KEY_LAST_REVIEW = "LastReview";
constexpr std::string_view KEY_LAST_DAILY_BONUS = "LastDailyBonus";
constexpr std::string_view KEY_SWITCH_UI_COUNT = "SwichUICnt";
constexpr std::string_view KEY_NEW_LOBBY_PLAYER = "NewLobbyPlayer";
constexpr std::string_view KEY_NEW_LOBBY_POPUP = "NewLobbyPopUp";
constexpr std::string_view KEY_SALE_COUPON = "SaleCoupon";
constexpr std::string_view KEY_COUNTRY_CODE = "CountryCode";
constexpr std::string_view KEY_FIRST_LAUNCH_TICK = "FirstGameLaunchTick_2";
constexpr std::string_view KEY_FIRST_PLAY = "FirstPlay";
constexpr std::string_view KEY_PAY_COUNT = "P_Count";
constexpr std::string_view KEY_PAY_TOTAL = "P_Total";
constexpr std::string_view KEY_PAY_DATE = "P_Date";
constexpr std::string_view KEY_DOUBLE_SHOP = "P_DoubleShop";
constexpr std::string_view KEY_STEP_PACKAGE = "StepP_Index";
constexpr std::string_view KEY_PIG_COIN = "PigCoin";
constexpr std::string_view KEY_SALE_POINT = "SalePoint";
constexpr std::string_view KEY_SALE_PRICE = "SalePrice";
constexpr std::string_view KEY_LAT_TYPE = "P_LATTYPE";
constexpr std::string_view KEY_LAT_OPEN_COUNT = "P_LATOPEN_CNT";
constexpr std::string_view KEY_LAST_LOGIN = "LastLoginDateTime";
constexpr std::string_view KEY_SESSION_START = "SessionStartDateTime";
constexpr std::string_view KEY_SESSION_END = "SessionEndDateTime";
constexpr std::string_view KEY_COLLECT_ID = "CollectId";
constexpr std::string_view KEY_COLLECT_ORDER = "CollectOrder";
constexpr std::string_view KEY_COLLECT_COUNT = "CollectCnt";
constexpr std::string_view KEY_AB_TEST = "AbTestType";
constexpr std::string_view KEY_AB_TEST_2X2 = "AbTestType_2X2";
// Only a prefix: SetBuyBoosterPack appends the name of the pack.
constexpr std::string_view KEY_BUY_BOOSTER_PACK = "BuyBoosterV2";
constexpr std::string_view KEY_NO_ADS = "NoAds";

constexpr std::int32_t MAX_STEP_PACKAGE_INDEX = 4;
constexpr std::int32_t MAX_STARS = 3;
constexpr std::int32_t DEFAULT_SALE_PRICE = 20;
// Covers the indexes 0 to 2 that GetPreBoosterIndex returns; OnStart sizes markPreBooster and
// runPreBooster with it.
constexpr std::size_t PRE_BOOSTER_COUNT = 3;
// The levels whose first clear is reported as a BI progress step (position + 1).
constexpr std::array<std::int32_t, 12> BI_MILESTONE_LEVELS{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23};

// Narrows a 64-bit result by stopping at the 32-bit limits, so 2147483647 + 1 stays 2147483647.
// Callers must widen an operand before adding, or the overflow happens before this function sees
// the sum.
std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Loading, saving and the backup all build their booster keys here, which keeps the texts the same
// in the three places.
std::string BoosterKey(std::size_t index) {
  return std::string(PlayerDataManager::KEY_HEADER_BOOSTER) + std::to_string(index);
}

// Turns a booster type into an array index, or none when its number is negative or not below Max.
// Callers return on none, so an unknown type changes nothing.
std::optional<std::size_t> BoosterSlot(BoosterType kind) {
  const auto v = static_cast<std::int32_t>(kind);
  if (v < 0 || v >= static_cast<std::int32_t>(BoosterType::Max)) return std::nullopt;
  return static_cast<std::size_t>(v);
}

// Element i belongs to level i + 1. A text that is not a JSON array counts as absent; an element
// that is not a non-negative integer reads 0, so later levels keep their places.
std::map<std::int32_t, std::int32_t> ReadLevelArray(const std::string& text, std::string_view key) {
  std::map<std::int32_t, std::int32_t> levels;
  auto parsed = engine::codec::ParseJson(text);
  if (!parsed || !parsed->is_array()) {
    Debug::LogWarningFormat("the stored {0} is not a JSON array; read as empty", key);
    return levels;
  }
  std::int32_t level = 1;
  // For example, [120,"x",-5,300] gives level 1 the value 120, levels 2 and 3 the value 0, and
  // level 4 the value 300.
  for (const auto& element : *parsed) {
    std::int32_t value = 0;
    if (element.is_number_integer()) engine::codec::ReadValue(element, value);
    levels[level] = std::max(0, value);
    // Leaves before the increment could overflow the signed counter, which would be undefined
    // behaviour.
    if (level == std::numeric_limits<std::int32_t>::max()) break;
    ++level;
  }
  return levels;
}

// The reverse of ReadLevelArray: with a count of 4, the entries 1: 120 and 4: 300 become 120, 0,
// 0, 300. Entries outside 1 to count are dropped, so the caller must choose a count that covers
// every result it wants kept. A negative count is treated as 0.
std::string WriteLevelArray(const std::map<std::int32_t, std::int32_t>& levels, std::int32_t count) {
  std::vector<std::int32_t> values(static_cast<std::size_t>(std::max(0, count)), 0);
  for (const auto& [level, value] : levels) {
    if (level >= 1 && level <= count) values[static_cast<std::size_t>(level - 1)] = value;
  }
  return CommonUtil::ArrayToString(values);
}

// Searches from the top for the first positive value, because zero entries may sit at the end and
// should not lengthen the saved array. The entries 1: 50, 2: 80, 3: 0 give 2; an empty or all-zero
// map gives 0.
std::int32_t HighestRecordedLevel(const std::map<std::int32_t, std::int32_t>& levels) {
  for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
    if (it->second > 0) return it->first;
  }
  return 0;
}

}  // namespace

// The order of steps matters: the sound flags are read before the sound is set, and the timed
// offers receive Init before the routine that calls their Tick is started.
void PlayerDataManager::OnStart() {
  engine::KeyValueStore& plain = Stores().Plain();
  SecureStore& secure = Stores().Secure();
  PlayerDataHooks& hooks = PlayerDataHooks::Get();

  // On a first launch the default is the present time, and writing the value straight back fixes
  // that moment for later launches.
  firstGameLaunchTick = plain.GetInt(KEY_FIRST_LAUNCH_TICK, Utils::ConvertToTimestamp(StoredDate::Now()));
  plain.SetInt(KEY_FIRST_LAUNCH_TICK, firstGameLaunchTick);

  if (hooks.initBiUser) hooks.initBiUser();

  LoadCoinAndBoosters();

  // The key is missing on a new install, so the default 1 means a first player. MarkFirstPlay
  // stores 0 for the next start, while the member is left true for this one.
  IsFirstPlayer = plain.GetInt(KEY_FIRST_PLAY, 1) == 1;
  if (IsFirstPlayer) MarkFirstPlay();

  LoadPayInfo();
  LoadLevelProgress();

  lastLevelStreakClearCount = secure.GetInt(KEY_STREAK_CLEAR, 0);
  lastLevelStreakFailCount = secure.GetInt(KEY_STREAK_FAIL, 0);
  SlotLuckyGaugeValue = secure.GetInt(KEY_SLOT_LUCY_GAUGE_VALUE, 0);
  SaintSlotLuckyGaugeValue = secure.GetInt(KEY_SAINT_SLOT_LUCY_GAUGE_VALUE, 0);
  LoadFirstInstallDate();

  _pigCoin = plain.GetInt(KEY_PIG_COIN, 0);
  _salePoints = plain.GetInt(KEY_SALE_POINT, 0);
  _currentSalePrice = plain.GetInt(KEY_SALE_PRICE, DEFAULT_SALE_PRICE);
  UserLATType = plain.GetText(KEY_LAT_TYPE, "");
  UserLATOpenCnt = plain.GetInt(KEY_LAT_OPEN_COUNT, 0);
  // A missing option reads 1, so music and effects are on until the player turns them off.
  IsOnSoundBGM = plain.GetInt(KEY_OPTION_SOUND_BGM, 1) == 1;
  IsOnSoundEffect = plain.GetInt(KEY_OPTION_SOUND_EFFECT, 1) == 1;

  if (hooks.makeStarterPackTimer) {
    // The factory may return null, and a null timer is not added to the list.
    if (auto timer = hooks.makeStarterPackTimer()) listTimes.push_back(std::move(timer));
  }
  for (const auto& entry : listTimes) {
    if (entry) entry->Init();
  }
  if (hooks.makeOfferData) offerData = hooks.makeOfferData();
  if (offerData) offerData->Init();

  if (hooks.reportBiProgress) hooks.reportBiProgress(0);

  engine::SoundFacility& sound = engine::SoundFacility::Get();
  sound.SetMusicVolume(IsOnSoundBGM ? 1.0f : 0.0f);
  if (hooks.sendRetention) hooks.sendRetention();
  if (!IsOnSoundEffect) {
    sound.StopAllEffects();
    sound.SetEffectsEnabled(false);
  }

  // Without the hook the scene counts as an ordinary one, and the tables are loaded.
  const bool inLevelEditor = hooks.isMapToolScene && hooks.isMapToolScene();
  if (!inLevelEditor) ServerDataTable::Instance().LoadTableFromLocalFile();

  markPreBooster.assign(PRE_BOOSTER_COUNT, false);
  runPreBooster.assign(PRE_BOOSTER_COUNT, false);

  StartRoutine(TimerTick());

  // A stored country spares the web lookup. Otherwise the routine stores its answer and calls
  // checkCountryAD itself, since the code is not known yet at this point.
  countryCode = secure.GetText(KEY_COUNTRY_CODE, "");
  if (countryCode.empty()) {
    StartRoutine(waitCheckCountryCode());
  } else {
    checkCountryAD(countryCode);
  }

  // TimerTick has been started by now, but it tests this pointer on every pass, so the registry is
  // ticked once it is set.
  if (hooks.makeEventStateRegistry) commonUserLocalData = hooks.makeEventStateRegistry();
}

void PlayerDataManager::LoadCoinAndBoosters() {
  SecureStore& secure = Stores().Secure();
  // Saves from before the floor may hold a negative balance or count; both read as 0.
  coin = std::max(0, secure.GetInt(KEY_COIN, 0));
  // A missing key reads 1, so a new player begins with one of each booster, whereas a stored 0
  // stays 0.
  for (std::size_t i = 0; i < BoosterCount.size(); ++i) BoosterCount[i] = std::max(0, secure.GetInt(BoosterKey(i), 1));
}

void PlayerDataManager::LoadPayInfo() {
  engine::KeyValueStore& plain = Stores().Plain();
  PayCount = plain.GetInt(KEY_PAY_COUNT, 0);
  PayTotalDollar = plain.GetFloat(KEY_PAY_TOTAL, 0.0f);
  LastPayUnixTimeStamp = plain.GetInt(KEY_PAY_DATE, 0);
  EnabledDoubleShopCoin = plain.GetInt(KEY_DOUBLE_SHOP, 0) != 0;
  // Written by IncStepPackageIndex, not by SavePayInfo.
  StepPackageIndex = plain.GetInt(KEY_STEP_PACKAGE, 0);
}

void PlayerDataManager::LoadLevelProgress() {
  SecureStore& secure = Stores().Secure();
  // Levels are numbered from 1, so a stored 0 or negative number is raised to 1.
  CurrentLevelNo = std::max(1, secure.GetInt(KEY_LEVEL, 1));
  AllLevelCleared = secure.GetBool(KEY_HEADER_ALL_CLEAR_LEVEL_TAG, false);
  // The default "[0]" is a valid array: a new save gets 0 for level 1 without the warning logged
  // for text that is no array.
  dicPlayedLevelScore = ReadLevelArray(secure.GetText(KEY_HEADER_LEVEL_SCORE, "[0]"), KEY_HEADER_LEVEL_SCORE);
  dicPlayedLevelStarPoint = ReadLevelArray(secure.GetText(KEY_HEADER_LEVEL_STAR, "[0]"), KEY_HEADER_LEVEL_STAR);
}

// Callers in this class update the member and the store first, so that a sync reading them at once
// finds the new value.
void PlayerDataManager::MarkUserDataChanged() { NetworkManager::Instance().SyncUserDataToServer(); }

// Coins.

void PlayerDataManager::Coin(std::int32_t value) { coin = std::max(0, value); }

// A negative amount is accepted as long as the balance does not fall below 0: with 50 coins, -50
// leaves 0, while -51 is refused. The sum is formed in 64 bits so that a huge grant stops at the
// 32-bit maximum instead of wrapping. False means that nothing was changed or saved.
bool PlayerDataManager::IncreaseCoin(std::int32_t amount) {
  const std::int64_t after = static_cast<std::int64_t>(coin) + amount;
  if (after < 0) {
    Debug::LogWarningFormat("a change of {0} coins on a balance of {1} was refused", amount, coin);
    return false;
  }
  coin = Saturate(after);
  SaveCoinData();
  return true;
}

// Refuses a negative amount because subtracting it would add coins, and an amount above the
// balance because the result would be negative. Callers need to check the result before handing
// over what the coins pay for.
bool PlayerDataManager::DecreaseCoin(std::int32_t amount) {
  if (amount < 0 || amount > coin) {
    Debug::LogWarningFormat("spending {0} coins of a balance of {1} was refused", amount, coin);
    return false;
  }
  coin -= amount;
  SaveCoinData();
  return true;
}

// Replaces the balance and saves it. Coin, by contrast, changes only the member and turns a
// negative value into 0 instead of refusing it.
bool PlayerDataManager::SetCoin(std::int32_t amount) {
  if (amount < 0) {
    Debug::LogWarningFormat("a balance of {0} coins was refused", amount);
    return false;
  }
  coin = amount;
  SaveCoinData();
  return true;
}

// The balance is written and flushed before the sync is requested, so the server is not asked to
// take a value the device has yet to save.
void PlayerDataManager::SaveCoinData() {
  Stores().Secure().SetInt(KEY_COIN, coin);
  Stores().Flush();
  MarkUserDataChanged();
}

// Boosters.

void PlayerDataManager::UpdateBoosterData(BoosterType kind, std::int32_t count) {
  const auto slot = BoosterSlot(kind);
  if (!slot) return;
  // The count is absolute, not a change, and a negative one is stored as 0.
  BoosterCount[*slot] = std::max(0, count);
  SaveBoosterData();
  PlayerDataHooks& hooks = PlayerDataHooks::Get();
  // The display is refreshed only while a game scene is reported; a missing isGameScene hook
  // counts as no game scene.
  if (hooks.isGameScene && hooks.isGameScene() && hooks.updateInGameBoosterCounts) hooks.updateInGameBoosterCounts();
}

void PlayerDataManager::IncreaseBoosterData(BoosterType kind, std::int32_t amount, std::int32_t earnedBy) {
  const auto slot = BoosterSlot(kind);
  if (!slot) return;
  // The report carries the stock before the change and a price of 0. With 3 in stock and an amount
  // of 2, the hook receives 2 and 3, and UpdateBoosterData then stores 5.
  const std::int32_t before = BoosterCount[*slot];
  PlayerDataHooks& hooks = PlayerDataHooks::Get();
  if (hooks.sendInGameItemEarned) hooks.sendInGameItemEarned(kind, earnedBy, amount, 0, before);
  UpdateBoosterData(kind, Saturate(static_cast<std::int64_t>(before) + amount));
}

void PlayerDataManager::IncreaseBoosterData(ServerItemIndex item, std::int32_t amount, std::int32_t earnedBy) {
  // The server's item number is first mapped to a booster type, and the other overload then
  // applies its range check to that type.
  IncreaseBoosterData(ServerDataTable::GetBoosterTypeFromServerItemIndex(static_cast<std::int32_t>(item)), amount,
                      earnedBy);
}

void PlayerDataManager::SaveBoosterData() {
  SecureStore& secure = Stores().Secure();
  // All counts are rewritten, not only the changed one, so any count altered in memory is saved
  // along with it.
  for (std::size_t i = 0; i < BoosterCount.size(); ++i) secure.SetInt(BoosterKey(i), BoosterCount[i]);
  Stores().Flush();
  MarkUserDataChanged();
}

// Returns the first position of the type in enableBoosterIndexes. An absent type gives -1, or 0
// when zeroWhenAbsent is set, which a caller cannot tell from a match at position 0.
std::int32_t PlayerDataManager::GetBoosterUiIndexesFromBoosterType(BoosterType kind, bool zeroWhenAbsent) {
  for (std::size_t i = 0; i < enableBoosterIndexes.size(); ++i) {
    if (enableBoosterIndexes[i] == kind) return static_cast<std::int32_t>(i);
  }
  return zeroWhenAbsent ? 0 : -1;
}

std::int32_t PlayerDataManager::GetPreBoosterIndex(BoosterType kind) {
  switch (kind) {
    case BoosterType::PrePlusMove: return 0;
    case BoosterType::PreHBomb: return 1;
    case BoosterType::PreSimpleBomb: return 2;
    // Any other type shares index 0 with PrePlusMove, so a caller that must tell them apart has to
    // check the type itself.
    default: return 0;
  }
}

#ifndef NDEBUG
// Raises the counts in memory only; they reach the store when something later calls
// SaveBoosterData.
void PlayerDataManager::CheatGetMoreBooster() {
  for (auto& count : BoosterCount) count = Saturate(static_cast<std::int64_t>(count) + 1);
  PlayerDataHooks& hooks = PlayerDataHooks::Get();
  if (hooks.updateInGameBoosterCounts) hooks.updateInGameBoosterCounts();
}
#endif

// Rewards.

void PlayerDataManager::RewardServerItem(ServerItemIndex item, std::int32_t count, std::int32_t earnedBy,
                                         std::int32_t gid, bool holdOnUpdateCoin) {
  // Boosters and coins take separate paths with their own saving and reports; gid and
  // holdOnUpdateCoin are used for coins alone.
  switch (item) {
    case ServerItemIndex::BoosterHammer:
    case ServerItemIndex::BoosterCandyPack:
    case ServerItemIndex::BoosterHBomb:
    case ServerItemIndex::BoosterVBomb:
    case ServerItemIndex::PreBoosterPlusMove:
    case ServerItemIndex::PreBoosterHBomb:
    case ServerItemIndex::PreBoosterSimpleBomb:
      IncreaseBoosterData(item, count, earnedBy);
      return;
    case ServerItemIndex::Coin: {
      const std::int32_t before = coin;
      // A refused change ends here, so no earning is reported for coins that were not added.
      if (!IncreaseCoin(count)) return;
      PlayerDataHooks& hooks = PlayerDataHooks::Get();
      if (hooks.setHoldOnUpdateCoin) hooks.setHoldOnUpdateCoin(holdOnUpdateCoin);
      if (hooks.sendCoinEarned) hooks.sendCoinEarned(gid, before, count, coin, earnedBy);
      return;
    }
    default:
      // The shuffle, the coupon points and every number the grant has no use for.
      return;
  }
}

std::string PlayerDataManager::GetRewardCountValue(ServerItemIndex /*item*/, std::int32_t count) {
  return "x " + std::to_string(count);
}

// Level progress.

void PlayerDataManager::UpdateLevelScore(std::int32_t gid, std::int32_t score, std::int32_t stars) {
  // Results count only for levels 1 to CurrentLevelNo. Any other number leaves the records alone,
  // yet the flag is still reset and the progress saved. Only a result for the current level moves
  // the player forward.
  isNewStageClear = false;
  if (gid >= 1 && gid <= CurrentLevelNo) {
    // A replay that does worse keeps the better result.
    std::int32_t& best = dicPlayedLevelScore[gid];
    // A level played for the first time starts from the 0 that the map inserts, and a negative
    // score counts as 0.
    best = std::max(best, std::max(0, score));
    std::int32_t& highest = dicPlayedLevelStarPoint[gid];
    highest = std::max(highest, std::clamp(stars, 0, MAX_STARS));

    if (gid == CurrentLevelNo) {
      // After the last level is cleared the current level stays there, so without this test a
      // replay of it could raise the flags below again.
      if (!AllLevelCleared) {
        PlayerDataHooks& hooks = PlayerDataHooks::Get();
        // Level 20 is also a multiple of 5 but counts only as a bonus level. Level 15 sets the
        // spin-event flag, and only while that event runs. Neither flag is cleared in this method.
        if (gid % 10 == 0) {
          isBonusLevelClear = true;
        } else if (gid % 5 == 0 && hooks.isSeasonSpinEventRunning && hooks.isSeasonSpinEventRunning()) {
          isSeansonSpinEventLevelClear = true;
        }
      }
      isNewStageClear = true;
      // With a limit of 100, clearing level 40 moves to 41. Clearing 100 gives 101, which sets
      // AllLevelCleared, and the number is then pulled back to 100. The comparison has to come
      // before the clamp, which would hide the overrun. The outer max keeps level 1 as the lowest
      // even if the limit is 0.
      const std::int32_t limit = ServerDataTable::GetLimitLevel();
      if (CurrentLevelNo < std::numeric_limits<std::int32_t>::max()) ++CurrentLevelNo;
      if (CurrentLevelNo > limit) AllLevelCleared = true;
      CurrentLevelNo = std::max(1, std::min(limit, CurrentLevelNo));

      // Searches for gid because CurrentLevelNo has already moved on. Level 7 is at position 3 and
      // is reported as step 4; step 0 is the one OnStart sends.
      const auto milestone = std::find(BI_MILESTONE_LEVELS.begin(), BI_MILESTONE_LEVELS.end(), gid);
      PlayerDataHooks& hooks = PlayerDataHooks::Get();
      if (milestone != BI_MILESTONE_LEVELS.end() && hooks.reportBiProgress) {
        hooks.reportBiProgress(static_cast<std::int32_t>(milestone - BI_MILESTONE_LEVELS.begin()) + 1);
      }
    }
  }
  SaveLocalScoreAndStarPoint();
}

void PlayerDataManager::SaveLocalScoreAndStarPoint() {
  // Levels below the current one are written (0 where nothing is recorded), and beyond that every
  // level that holds a result: with every level cleared the last level holds one at the current
  // level, and dropping it would lose it.
  const std::int32_t count = std::max(
      {CurrentLevelNo - 1, HighestRecordedLevel(dicPlayedLevelScore), HighestRecordedLevel(dicPlayedLevelStarPoint)});
  SecureStore& secure = Stores().Secure();
  // Both texts use one count, so a position means the same level in each. With the last level 100
  // cleared, CurrentLevelNo - 1 gives only 99, and a positive result at level 100 raises the count
  // to 100.
  const std::string scores = WriteLevelArray(dicPlayedLevelScore, count);
  const std::string stars = WriteLevelArray(dicPlayedLevelStarPoint, count);
  {
    // A score stored without the level it opens (or the reverse) would be a clear half-saved.
    SaveTransaction clear(Stores());
    // An empty text is not written, so it cannot replace results already stored.
    if (!scores.empty()) secure.SetText(KEY_HEADER_LEVEL_SCORE, scores);
    if (!stars.empty()) secure.SetText(KEY_HEADER_LEVEL_STAR, stars);
    SaveCurrentLevel();
  }
  // The transaction object is destroyed at the closing brace above, so the flush runs after its
  // scope has ended.
  Stores().Flush();
}

void PlayerDataManager::SaveCurrentLevel() {
  SecureStore& secure = Stores().Secure();
  secure.SetInt(KEY_LEVEL, CurrentLevelNo);
  // Stored with the level because the number alone cannot tell whether the last level is still
  // open or already cleared.
  secure.SetBool(KEY_HEADER_ALL_CLEAR_LEVEL_TAG, AllLevelCleared);
  MarkUserDataChanged();
}

// Stores both counters as they stand, so the caller changes the members first. No flush or sync is
// requested here.
void PlayerDataManager::SaveLevelStreakCounts() {
  SecureStore& secure = Stores().Secure();
  secure.SetInt(KEY_STREAK_CLEAR, lastLevelStreakClearCount);
  secure.SetInt(KEY_STREAK_FAIL, lastLevelStreakFailCount);
}

// Purchases and offers.

void PlayerDataManager::SavePayInfo() {
  engine::KeyValueStore& plain = Stores().Plain();
  plain.SetInt(KEY_PAY_COUNT, PayCount);
  plain.SetFloat(KEY_PAY_TOTAL, PayTotalDollar);
  plain.SetInt(KEY_PAY_DATE, LastPayUnixTimeStamp);
  // Stored as 0 or 1, while LoadPayInfo takes any value other than 0 as true.
  plain.SetInt(KEY_DOUBLE_SHOP, EnabledDoubleShopCoin ? 1 : 0);
  MarkUserDataChanged();
}

void PlayerDataManager::IncStepPackageIndex() {
  // Moves up one step and stops at 4: 3 becomes 4, and 4 stays 4 but is still stored and synced.
  StepPackageIndex = std::min(MAX_STEP_PACKAGE_INDEX, StepPackageIndex + 1);
  Stores().Plain().SetInt(KEY_STEP_PACKAGE, StepPackageIndex);
  MarkUserDataChanged();
}

void PlayerDataManager::SetBuyBoosterPack(BoosterPackType packKind) {
  const std::string_view name = BoosterPackTypeName(packKind);
  // A type without a name is ignored, as its key would be the bare prefix.
  if (name.empty()) return;
  const std::string key = std::string(KEY_BUY_BOOSTER_PACK) + std::string(name);
  // The mark is kept under the same key in this map and in the store; no sync is requested here.
  dicSyncToServerEtc[key] = 1;
  Stores().Plain().SetInt(key, 1);
}

// Takes a change, not a new total: a balance of 100 and an amount of 20 give 120 if MAX_PIG_COIN
// allows it. A negative amount takes coins out, down to 0.
void PlayerDataManager::SavePigCoin(std::int32_t amount) {
  _pigCoin = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(static_cast<std::int64_t>(_pigCoin) + amount, 0, MAX_PIG_COIN));
  Stores().Plain().SetInt(KEY_PIG_COIN, _pigCoin);
}

// Reads the store rather than _pigCoin; SavePigCoin writes both, so they agree after it.
std::int32_t PlayerDataManager::getPigCoin() { return Stores().Plain().GetInt(KEY_PIG_COIN, 0); }

void PlayerDataManager::SaveShopSalePoint(std::int32_t points) {
  // This is a change as well: 30 points and -50 give 0. Upwards only the 32-bit limit applies.
  _salePoints = Saturate(std::max<std::int64_t>(0, static_cast<std::int64_t>(_salePoints) + points));
  Stores().Plain().SetInt(KEY_SALE_POINT, _salePoints);
}

std::int32_t PlayerDataManager::GetShopSalePoint() { return Stores().Plain().GetInt(KEY_SALE_POINT, 0); }

// Only the store changes, and _currentSalePrice is left as it was; GetSalePrice reads the store
// and so returns the new price.
void PlayerDataManager::SaveSalePrice(std::int32_t price) { Stores().Plain().SetInt(KEY_SALE_PRICE, price); }

std::int32_t PlayerDataManager::GetSalePrice() { return Stores().Plain().GetInt(KEY_SALE_PRICE, DEFAULT_SALE_PRICE); }

void PlayerDataManager::SaveSaleCoupon(bool on) { Stores().Secure().SetBool(KEY_SALE_COUPON, on); }

bool PlayerDataManager::GetSaleCoupon() { return Stores().Secure().GetBool(KEY_SALE_COUPON, false); }

// Refreshes the member from the store. OnStart does not do this, so call it before relying on
// IsNoAds.
std::int32_t PlayerDataManager::LoadIsBuyNoAds() {
  IsNoAds = Stores().Plain().GetInt(KEY_NO_ADS, 0);
  return IsNoAds;
}

void PlayerDataManager::SetIsBuyNoAds(std::int32_t value) {
  IsNoAds = value;
  Stores().Plain().SetInt(KEY_NO_ADS, value);
}

// Block-collect event progress.

std::int32_t PlayerDataManager::GetCollectIdx() {
  _currentCollectId = Stores().Plain().GetInt(KEY_COLLECT_ID, 1);
  const auto rows = ServerDataTable::Instance().m_dicTableCurrentCollectData.size();
  // With five rows, a stored 6 reads as 1, and with an empty table every index does. The stored
  // number itself is not corrected.
  if (_currentCollectId < 1 || static_cast<std::size_t>(_currentCollectId) > rows) {
    _currentCollectId = 1;
    return 1;
  }
  return _currentCollectId;
}

void PlayerDataManager::SaveCollectIdx(std::int32_t step) {
  const auto rows = ServerDataTable::Instance().m_dicTableCurrentCollectData.size();
  if (_currentCollectId < 1 || static_cast<std::size_t>(_currentCollectId) > rows) _currentCollectId = 1;
  // The step is stored as given; GetCollectIdx bounds it and brings it into the member on the next
  // read.
  Stores().Plain().SetInt(KEY_COLLECT_ID, step);
}

std::int32_t PlayerDataManager::GetCollectCnt() {
  _currentCollectCnt = Stores().Plain().GetInt(KEY_COLLECT_COUNT, 0);
  return _currentCollectCnt;
}

// Adds n to the member, which OnStart does not load, so GetCollectCnt has to bring in the stored
// count first.
void PlayerDataManager::SaveCollectCnt(std::int32_t n) {
  _currentCollectCnt = Saturate(static_cast<std::int64_t>(_currentCollectCnt) + n);
  Stores().Plain().SetInt(KEY_COLLECT_COUNT, _currentCollectCnt);
}

std::int32_t PlayerDataManager::GetCollectOrder() { return Stores().Plain().GetInt(KEY_COLLECT_ORDER, 0); }

void PlayerDataManager::SaveCollectOrder(std::int32_t order) {
  const auto& rows = ServerDataTable::Instance().m_dicTableCollectData;
  // The last event type is that of the row keyed by the row count. When that row is missing
  // there is no known last type, and the cycle starts over from the first order.
  const auto last = rows.find(static_cast<std::int32_t>(rows.size()));
  // If the last event type is 3, orders up to 3 are stored as they are and 4 becomes 0.
  const bool wrap = last == rows.end() || order > last->second.event_type;
  Stores().Plain().SetInt(KEY_COLLECT_ORDER, wrap ? 0 : order);
}

void PlayerDataManager::InitCollect() {
  _currentCollectCnt = 0;
  Stores().Plain().SetInt(KEY_COLLECT_COUNT, 0);
  SaveCollectIdx(1);
  // Moves on to the next event; SaveCollectOrder turns an order past the last one into 0, so the
  // events form a cycle.
  SaveCollectOrder(GetCollectOrder() + 1);
}

// A/B group and lobby flags.

std::string PlayerDataManager::GetAbTest_Type() { return Stores().Plain().GetText(KEY_AB_TEST, ""); }

// Stores whatever adtest_type holds, so the group must be known before the call.
void PlayerDataManager::SaveNewLobby() { Stores().Plain().SetText(KEY_AB_TEST, adtest_type); }

void PlayerDataManager::SetSwichUICnt() {
  SecureStore& secure = Stores().Secure();
  // No member holds this count: it is read from the store, raised by one and written back,
  // stopping at the 32-bit maximum.
  secure.SetInt(KEY_SWITCH_UI_COUNT, Saturate(static_cast<std::int64_t>(secure.GetInt(KEY_SWITCH_UI_COUNT, 0)) + 1));
}

std::int32_t PlayerDataManager::GetSwichUICnt() { return Stores().Secure().GetInt(KEY_SWITCH_UI_COUNT, 0); }

void PlayerDataManager::FirstNewLobbyPlayer(bool on) { Stores().Secure().SetBool(KEY_NEW_LOBBY_PLAYER, on); }

bool PlayerDataManager::GetNewLobbyPlayer() { return Stores().Secure().GetBool(KEY_NEW_LOBBY_PLAYER, false); }

void PlayerDataManager::NewLobbyPopup(bool on) { Stores().Secure().SetBool(KEY_NEW_LOBBY_POPUP, on); }

bool PlayerDataManager::GetNewLobbyPopup() { return Stores().Secure().GetBool(KEY_NEW_LOBBY_POPUP, false); }

bool PlayerDataManager::Get2X2AB_Test() {
  engine::KeyValueStore& plain = Stores().Plain();
  // Fills in group "a" only when none is stored, so a group assigned earlier is kept.
  if (plain.GetText(KEY_AB_TEST_2X2, "").empty()) plain.SetText(KEY_AB_TEST_2X2, "a");
  // The 2 x 2 square is on for every group.
  return true;
}

void PlayerDataManager::SaveAbTest_Type() {
  if (ServerDataTable::Instance().ABTEST_ON != 1) return;
  // The reply may come after this object is gone, so the callback holds a Ref and continues only
  // if Get returns a pointer; a bare this could dangle.
  engine::Ref<PlayerDataManager> self(this);
  NetRequestAbTest::Request([self](const ResPacketAbTest* reply) {
    if (PlayerDataManager* player = self.Get()) player->callBackAbTest(reply);
  });
}

void PlayerDataManager::callBackAbTest(const ResPacketAbTest* reply) {
  if (reply != nullptr && !reply->IsError() && reply->m_ABTEST_INFO) {
    const PacketDataABTestInfo& info = reply->m_ABTEST_INFO->abtest_info;
    // Must be set before SaveAbTest runs, because that method stores this member.
    adtest_type = info.abtest_type;
    PlayerDataHooks& hooks = PlayerDataHooks::Get();
    if (hooks.sendAbTest) hooks.sendAbTest(adtest_type);
    SaveAbTest(info.abtest_name);
    return;
  }
  // Without a usable reply the test name comes from the loaded table and group "a" is stored for
  // it. The member stays unchanged and no hook is called.
  const std::string& name = ServerDataTable::Instance().ABTEST_NAME;
  if (name == "UI/UX") {
    Stores().Plain().SetText(KEY_AB_TEST, "a");
  } else if (name == "2X2") {
    Stores().Plain().SetText(KEY_AB_TEST_2X2, "a");
  }
}

// The name selects which test's key receives the group; any other name stores nothing.
void PlayerDataManager::SaveAbTest(std::string_view name) {
  if (name == "UI/UX") {
    Stores().Plain().SetText(KEY_AB_TEST, adtest_type);
  } else if (name == "2X2") {
    Stores().Plain().SetText(KEY_AB_TEST_2X2, adtest_type);
  }
}

// Dates.

void PlayerDataManager::LoadLastLoginDateTime() {
  engine::KeyValueStore& plain = Stores().Plain();
  const engine::DateTime now = StoredDate::Now();
  // The member receives the previous login and the store the present one, so the old text must be
  // read before it is overwritten. Text that cannot be parsed counts as no earlier login.
  if (auto stored = StoredDate::ParseLocal(plain.GetText(KEY_LAST_LOGIN, ""))) {
    IsFirstAppInstall = false;
    IsFirstSession = false;
    lastLoginDateTime = *stored;
  } else {
    IsFirstAppInstall = true;
    lastLoginDateTime = now;
  }
  plain.SetText(KEY_LAST_LOGIN, StoredDate::ToText(now));
  plain.Flush();
}

void PlayerDataManager::LoadLastDailyBonusDate() {
  auto stored = StoredDate::ParseLocal(Stores().Secure().GetText(KEY_LAST_DAILY_BONUS, ""));
  // Without a readable date, yesterday is used, so GetDayGap up to today gives 1.
  lastRecvDailyBonusDateTime = stored ? *stored : StoredDate::Now().AddDays(-1);
}

void PlayerDataManager::SetDailyBonusReceived() {
  // The member and the store take the same clock reading, so they describe the same moment.
  lastRecvDailyBonusDateTime = StoredDate::Now();
  Stores().Secure().SetText(KEY_LAST_DAILY_BONUS, StoredDate::ToText(lastRecvDailyBonusDateTime));
  MarkUserDataChanged();
}

// The date handled here is that of the last review. If none can be read, the present time is taken
// and stored, so later starts find the same starting point.
void PlayerDataManager::LoadFirstInstallDate() {
  if (auto stored = StoredDate::ParseLocal(Stores().Secure().GetText(KEY_LAST_REVIEW, ""))) {
    lastReviewDateTime = *stored;
    return;
  }
  lastReviewDateTime = StoredDate::Now();
  SetReviewReceived();
}

// Stores the member as it stands, so the caller sets lastReviewDateTime first; the clock is not
// read here.
void PlayerDataManager::SetReviewReceived() {
  Stores().Secure().SetText(KEY_LAST_REVIEW, StoredDate::ToText(lastReviewDateTime));
}

// Counts calendar days and ignores the time of day: 23:59 on 31 January to 00:01 on 1 February is
// 1, and two times on one date give 0. If the second date is earlier, as after the clock is set
// back, the result is 0 and not negative.
std::int32_t PlayerDataManager::GetDayGap(const engine::DateTime& before, const engine::DateTime& after) {
  const std::int64_t from = engine::DaysFromCivil(before.Year(), before.Month(), before.Day());
  const std::int64_t to = engine::DaysFromCivil(after.Year(), after.Month(), after.Day());
  return to <= from ? 0 : Saturate(to - from);
}

void PlayerDataManager::SetSessionStartDateTimeString() {
  Stores().Plain().SetText(KEY_SESSION_START, StoredDate::ToText(StoredDate::Now()));
}

void PlayerDataManager::SetSessionEndDateTimeString() {
  Stores().Plain().SetText(KEY_SESSION_END, StoredDate::ToText(StoredDate::Now()));
}

// Returns an empty text when no session start has been stored.
std::string PlayerDataManager::GetSessionStartDateTimeString() { return Stores().Plain().GetText(KEY_SESSION_START, ""); }

std::string PlayerDataManager::GetSessionEndDateTimeString() { return Stores().Plain().GetText(KEY_SESSION_END, ""); }

// Other operations.

std::string PlayerDataManager::GetDeviceID() {
  // Looks in memory, then in the store, and asks the platform last. Storing that answer lets later
  // starts return the same id without asking again.
  if (!deviceID.empty()) return deviceID;
  engine::KeyValueStore& plain = Stores().Plain();
  deviceID = plain.GetText(KEY_DEVICE_ID, "");
  if (deviceID.empty()) {
    engine::Platform platform(plain);
    deviceID = platform.DeviceId();
    plain.SetText(KEY_DEVICE_ID, deviceID);
  }
  return deviceID;
}

void PlayerDataManager::MarkFirstPlay() { Stores().Plain().SetInt(KEY_FIRST_PLAY, 0); }

// Stores the two flags and applies them at once, so the caller sets the members first. Music is
// silenced through its volume and effects through their switch.
void PlayerDataManager::SaveOptionSound() {
  engine::KeyValueStore& plain = Stores().Plain();
  plain.SetInt(KEY_OPTION_SOUND_BGM, IsOnSoundBGM ? 1 : 0);
  plain.SetInt(KEY_OPTION_SOUND_EFFECT, IsOnSoundEffect ? 1 : 0);
  engine::SoundFacility& sound = engine::SoundFacility::Get();
  sound.SetMusicVolume(IsOnSoundBGM ? 1.0f : 0.0f);
  sound.SetEffectsEnabled(IsOnSoundEffect);
}

void PlayerDataManager::SaveSlotGameData() { Stores().Secure().SetInt(KEY_SLOT_LUCY_GAUGE_VALUE, SlotLuckyGaugeValue); }

void PlayerDataManager::SaveSaintSlotGameData() {
  Stores().Secure().SetInt(KEY_SAINT_SLOT_LUCY_GAUGE_VALUE, SaintSlotLuckyGaugeValue);
}

void PlayerDataManager::SaveLATType(std::string_view type) {
  // An unchanged type returns early and so keeps its open count; a new type starts counting from
  // 0.
  if (type == UserLATType) return;
  UserLATType = std::string(type);
  ResetLATOpenCnt();
  Stores().Plain().SetText(KEY_LAT_TYPE, UserLATType);
}

void PlayerDataManager::ResetLATOpenCnt() {
  UserLATOpenCnt = 0;
  Stores().Plain().SetInt(KEY_LAT_OPEN_COUNT, 0);
}

void PlayerDataManager::SaveLATOpenCnt() {
  UserLATOpenCnt = Saturate(static_cast<std::int64_t>(UserLATOpenCnt) + 1);
  Stores().Plain().SetInt(KEY_LAT_OPEN_COUNT, UserLATOpenCnt);
}

std::string PlayerDataManager::GetJsonSaveDataForBackup() {
  engine::Json backup = engine::Json::object();
  // Read straight from the store, so it is empty if no device id has been saved yet. The level and
  // booster counts below come from memory.
  backup["Device"] = Stores().Plain().GetText(KEY_DEVICE_ID, "");
  backup["LocalGid"] = CurrentLevelNo;
  for (std::size_t i = 0; i < BoosterCount.size(); ++i) backup[BoosterKey(i)] = BoosterCount[i];
  return engine::codec::DumpJson(backup);
}

// Tick and country.

engine::Routine PlayerDataManager::TimerTick() {
  for (;;) {
    // A copy: a tick may add or drop timed offers.
    const std::vector<std::shared_ptr<PlayerTimedState>> timers = listTimes;
    // The copied shared pointers also keep a timer alive until the pass ends, even if its own tick
    // removes it from listTimes.
    for (const auto& timer : timers) {
      if (timer) timer->Tick();
    }
    if (commonUserLocalData) commonUserLocalData->Tick();
    // Gives control back between passes, which the endless loop would otherwise not do; at most
    // about ten passes run per second.
    co_await engine::RealSeconds{0.1f};
  }
}

engine::Routine PlayerDataManager::waitCheckCountryCode() {
  const std::optional<std::string> url = GeolocationSettings::Current().LookupUrl();
  // With no usable host or key the routine ends without a request, and the country stays empty.
  if (!url) co_return;
  engine::HttpRequest request = engine::HttpRequest::Get(*url);
  // The lookup sends nothing of the player's, so it may follow the service to another accepted
  // address.
  request.redirects = engine::HttpRequest::Redirects::FollowAccepted;
  engine::HttpOp op = engine::HttpClient::Default().Send(std::move(request));
  engine::HttpResponse response = co_await op;
  // A failed lookup changes nothing; the next start of the app asks again.
  if (response.result != engine::HttpResult::Ok || response.status < 200 || response.status >= 300) co_return;
  const std::optional<LocationData> location = LocationData::FromReply(response.Text());
  if (!location) co_return;
  // Reached only with a checked two-letter code. This matters because a stored code stops later
  // starts from asking again.
  countryCode = location->countryCode;
  Stores().Secure().SetText(KEY_COUNTRY_CODE, countryCode);
  checkCountryAD(countryCode);
}

// Expects upper-case codes, which FromReply produces. The flag is only switched on here; for other
// countries the hook is not called, not even with false.
void PlayerDataManager::checkCountryAD(std::string_view code) {
  if (code != "IN" && code != "ID" && code != "PH") return;
  PlayerDataHooks& hooks = PlayerDataHooks::Get();
  if (hooks.setSelectedInterstitialCountryAD) hooks.setSelectedInterstitialCountryAD(true);
}

}  // namespace game
