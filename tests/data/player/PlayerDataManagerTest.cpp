/*
 * Runs the player data manager through a headless App and checks what it keeps in memory, what it
 * writes to the plain and secure stores, and what it reads back. Tests on the PlayerData suite
 * begin with the first frame already run, change the player, and often restart the App on the same
 * folder so that stored values have to supply the answers. The network suite boots later, after
 * each test has scripted its replies and settings. Hooks, tables and geolocation settings are
 * shared by the process, so order matters: what start-up reads is set before the boot, and table
 * values a test depends on are set after it.
 */
#include "data/player/PlayerDataManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/player/PlayerDataFixture.h"
#include "data/player/PlayerStores.h"
#include "data/player/StoredDate.h"
#include "data/server/NetworkManager.h"
#include "data/server/CollectTableRow.h"
#include "data/server/ServerDataTable.h"
#include "data/util/Debug.h"
#include "engine/app/App.h"
#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/net/FakeTransport.h"
#include "engine/storage/MemorySettings.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"

namespace game {
namespace {

using test_support::PlayerDataFixture;

// Wraps the map construction in a call, because the commas of a bare braced map would split the
// arguments of an EXPECT macro. The pair's key is const to match the map's own element type, so
// the list goes straight to the constructor. An empty list gives an empty map.
std::map<std::int32_t, std::int32_t> Levels(std::initializer_list<std::pair<const std::int32_t, std::int32_t>> l) {
  return std::map<std::int32_t, std::int32_t>(l);
}

class PlayerData : public PlayerDataFixture {};

TEST_F(PlayerData, AFreshInstallStartsWithTheDefaultsAndMarksItsFirstLaunch) {
  EXPECT_EQ(player->Coin(), 0);
  EXPECT_EQ(player->BoosterCount, (std::array<std::int32_t, 8>{1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(player->CurrentLevelNo, 1);
  EXPECT_FALSE(player->AllLevelCleared);
  EXPECT_TRUE(player->IsOnSoundBGM);
  EXPECT_TRUE(player->IsOnSoundEffect);
  EXPECT_EQ(player->_currentSalePrice, 20);
  EXPECT_EQ(player->UserLATType, "");
  EXPECT_EQ(player->markPreBooster.size(), 3u);
  EXPECT_EQ(player->runPreBooster.size(), 3u);

  // This session still plays as a first player; the next one does not.
  EXPECT_TRUE(player->IsFirstPlayer);
  // The fallback is 1, so reading 0 proves that the first frame wrote the mark and did not just
  // leave it missing.
  EXPECT_EQ(Plain().GetInt("FirstPlay", 1), 0);
  EXPECT_EQ(PlayerDataManager::firstGameLaunchTick, START_UNIX);
  EXPECT_EQ(Plain().GetInt("FirstGameLaunchTick_2", 0), START_UNIX);
  EXPECT_EQ(Secure().GetText("LastReview", ""), "2025-01-01T00:00:00+00:00");

  player->LoadLastLoginDateTime();
  EXPECT_TRUE(player->IsFirstAppInstall);
  EXPECT_TRUE(player->IsFirstSession);

  // Restart() takes the time from the old App's fake clock and sets it on the new one, so the
  // advance has to come before the restart to be seen by it.
  Clock().AdvanceSeconds(3 * 86400);
  Restart();
  EXPECT_FALSE(player->IsFirstPlayer);
  EXPECT_EQ(PlayerDataManager::firstGameLaunchTick, START_UNIX) << "the first launch's value stays";
  player->LoadLastLoginDateTime();
  EXPECT_FALSE(player->IsFirstAppInstall);
  EXPECT_FALSE(player->IsFirstSession);

  // The retention runs from the first launch to the login before this one.
  Clock().AdvanceSeconds(4 * 86400);
  // Logins now stand at day 0, day 3 and day 7. The retention is 3 and not 7, because loading the
  // login date works with the one stored on day 3.
  Restart();
  player->LoadLastLoginDateTime();
  EXPECT_EQ(player->GetRetension(), 3);
}

// The values differ from those of a fresh install, so a value that was never saved shows up as its
// default after the restart and fails the check.
TEST_F(PlayerData, EverySavedValueIsReadBackAfterARestart) {
  ASSERT_TRUE(player->SetCoin(1234));
  // UpdateBoosterData takes the new count, not a change to it: the slot starts at 1 and is read
  // back as 7, not 8.
  player->UpdateBoosterData(BoosterType::VBomb, 7);
  // The levels are cleared in order, because a clear moves the player on only from the current
  // level: 1 leads to 2, and 2 to the 3 expected below.
  player->UpdateLevelScore(1, 900, 2);
  player->UpdateLevelScore(2, 1500, 3);
  player->PayCount = 2;
  player->PayTotalDollar = 4.98f;
  player->EnabledDoubleShopCoin = true;
  player->SavePayInfo();
  player->IncStepPackageIndex();
  player->SavePigCoin(40);
  player->SaveShopSalePoint(12);
  player->SaveSalePrice(50);
  player->IsOnSoundBGM = false;
  player->SaveOptionSound();
  player->lastLevelStreakClearCount = 4;
  player->SaveLevelStreakCounts();
  player->SlotLuckyGaugeValue = 33;
  player->SaveSlotGameData();
  player->SaveLATType("LAT_ON");
  player->SaveLATOpenCnt();
  player->SaveSaleCoupon(true);

  Restart();
  EXPECT_EQ(player->Coin(), 1234);
  EXPECT_EQ(player->BoosterCount[static_cast<std::size_t>(BoosterType::VBomb)], 7);
  EXPECT_EQ(player->CurrentLevelNo, 3);
  EXPECT_EQ(player->dicPlayedLevelScore, Levels({{1, 900}, {2, 1500}}));
  EXPECT_EQ(player->dicPlayedLevelStarPoint, Levels({{1, 2}, {2, 3}}));
  EXPECT_EQ(player->PayCount, 2);
  EXPECT_FLOAT_EQ(player->PayTotalDollar, 4.98f);
  EXPECT_TRUE(player->EnabledDoubleShopCoin);
  EXPECT_EQ(player->StepPackageIndex, 1);
  EXPECT_EQ(player->_pigCoin, 40);
  EXPECT_EQ(player->_salePoints, 12);
  EXPECT_EQ(player->_currentSalePrice, 50);
  EXPECT_FALSE(player->IsOnSoundBGM);
  EXPECT_EQ(player->lastLevelStreakClearCount, 4);
  EXPECT_EQ(player->SlotLuckyGaugeValue, 33);
  EXPECT_EQ(player->UserLATType, "LAT_ON");
  EXPECT_EQ(player->UserLATOpenCnt, 1);
  EXPECT_TRUE(player->GetSaleCoupon());
  // The stored forms other readers (and older builds) rely on.
  EXPECT_EQ(Secure().GetText("LvS", ""), "[900,1500]");
  EXPECT_EQ(Secure().GetText("LvP", ""), "[2,3]");
  EXPECT_EQ(Secure().GetInt("LocalGid", 0), 3);
  // False is stored as the number 0. The fallback of -1 tells that apart from a key that was never
  // written.
  EXPECT_EQ(Plain().GetInt("SoundBGM", -1), 0);
}

// One clear to try: the level, what the season spin hook answers, and the two popup flags expected
// afterwards.
struct FirstClearCase {
  std::int32_t level;
  bool seasonSpinRunning;
  bool bonus;
  bool seasonSpin;
};

TEST_F(PlayerData, AFirstClearSetsThePopupFlagsOfItsLevel) {
  // Levels 10 and 20 raise the bonus flag, and 20 does so without the season spin flag even while
  // that event runs. Level 15 raises the season spin flag if the event is running and otherwise
  // nothing. Level 7 raises neither.
  const FirstClearCase cases[] = {
      {10, false, true, false}, {15, true, false, true}, {15, false, false, false}, {20, true, true, false},
      {7, true, false, false},
  };
  for (const FirstClearCase& c : cases) {
    SCOPED_TRACE(c.level);
    PlayerDataHooks::Get().isSeasonSpinEventRunning = [c] { return c.seasonSpinRunning; };
    // Both flags are cleared by hand, so one left up by the case before cannot pass for a result
    // of this one.
    player->isBonusLevelClear = player->isSeansonSpinEventLevelClear = false;
    // The clear counts as a first one because the level equals the current level. With a higher
    // current level it would be a replay, and isNewStageClear would stay false.
    player->CurrentLevelNo = c.level;
    player->UpdateLevelScore(c.level, 100, 1);
    EXPECT_TRUE(player->isNewStageClear);
    EXPECT_EQ(player->CurrentLevelNo, c.level + 1);
    EXPECT_EQ(player->isBonusLevelClear, c.bonus);
    EXPECT_EQ(player->isSeansonSpinEventLevelClear, c.seasonSpin);
  }
}

TEST_F(PlayerData, AReplayKeepsTheBestScoreAndTheHighestStars) {
  player->CurrentLevelNo = 5;
  player->UpdateLevelScore(3, 2000, 2);
  EXPECT_FALSE(player->isNewStageClear);
  EXPECT_EQ(player->CurrentLevelNo, 5);
  // Score and stars are kept apart, each at its own best. After 2000 with 2 stars, 1200 with 3 and
  // 900 with 1, the record is 2000 with 3 stars, a pair that no single run achieved.
  player->UpdateLevelScore(3, 1200, 3);
  player->UpdateLevelScore(3, 900, 1);
  EXPECT_EQ(player->dicPlayedLevelScore[3], 2000);
  EXPECT_EQ(player->dicPlayedLevelStarPoint[3], 3);
  player->UpdateLevelScore(3, 2600, 0);
  EXPECT_EQ(player->dicPlayedLevelScore[3], 2600);
  EXPECT_EQ(player->dicPlayedLevelStarPoint[3], 3);
  // With 5 as the current level, the array covers levels 1 to 4. Levels 1, 2 and 4 have no result
  // and are written as 0, which keeps level 3 at its position.
  EXPECT_EQ(Secure().GetText("LvS", ""), "[0,0,2600,0]") << "one element per level below the current one";
  EXPECT_EQ(Secure().GetText("LvP", ""), "[0,0,3,0]");

  // A level not yet reached records nothing.
  player->UpdateLevelScore(9, 5000, 3);
  EXPECT_EQ(player->dicPlayedLevelScore.count(9), 0u);
  EXPECT_EQ(player->CurrentLevelNo, 5);
}

TEST_F(PlayerData, ClearingTheLastLevelKeepsItsResultAndStaysAtTheLimit) {
  ServerDataTable::MAX_LEVEL = 3;
  // The current level goes from 1 to 2 to 3 and then stays, since 3 is the limit. The last clear
  // is therefore told by AllLevelCleared and not by the level number.
  for (std::int32_t level = 1; level <= 3; ++level) player->UpdateLevelScore(level, level * 100, 3);
  EXPECT_TRUE(player->AllLevelCleared);
  EXPECT_EQ(player->CurrentLevelNo, 3);
  // Levels below the current one would give just two elements here. Once all levels are cleared
  // the last one is included too, or its 300 would be lost at the next start.
  EXPECT_EQ(Secure().GetText("LvS", ""), "[100,200,300]");

  Restart();
  // The start loads the tables, whose limit replaces the one set above.
  ServerDataTable::MAX_LEVEL = 3;
  EXPECT_TRUE(player->AllLevelCleared);
  EXPECT_EQ(player->dicPlayedLevelScore, Levels({{1, 100}, {2, 200}, {3, 300}}));
  // Replaying the last level leaves it the current one and keeps the better score.
  player->UpdateLevelScore(3, 250, 1);
  EXPECT_EQ(player->CurrentLevelNo, 3);
  EXPECT_EQ(player->dicPlayedLevelScore[3], 300);
}

TEST_F(PlayerData, WithNothingClearedTheArraysAreEmpty) {
  // The current level is 1, so there is no level below it to write. The fallback "?" shows that an
  // empty array was really stored.
  player->SaveLocalScoreAndStarPoint();
  EXPECT_EQ(Secure().GetText("LvS", "?"), "[]");
  EXPECT_EQ(Secure().GetText("LvP", "?"), "[]");
}

TEST_F(PlayerData, StoredScoreTextsThatAreNoIntegerArraysReadAsFarAsTheyCan) {
  // An element that is not a whole number of 0 or more becomes 0 but keeps its place, so later
  // scores still belong to their levels: in the second case 30 stays with level 3. Text that is no
  // JSON array gives no scores at all.
  const std::tuple<std::string, std::map<std::int32_t, std::int32_t>> cases[] = {
      {"[10,20,30]", Levels({{1, 10}, {2, 20}, {3, 30}})},
      {"[10,\"x\",30]", Levels({{1, 10}, {2, 0}, {3, 30}})},
      {"[10,-5,2.5]", Levels({{1, 10}, {2, 0}, {3, 0}})},
      {"{\"1\":10}", Levels({})},
      {"not json", Levels({})},
      {"", Levels({})},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    // The text goes into the store directly, past the manager's own writer, and the restart makes
    // the manager load it.
    Secure().SetText("LvS", text);
    Restart();
    EXPECT_EQ(player->dicPlayedLevelScore, expected);
  }
}

TEST_F(PlayerData, CoinsNeverGoBelowZero) {
  ASSERT_TRUE(player->SetCoin(100));
  // The price is one coin above the balance, the smallest that must be refused. The gain of -101
  // below tests the same edge, as it would leave -1.
  EXPECT_FALSE(player->DecreaseCoin(101));
  EXPECT_EQ(player->Coin(), 100);
  EXPECT_FALSE(player->DecreaseCoin(-5)) << "a negative price is no way to earn coins";
  EXPECT_FALSE(player->IncreaseCoin(-101));
  EXPECT_FALSE(player->SetCoin(-1));
  EXPECT_EQ(player->Coin(), 100);
  EXPECT_EQ(Secure().GetInt("CCC", -1), 100) << "a refused change writes nothing";

  EXPECT_TRUE(player->DecreaseCoin(100));
  EXPECT_EQ(player->Coin(), 0);
  player->Coin(-20);
  EXPECT_EQ(player->Coin(), 0);

  // Written straight to the store, because SetCoin refuses a negative amount and could not produce
  // such a save.
  Secure().SetInt("CCC", -300);
  Restart();
  EXPECT_EQ(player->Coin(), 0) << "a negative balance of an older save reads as 0";
}

TEST_F(PlayerData, InstalledStoresTakeEveryWriteInPlaceOfTheApps) {
  engine::MemorySettings plain;
  MemorySecureStore secure;
  FixedPlayerStores stores(plain, secure);
  // The manager has already started on the App's stores. That its next writes land in the new ones
  // shows that it looks up the current stores at the time of writing.
  PlayerStores::Install(&stores);
  ASSERT_TRUE(player->SetCoin(9));
  player->SavePigCoin(5);
  // The App's stores must be back before the checks, since Secure() and Plain() go through the
  // current ones. It must also happen before the local stores go out of scope, as they are
  // destroyed at the end of this test.
  PlayerStores::Install(nullptr);
  EXPECT_EQ(secure.GetInt("CCC", -1), 9);
  EXPECT_EQ(plain.GetInt("PigCoin", -1), 5);
  EXPECT_FALSE(Secure().Has("CCC"));
  EXPECT_FALSE(Plain().Has("PigCoin"));
}

TEST(PlayerDataMemoryApp, EncipheredValuesNeverFallBackOnThePlainSettings) {
  engine::AppConfig cfg = engine::AppConfig::Headless();
  cfg.memorySettings = true;
  engine::App app(cfg);
  // With settings in memory the App has no enciphered store, which is the condition this test
  // needs. The player data must then find another secure store and not use the plain settings.
  ASSERT_EQ(app.Secure(), nullptr);
  PlayerDataManager& player = PlayerDataManager::Instance();
  app.Step();
  ASSERT_TRUE(player.SetCoin(77));
  EXPECT_FALSE(app.Settings().Has("CCC"));
  EXPECT_EQ(PlayerStores::Current().Secure().GetInt("CCC", -1), 77);
}

TEST(PlayerDataMemoryApp, EachAppInMemoryStartsWithoutTheEncipheredValuesOfTheOneBefore) {
  engine::AppConfig cfg = engine::AppConfig::Headless();
  cfg.memorySettings = true;
  // Made one after the other in the same place, as the levels of one level test are.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // The App is destroyed at the end of each pass, so the second may well get the first one's
    // address. A memory store told apart by that address alone would still hold the 3 written in
    // the first pass.
    engine::App app(cfg);
    SecureStore& secure = PlayerStores::Current().Secure();
    EXPECT_FALSE(secure.Has("lastLevelStreakClearCount"));
    secure.SetInt("lastLevelStreakClearCount", 3);
  }
}

TEST_F(PlayerData, ACoinChangeMarksTheUserDataForTheServer) {
  NetworkManager& network = NetworkManager::Instance();
  // The manager is shared and earlier changes may have set the mark, so it is cleared first to tie
  // it to this coin change.
  network.syncToServer = false;
  ASSERT_TRUE(player->IncreaseCoin(5));
  EXPECT_TRUE(network.syncToServer);
}

// An item with the coins it should add and the booster it should raise. Without a booster, all
// counts must stay as they were.
struct RewardCase {
  std::int32_t item;
  std::int32_t coins;
  std::optional<BoosterType> booster;
};

TEST_F(PlayerData, RewardServerItemGrantsCoinsAndBoostersAndIgnoresTheRest) {
  const RewardCase cases[] = {
      {1, 5, std::nullopt},
      {7, 0, BoosterType::Hammer},
      {8, 0, BoosterType::CandyPack},
      {17, 0, BoosterType::HBomb},
      {18, 0, BoosterType::VBomb},
      {19, 0, BoosterType::PrePlusMove},
      {20, 0, BoosterType::PreHBomb},
      {21, 0, BoosterType::PreSimpleBomb},
      {0, 0, std::nullopt},
      {2, 0, std::nullopt},
      {9, 0, std::nullopt},
      {16, 0, std::nullopt},
      {22, 0, std::nullopt},
      {30, 0, std::nullopt},
      {31, 0, std::nullopt},
      {-1, 0, std::nullopt},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.item);
    // Balance and counts go back to known values before each item, and the counts are saved so
    // that the store starts from 1 as well. A granted booster then reads 1 + 5 = 6.
    ASSERT_TRUE(player->SetCoin(50));
    player->BoosterCount.fill(1);
    player->SaveBoosterData();
    player->RewardServerItem(static_cast<ServerItemIndex>(c.item), 5, 0, 12, false);
    EXPECT_EQ(player->Coin(), 50 + c.coins);
    // All slots are checked, in memory and in the store, so a reward credited to the wrong booster
    // fails as well as a missing one.
    for (std::size_t i = 0; i < player->BoosterCount.size(); ++i) {
      const bool granted = c.booster && static_cast<std::size_t>(*c.booster) == i;
      EXPECT_EQ(player->BoosterCount[i], granted ? 6 : 1) << "booster " << i;
      EXPECT_EQ(Secure().GetInt("Booster_" + std::to_string(i), -1), granted ? 6 : 1);
    }
  }
}

TEST_F(PlayerData, ACoinRewardHoldsTheCoinBarAndReportsBothBalances) {
  std::vector<std::int32_t> earned;
  bool held = false;
  // The hook receives its values in another order than RewardServerItem does: the call passes
  // amount 20, by 4, gid 12, and the hook gets gid 12, before 30, amount 20, after 50, by 4.
  PlayerDataHooks::Get().sendCoinEarned = [&earned](int gid, int before, int amount, int after, int by) {
    earned = {gid, before, amount, after, by};
  };
  PlayerDataHooks::Get().setHoldOnUpdateCoin = [&held](bool hold) { held = hold; };
  ASSERT_TRUE(player->SetCoin(30));
  player->RewardServerItem(ServerItemIndex::Coin, 20, 4, 12, true);
  EXPECT_TRUE(held);
  EXPECT_EQ(earned, (std::vector<std::int32_t>{12, 30, 20, 50, 4}));
  EXPECT_EQ(PlayerDataManager::GetRewardCountValue(ServerItemIndex::Coin, 20), "x 20");
}

TEST_F(PlayerData, ABoosterGainReportsTheCountBeforeItAndCountsNeverGoNegative) {
  std::vector<int> event;
  int refreshed = 0;
  PlayerDataHooks::Get().sendInGameItemEarned = [&event](BoosterType kind, int by, int amount, int price, int stock) {
    event = {static_cast<int>(kind), by, amount, price, stock};
  };
  PlayerDataHooks::Get().isGameScene = [] { return true; };
  PlayerDataHooks::Get().updateInGameBoosterCounts = [&refreshed] { ++refreshed; };
  player->IncreaseBoosterData(ServerItemIndex::BoosterHBomb, 3, 2);
  // Booster type 3, by 2, amount 3, price 0 and a stock of 1. The stock is the count before the
  // gain, while the slot itself then holds 1 + 3 = 4.
  EXPECT_EQ(event, (std::vector<int>{3, 2, 3, 0, 1}));
  EXPECT_EQ(player->BoosterCount[3], 4);
  EXPECT_EQ(refreshed, 1);

  // A negative count is stored as 0. NONE has no slot of its own, so the update after this one
  // must leave the whole array alone.
  player->UpdateBoosterData(BoosterType::HBomb, -9);
  EXPECT_EQ(player->BoosterCount[3], 0);
  player->UpdateBoosterData(BoosterType::NONE, 5);
  EXPECT_EQ(player->BoosterCount, (std::array<std::int32_t, 8>{1, 1, 1, 0, 1, 1, 1, 1}));
}

TEST_F(PlayerData, BoosterIndexesFollowTheBoosterBar) {
  EXPECT_EQ(PlayerDataManager::GetBoosterUiIndexesFromBoosterType(BoosterType::Shuffle, false), 4);
  EXPECT_EQ(PlayerDataManager::GetBoosterUiIndexesFromBoosterType(BoosterType::PreHBomb, false), -1);
  // The flag decides whether a pre-game booster has a place: PreHBomb is at 0 with it and gets -1
  // without it, so callers have to handle -1 before indexing.
  EXPECT_EQ(PlayerDataManager::GetBoosterUiIndexesFromBoosterType(BoosterType::PreHBomb, true), 0);
  EXPECT_EQ(PlayerDataManager::GetPreBoosterIndex(BoosterType::PreSimpleBomb), 2);
  // Hammer gets 0 here and not -1, so this result does not tell whether the booster belongs to the
  // pre-game ones.
  EXPECT_EQ(PlayerDataManager::GetPreBoosterIndex(BoosterType::Hammer), 0);
}

// The check depends on a template parameter, so a class without the method makes the concept
// false. The same test on a concrete class would fail to compile.
template <class T>
concept HasDesignerShortcut = requires(T& p) { p.CheatGetMoreBooster(); };

TEST_F(PlayerData, TheDesignerBoosterShortcutExistsOnlyInDeveloperBuilds) {
  EXPECT_EQ(HasDesignerShortcut<PlayerDataManager>, Debug::IsDebugBuild());
#ifndef NDEBUG
  // Saving first puts a 1 in the store. After the shortcut, memory holds 2 and the store still 1.
  // The block is left out of release builds, where the call would not compile.
  player->SaveBoosterData();
  player->CheatGetMoreBooster();
  EXPECT_EQ(player->BoosterCount[0], 2);
  EXPECT_EQ(Secure().GetInt("Booster_0", -1), 1) << "the shortcut saves nothing";
#endif
}

TEST_F(PlayerData, ThePiggyBankIsCappedAndSalePointsHaveAFloor) {
  // SavePigCoin adds to the bank: 100 + 250 would be 350, and the cap holds it at 300. Sale points
  // add up in the same way, so 20 - 50 stops at 0.
  player->SavePigCoin(100);
  player->SavePigCoin(250);
  EXPECT_EQ(player->getPigCoin(), 300);
  EXPECT_EQ(player->_pigCoin, 300);
  player->SaveShopSalePoint(20);
  player->SaveShopSalePoint(-50);
  EXPECT_EQ(player->GetShopSalePoint(), 0);
  // Seven steps are asked for and the index stops at 4, in memory and in the stored value alike.
  for (int i = 0; i < 7; ++i) player->IncStepPackageIndex();
  EXPECT_EQ(player->StepPackageIndex, 4);
  EXPECT_EQ(Plain().GetInt("StepP_Index", -1), 4);
}

TEST_F(PlayerData, ABoosterPackPurchaseIsMarkedForTheServerAndStored) {
  player->SetBuyBoosterPack(BoosterPackType::ChristmasPack_1);
  // The whole map is compared, so an extra pending entry fails too. The same key is used for the
  // plain setting checked next.
  EXPECT_EQ(player->dicSyncToServerEtc, (std::map<std::string, std::int32_t>{{"BuyBoosterV2ChristmasPack_1", 1}}));
  EXPECT_EQ(Plain().GetInt("BuyBoosterV2ChristmasPack_1", 0), 1);
}

struct DayGapCase {
  const char* before;
  const char* after;
  std::int32_t days;
};

TEST(PlayerDataDayGap, CountsCalendarDays) {
  // What counts is the change of date, not the hours passed: two minutes across midnight make 1
  // day and 22 hours within one date make 0. The first case is under 72 hours yet gives 3. From
  // 2023 to 2025 it is 365 + 366 = 731. An end before its start gives 0, never a negative number.
  const DayGapCase cases[] = {
      {"2025-12-30T12:00:00+00:00", "2026-01-02T08:00:00+00:00", 3},
      {"2024-12-30T12:00:00+00:00", "2025-01-02T08:00:00+00:00", 3},  // 30 December of a leap year is day 365
      {"2024-02-28T10:00:00+00:00", "2024-03-01T10:00:00+00:00", 2},
      {"2023-02-28T10:00:00+00:00", "2023-03-01T10:00:00+00:00", 1},
      {"2023-01-01T00:00:00+00:00", "2025-01-01T00:00:00+00:00", 731},
      {"2025-03-03T23:59:00+09:00", "2025-03-04T00:01:00+09:00", 1},
      {"2025-03-03T01:00:00+00:00", "2025-03-03T23:00:00+00:00", 0},
      {"2025-03-04T10:00:00+00:00", "2025-03-01T10:00:00+00:00", 0},
      {"2025-01-02T10:00:00+00:00", "2024-12-30T10:00:00+00:00", 0},
  };
  for (const DayGapCase& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " to " + c.after);
    auto before = engine::DateTime::Parse(c.before);
    auto after = engine::DateTime::Parse(c.after);
    // Both parses must have worked before the values are dereferenced below, so a bad text ends
    // the test here.
    ASSERT_TRUE(before && after);
    EXPECT_EQ(PlayerDataManager::GetDayGap(*before, *after), c.days);
  }
}

TEST_F(PlayerData, DatesAreStoredInOneFormAndAnyOtherTextCountsAsNone) {
  player->LoadLastDailyBonusDate();
  EXPECT_EQ(player->lastRecvDailyBonusDateTime, StoredDate::Now().AddDays(-1)) << "none yet: the bonus is due";

  // The quarter second shows that the stored form keeps whole seconds: the text below ends at
  // 01:00:00.
  Clock().AdvanceSeconds(3600.25);
  player->SetDailyBonusReceived();
  EXPECT_EQ(Secure().GetText("LastDailyBonus", ""), "2025-01-01T01:00:00+00:00");
  // The clock moves on before the restart, so a date taken from the current time would differ from
  // the stored one and fail.
  Clock().AdvanceSeconds(60);
  Restart();
  player->LoadLastDailyBonusDate();
  EXPECT_EQ(player->lastRecvDailyBonusDateTime.UnixSeconds(), START_UNIX + 3600);

  Secure().SetText("LastDailyBonus", "1/1/2025 1:00:00 AM");
  player->LoadLastDailyBonusDate();
  EXPECT_EQ(player->lastRecvDailyBonusDateTime.UnixSeconds(), START_UNIX + 3600) << "the older general form";

  // This text fits neither accepted form, so it is treated like a missing date and the bonus is
  // due again.
  Secure().SetText("LastDailyBonus", "Mittwoch, 1. Januar 2025");
  player->LoadLastDailyBonusDate();
  EXPECT_EQ(player->lastRecvDailyBonusDateTime, StoredDate::Now().AddDays(-1));

  Plain().SetText("LastLoginDateTime", "garbage");
  player->LoadLastLoginDateTime();
  EXPECT_TRUE(player->IsFirstAppInstall);
  // The unreadable login is not only ignored: loading replaces it with a date that parses, so the
  // next start has a login to count from.
  EXPECT_TRUE(StoredDate::Parse(Plain().GetText("LastLoginDateTime", "")));

  PlayerDataManager::SetSessionStartDateTimeString();
  EXPECT_EQ(PlayerDataManager::GetSessionStartDateTimeString(), StoredDate::ToText(StoredDate::Now()));
  EXPECT_EQ(PlayerDataManager::GetSessionEndDateTimeString(), "");
}

TEST_F(PlayerData, TheDeviceIdIsMadeOnceAndKept) {
  const std::string id = PlayerDataManager::GetDeviceID();
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(Plain().GetText("Device", ""), id);
  // Restart() clears the id held in memory, so the same id can come back only from the stored
  // setting.
  Restart();
  EXPECT_EQ(PlayerDataManager::GetDeviceID(), id);

  // Both fields are set without a save. The backup below must show 6 and 9, so it is built from
  // the values in memory, while Booster_7 still has its starting 1.
  player->CurrentLevelNo = 6;
  player->BoosterCount[2] = 9;
  auto backup = engine::codec::ParseJson(player->GetJsonSaveDataForBackup());
  ASSERT_TRUE(backup);
  EXPECT_EQ((*backup)["Device"], id);
  EXPECT_EQ((*backup)["LocalGid"], 6);
  EXPECT_EQ((*backup)["Booster_2"], 9);
  EXPECT_EQ((*backup)["Booster_7"], 1);
}

TEST_F(PlayerData, CollectProgressWrapsAfterTheLastEventTypeAndAMissingRowIsNoIndex) {
  ServerDataTable& table = ServerDataTable::Instance();
  // No collect table at all: nothing to index, the cycle starts over.
  player->SaveCollectOrder(3);
  EXPECT_EQ(player->GetCollectOrder(), 0);

  // Ids with a gap: the row keyed by the row count is missing.
  table.m_dicTableCollectData = {{1, {1, 1, 0, 0, 10, 1, 50}}, {3, {3, 1, 1, 0, 10, 1, 50}}};
  // Two rows are keyed 1 and 3, so a lookup by the row count of 2 finds nothing. The order must
  // then be 0, as with an empty table.
  player->SaveCollectOrder(1);
  EXPECT_EQ(player->GetCollectOrder(), 0);

  table.m_dicTableCollectData = {
      {1, {1, 1, 0, 0, 10, 1, 50}}, {2, {2, 2, 0, 0, 20, 1, 80}}, {3, {3, 1, 1, 0, 10, 1, 50}}};
  // The third values of these rows are 0, 0 and 1. Order 1 is therefore kept, and order 2 lies
  // past the last one and returns to 0.
  player->SaveCollectOrder(1);
  EXPECT_EQ(player->GetCollectOrder(), 1);
  player->SaveCollectOrder(2);
  EXPECT_EQ(player->GetCollectOrder(), 0);

  table.LoadTableCollectIdx(0);
  player->SaveCollectCnt(4);
  player->SaveCollectIdx(2);
  EXPECT_EQ(player->GetCollectIdx(), 2);
  EXPECT_EQ(player->GetCollectCnt(), 4);
  // InitCollect begins the next cycle: the count goes from 4 to 0, the step from 2 to 1, and the
  // order moves on from 0 to 1.
  player->InitCollect();
  EXPECT_EQ(player->GetCollectCnt(), 0);
  EXPECT_EQ(player->GetCollectIdx(), 1);
  EXPECT_EQ(player->GetCollectOrder(), 1);
  Plain().SetInt("CollectId", 7);
  EXPECT_EQ(player->GetCollectIdx(), 1) << "a step beyond the cycle's rows starts it again";
}

TEST_F(PlayerData, TheTwoByTwoGroupIsOnForEveryone) {
  EXPECT_TRUE(player->Get2X2AB_Test());
  EXPECT_EQ(Plain().GetText("AbTestType_2X2", ""), "a");
  // A stored group is neither overwritten nor used to switch the feature off: "b" stays in the
  // settings and the answer is still true.
  Plain().SetText("AbTestType_2X2", "b");
  EXPECT_TRUE(player->Get2X2AB_Test());
  EXPECT_EQ(Plain().GetText("AbTestType_2X2", ""), "b");
}

TEST_F(PlayerData, TheTickRunsAtOnceAndEveryTenthOfASecondOfUnscaledTime) {
  struct Counter : PlayerTimedState {
    int inits = 0;
    int ticks = 0;
    void Init() override { ++inits; }
    void Tick() override { ++ticks; }
  };
  auto starter = std::make_shared<Counter>();
  auto registry = std::make_shared<Counter>();
  PlayerDataHooks::Get().makeStarterPackTimer = [starter] { return starter; };
  PlayerDataHooks::Get().makeEventStateRegistry = [registry] { return registry; };
  // The hooks are set after SetUp has booted the first App, so a second start is needed for the
  // manager to make its timers through them. Restart() leaves the hooks in place.
  Restart();
  EXPECT_EQ(starter->inits, 1);
  EXPECT_EQ(starter->ticks, 1) << "the first step runs as the tick starts";
  EXPECT_EQ(registry->ticks, 0) << "the registry is made after that first step";
  EXPECT_EQ(player->GetData<Counter>(), starter);

  // The scale is shared by the process, so it is put back to 1 right after the run and later tests
  // keep normal time.
  engine::Time::SetScale(0.0f);
  app->RunSeconds(1.0f);
  engine::Time::SetScale(1.0f);
  // One second at a tenth per tick gives about ten more ticks after the first. The lower bound
  // leaves room for how frames fall around the interval.
  EXPECT_GE(starter->ticks, 10) << "the tick goes on while the game's time scale is 0";
  EXPECT_EQ(registry->ticks, starter->ticks - 1);
}

class PlayerDataNetwork : public PlayerDataFixture {
 protected:
  // Does not call the base SetUp, because that would boot before a test could script replies or
  // set a key. The fixture keeps the transport, so requests of several Apps add up in one list.
  void SetUp() override {
    ResetProcessState();
    fake = std::make_shared<engine::FakeTransport>();
    transport = fake;
    previousSink = engine::SetLogSink([this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so the earlier one is put back before the fixture goes away.
    // The base class then shuts down the App and clears the shared state.
    engine::SetLogSink(std::move(previousSink));
    PlayerDataFixture::TearDown();
  }
  bool Logged(std::string_view text) const {
    for (const auto& line : logged) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  static constexpr const char* KEY = "AbCdEfGhIjKlMnO";
  std::shared_ptr<engine::FakeTransport> fake;
  engine::LogSink previousSink;
  std::vector<std::string> logged;
};

TEST_F(PlayerDataNetwork, WithoutAGeolocationKeyNoLookupIsMade) {
  Boot();
  // A few frames are run so that a lookup, if one had been started, would have shown up among the
  // requests.
  app->RunFrames(3);
  EXPECT_TRUE(fake->Requests().empty());
  EXPECT_EQ(player->countryCode, "");
}

TEST_F(PlayerDataNetwork, TheCountryLookupGoesOverHttpsAndKeepsItsKeyOutOfTheLog) {
  // Set before Boot() because the lookup belongs to the start. The address must match the scripted
  // one exactly, including the order of its parameters.
  GeolocationSettings::Current().apiKey = KEY;
  const std::string url = std::string("https://pro.ip-api.com/json/?fields=49155&key=") + KEY;
  fake->Script("GET", url, engine::HttpResponse::Reply(200, R"({"status":"success","countryCode":"ID"})"));
  bool selected = false;
  PlayerDataHooks::Get().setSelectedInterstitialCountryAD = [&selected](bool on) { selected = on; };
  Boot();
  app->RunFrames(3);
  ASSERT_EQ(fake->Requests().size(), 1u);
  EXPECT_EQ(fake->Requests()[0].url, url);
  EXPECT_EQ(player->countryCode, "ID");
  EXPECT_EQ(Secure().GetText("CountryCode", ""), "ID");
  EXPECT_TRUE(selected);
  EXPECT_FALSE(Logged(KEY));

  // Once a code is stored the lookup is never made again; the rule still applies.
  selected = false;
  // The key is still set after the restart, so the unchanged request count comes from the stored
  // code and not from a missing key.
  Restart();
  app->RunFrames(3);
  EXPECT_EQ(fake->Requests().size(), 1u);
  EXPECT_TRUE(selected);
}

TEST_F(PlayerDataNetwork, AFailedOrUnreadableLookupChangesNothing) {
  GeolocationSettings::Current().apiKey = KEY;
  const std::string url = std::string("https://pro.ip-api.com/json/?fields=49155&key=") + KEY;
  // The replies are used in order, one per boot. The second carries a readable code but has status
  // 500, so the body must not be taken without a successful status.
  fake->Script("GET", url, engine::HttpResponse::Reply(200, R"({"status":"fail","message":"invalid key"})"));
  fake->Script("GET", url, engine::HttpResponse::Reply(500, R"({"countryCode":"US"})"));
  fake->Script("GET", url, engine::HttpResponse::Failure(engine::HttpResult::Timeout, "timed out"));
  for (int run = 0; run < 3; ++run) {
    Boot();
    app->RunFrames(3);
    EXPECT_EQ(player->countryCode, "");
    EXPECT_FALSE(Secure().Has("CountryCode"));
    app.reset();
  }
  // Since a failure stores nothing, each new start asks again: three boots, three requests.
  EXPECT_EQ(fake->Requests().size(), 3u);
  EXPECT_FALSE(Logged(KEY));
}

TEST_F(PlayerDataNetwork, TheCountryLookupFollowsOnlyARedirectThePolicyAccepts) {
  GeolocationSettings::Current().apiKey = KEY;
  const std::string url = std::string("https://pro.ip-api.com/json/?fields=49155&key=") + KEY;
  const std::string moved = "https://geo.example/json";
  // The first boot meets a redirect to plain HTTP and stops there. The second gets one to another
  // HTTPS address, which is followed.
  fake->Script("GET", url, engine::HttpResponse::Reply(302, "", {{"Location", "http://127.0.0.1:9/json"}}));
  fake->Script("GET", url, engine::HttpResponse::Reply(302, "", {{"Location", moved}}));
  fake->Script("GET", moved, engine::HttpResponse::Reply(200, R"({"countryCode":"ph"})"));
  Boot();
  app->RunFrames(3);
  EXPECT_EQ(player->countryCode, "") << "HTTPS never goes down to plain HTTP";
  app.reset();
  Boot();
  // One frame more than in the other lookups, as the redirect needs a second request. The reply's
  // "ph" is kept in capitals as "PH".
  app->RunFrames(4);
  EXPECT_EQ(player->countryCode, "PH");
  EXPECT_EQ(fake->CountRequests("GET", "http://127.0.0.1:9/json"), 0);
  EXPECT_FALSE(Logged(KEY));
}

TEST_F(PlayerDataNetwork, AGeolocationHostThatCouldChangeTheAddressIsRefused) {
  GeolocationSettings::Current().apiKey = KEY;
  // The host must be a bare name. A scheme, a path or query, a space, no text at all, or a user
  // part before "@" would each give an address other than the intended one, so no request is made.
  for (const char* host : {"http://pro.ip-api.com", "pro.ip-api.com/evil?", "a b", "", "127.0.0.1:80@evil.example"}) {
    SCOPED_TRACE(host);
    GeolocationSettings::Current().host = host;
    Boot();
    app->RunFrames(2);
    app.reset();
  }
  EXPECT_TRUE(fake->Requests().empty());
  // A valid host is put back so that the key alone decides. Its "&" would add a parameter of its
  // own to the query, so no address is built.
  GeolocationSettings::Current().host = "pro.ip-api.com";
  GeolocationSettings::Current().apiKey = "key&fields=0";
  EXPECT_FALSE(GeolocationSettings::Current().LookupUrl());
}

TEST_F(PlayerDataNetwork, TheGroupRequestIsSentOnlyWithAnHttpsBaseAddress) {
  Boot();
  ServerDataTable::Instance().ABTEST_ON = 1;
  player->SaveAbTest_Type();
  NetworkManager::Instance().URL = "http://game.example/";
  // Neither the address in place after the start nor the plain HTTP one leads to a request. The
  // count of 1 further down confirms that these two calls were dropped and not delayed.
  player->SaveAbTest_Type();
  EXPECT_TRUE(fake->Requests().empty());

  NetworkManager::Instance().URL = "https://game.example/";
  fake->Script("POST", "https://game.example/check_abtest_user",
               engine::HttpResponse::Reply(
                   200, R"({"crypt_fail":0,"m_ABTEST_INFO":{"error":0,"result":"success",
                         "abtest_info":{"uid":5,"abtest_on":1,"abtest_name":"UI/UX","abtest_type":"b"}}})"));
  std::string reported;
  PlayerDataHooks::Get().sendAbTest = [&reported](const std::string& group) { reported = group; };
  player->SaveAbTest_Type();
  app->RunFrames(2);
  ASSERT_EQ(fake->Requests().size(), 1u);
  // The group in the reply ends up in three places: the manager's field, the report hook and the
  // plain setting.
  EXPECT_EQ(player->adtest_type, "b");
  EXPECT_EQ(reported, "b");
  EXPECT_EQ(Plain().GetText("AbTestType", ""), "b");
}

TEST_F(PlayerDataNetwork, AnErrorReplyReachesTheGroupHandlerOnlyWithItsCryptFlag) {
  Boot();
  ServerDataTable::Instance().ABTEST_ON = 1;
  NetworkManager::Instance().URL = "https://game.example/";
  const char* failed = R"({"crypt_fail":0,"m_ABTEST_INFO":{"result":"fail"}})";
  const char* failedWithFlag = R"({"crypt_fail":1,"m_ABTEST_INFO":{"result":"fail"}})";
  // The replies differ only in their crypt flag. With 0 the failure leaves no stored group. With 1
  // it reaches the handler, which falls back on group "a".
  fake->Script("POST", "https://game.example/check_abtest_user", engine::HttpResponse::Reply(200, failed));
  fake->Script("POST", "https://game.example/check_abtest_user", engine::HttpResponse::Reply(200, failedWithFlag));
  player->SaveAbTest_Type();
  app->RunFrames(2);
  EXPECT_FALSE(Plain().Has("AbTestType"));
  player->SaveAbTest_Type();
  app->RunFrames(2);
  EXPECT_EQ(Plain().GetText("AbTestType", ""), "a");
  EXPECT_EQ(player->adtest_type, "a");

  ServerDataTable::Instance().ABTEST_NAME = "2X2";
  // A null reply is handled like a failure and also gives "a". The test name is now "2X2", so the
  // group goes under that test's own key.
  player->callBackAbTest(nullptr);
  EXPECT_EQ(Plain().GetText("AbTestType_2X2", ""), "a");
}

}  // namespace
}  // namespace game
