/*
 * Starts levels on a headless board and checks what the start leaves behind: the move count, the
 * specials laid by buffs, the running routines, the saved stocks and the start log. A test first
 * sets the player data, tables or network, then calls Start, then steps frames until the start
 * pass is over before it touches the board. The fixture puts a write-counting store under the
 * player data, so a test can tell how often a stock was saved as well as what was saved. Player
 * data, server tables, the game key and the HTTP client are process-wide state, so their set-up
 * must come before Start.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/server/NetworkManager.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Routine.h"
#include "play/PlayFixture.h"
#include "support/GameServer.h"

namespace game {
namespace {

// The enciphered store, counting the writes of each key.
class CountingSecureStore final : public SecureStore {
 public:
  // Reads pass straight through uncounted; only the three setters count, and they count a write
  // even when the value is unchanged.
  bool GetBool(std::string_view key, bool fallback) override { return inner.GetBool(key, fallback); }
  int GetInt(std::string_view key, int fallback) override { return inner.GetInt(key, fallback); }
  std::string GetText(std::string_view key, std::string_view fallback) override {
    return inner.GetText(key, fallback);
  }
  void SetBool(std::string_view key, bool value) override {
    ++writes[std::string(key)];
    inner.SetBool(key, value);
  }
  void SetInt(std::string_view key, int value) override {
    ++writes[std::string(key)];
    inner.SetInt(key, value);
  }
  void SetText(std::string_view key, std::string_view value) override {
    ++writes[std::string(key)];
    inner.SetText(key, value);
  }
  bool Has(std::string_view key) override { return inner.Has(key); }

  // Public so that a test can read the stored value back beneath the counter.
  MemorySecureStore inner;
  // Reading a key that was never written through operator[] gives 0, so a missing save fails an
  // expected count of 1.
  std::map<std::string, int> writes;
};

class LevelStartTest : public testing::PlayFixture {
 protected:
  void SetUp() override {
    // The base set-up goes first, so the counting stores are the last ones installed before a test
    // calls Start.
    PlayFixture::SetUp();
    PlayerStores::Install(&counted);
  }

  int CountOnBoard(ChipType type) const {
    int n = 0;
    for (int x = 0; x < testing::PLAY_SIZE; ++x) {
      for (int y = 0; y < testing::PLAY_SIZE; ++y) n += TypeAt(x, y) == type ? 1 : 0;
    }
    return n;
  }
  // Both flags are needed: the first board setting must be finished and the turn's result settled
  // as well. Tests wait on this before they swap chips or start a buff.
  bool StartPassOver() const { return !gm->isFirstBoardSetting && gm->isTurnResultEnd; }

  CountingSecureStore secureCounted;
  // Declared after secureCounted, which it is built on, because members are constructed in the
  // order of declaration.
  FixedPlayerStores counted{plain, secureCounted};
};

// One row of streaks; expected is the change to the 20 moves that the level is started with, not
// the final count.
struct BalanceCase {
  const char* what;
  int currentLevel;
  int clearStreak;
  int failStreak;
  int expected;
};

// A fail streak adds moves and a clear streak takes them away, both from the row whose level range
// covers the level. Streaks past the last column use that column: fail streak 12 reads try_10,
// giving 20 + 5 = 25. With clear streak 2 the result is 19, not 20, so try_0 is not added on top
// when there is a clear streak.
TEST_F(LevelStartTest, TheStartMovesFollowTheFailAndClearStreaks) {
  // A decoy row for levels 50 to 90: if the range were ignored, its try_4 would turn 20 moves into
  // 29.
  PacketDataSpecDynamicTry elsewhere;
  elsewhere.id = 1;
  elsewhere.min_level = 50;
  elsewhere.max_level = 90;
  elsewhere.try_4 = 9;
  PacketDataSpecDynamicTry tries;
  tries.id = 2;
  tries.min_level = 1;
  tries.max_level = 10;
  tries.try_0 = 1;
  tries.try_4 = 3;
  tries.try_9 = 4;
  tries.try_10 = 5;
  PacketDataSpecDynamicSuc wins;
  wins.id = 1;
  wins.min_level = 1;
  wins.max_level = 10;
  wins.suc_1 = 1;
  wins.suc_2 = 1;
  wins.suc_10 = 2;
  const BalanceCase cases[] = {
      {"fail streak 4 takes try_4", 1, 0, 4, +3},
      {"fail streak 9 takes try_9", 1, 0, 9, +4},
      {"fail streak 12 takes try_10", 1, 0, 12, +5},
      {"no streak at all takes try_0", 1, 0, 0, +1},
      {"clear streak 2 takes suc_2 away", 1, 2, 0, -1},
      {"clear streak 11 takes suc_10 away", 1, 11, 0, -2},
      {"an older level than the current one keeps its moves", 2, 0, 4, 0},
  };
  for (const BalanceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already run SetUp once, so each case closes that fixture and opens a new
    // one; the framework's own TearDown then closes the last.
    TearDown();
    SetUp();
    ServerDataTable::Instance().m_dicTableDynamicTry = {{1, elsewhere}, {2, tries}};
    ServerDataTable::Instance().m_dicTableDynamicSuc = {{1, wins}};
    PlayerDataManager& player = PlayerDataManager::Instance();
    player.CurrentLevelNo = c.currentLevel;
    player.lastLevelStreakClearCount = c.clearStreak;
    player.lastLevelStreakFailCount = c.failStreak;
    Start(testing::QuietCells(), 20);
    // The count is held in two places, the map data and the running game, and the change must
    // reach both.
    EXPECT_EQ(MapData::main->moveCount, 20 + c.expected);
    EXPECT_EQ(gm->MoveCount(), 20 + c.expected);
  }
  // No row covering the level: no change.
  TearDown();
  SetUp();
  ServerDataTable::Instance().m_dicTableDynamicTry = {{1, elsewhere}};
  // The streak matches a filled column of the decoy row, so only its level range can keep the
  // moves at 20.
  PlayerDataManager::Instance().lastLevelStreakFailCount = 4;
  Start(testing::QuietCells(), 20);
  EXPECT_EQ(gm->MoveCount(), 20);
}

struct PreBoosterCase {
  const char* what;
  int hBombStock;
  int hBombs;       // line bombs of each direction expected on the board
  int stockAfter;
};

// Each pre-booster lays two specials: the line bomb slot one of each direction, the bomb slot two
// simple bombs. The second case has no line bomb in stock, so only the two simple bombs may
// appear.
TEST_F(LevelStartTest, PreBoostersArePlayedOneAfterAnotherOnAStillBoardAndSavedOnce) {
  const PreBoosterCase cases[] = {
      {"a pre-booster in stock is played and its stock lowered", 1, 1, 0},
      {"a remembered pre-booster out of stock is not played for free", 0, 0, 0},
  };
  for (const PreBoosterCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    PlayerDataManager& player = PlayerDataManager::Instance();
    const auto hSlot = static_cast<std::size_t>(BoosterType::PreHBomb);
    const auto bombSlot = static_cast<std::size_t>(BoosterType::PreSimpleBomb);
    player.BoosterCount[hSlot] = c.hBombStock;
    player.BoosterCount[bombSlot] = 2;
    player.runPreBooster = {false, true, true};
    // Drops the writes made during set-up, so the counts cover the level start alone.
    secureCounted.writes.clear();
    Start(testing::QuietCells());

    // Each buff waits for a still board and leaves 1 s before the next: record when each
    // special first appears.
    std::vector<std::pair<ChipType, int>> made;
    // Holds how many of each type have been recorded so far. When the board shows more, one entry
    // per new special is added with the current frame; two appearing together would get the same
    // frame and fail the spacing check below.
    std::map<ChipType, int> seen;
    for (int frame = 0; frame < 900 && !StartPassOver(); ++frame) {
      rt.Step();
      for (ChipType t : {ChipType::HBomb, ChipType::VBomb, ChipType::SimpleBomb}) {
        const int n = CountOnBoard(t);
        for (; seen[t] < n; ++seen[t]) made.emplace_back(t, frame);
      }
    }
    ASSERT_TRUE(StartPassOver());
    std::vector<ChipType> order;
    for (const auto& [type, frame] : made) order.push_back(type);
    std::vector<ChipType> expected;
    if (c.hBombs > 0) expected = {ChipType::HBomb, ChipType::VBomb};
    expected.push_back(ChipType::SimpleBomb);
    expected.push_back(ChipType::SimpleBomb);
    EXPECT_EQ(order, expected);
    for (std::size_t i = 1; i < made.size(); ++i) {
      EXPECT_GE(made[i].second - made[i - 1].second, 55) << "about 1 s between buffs";
    }
    EXPECT_EQ(player.BoosterCount[hSlot], c.stockAfter);
    EXPECT_EQ(player.BoosterCount[bombSlot], 1);
    // The line bomb stock is written once even in the case where it was already 0 and nothing was
    // played.
    EXPECT_EQ(secureCounted.writes["Booster_6"], 1) << "the stocks are saved once";
    EXPECT_EQ(secureCounted.writes["Booster_7"], 1);
    // The fallback of -1 tells a saved stock of 0 from a key that was never saved.
    EXPECT_EQ(secureCounted.inner.GetInt("Booster_6", -1), c.stockAfter);
    // Every choice is cleared after the start, including the one that could not be played.
    EXPECT_EQ(player.runPreBooster, (std::vector<bool>{false, false, false}));
  }
}

// With no free chip to turn into a special, the buff routine has to finish by itself; waiting for
// a candidate would run into the 120-frame limit.
TEST_F(LevelStartTest, TheBuffEndsWhenEveryChipIsUnderAJail) {
  testing::Cells cells = testing::QuietCells();
  for (int x = 0; x < testing::PLAY_SIZE; ++x) {
    for (int y = 0; y < testing::PLAY_SIZE; ++y) cells(x, y) += ":O1";
  }
  Start(cells);
  ASSERT_TRUE(StepUntil([this] { return StartPassOver(); }));
  engine::RoutineHandle buff = gm->StartRoutine(gm->playWithBuffItems(6, 1));
  ASSERT_TRUE(StepUntil([&] { return buff.IsDone(); }, 120));
  EXPECT_EQ(CountOnBoard(ChipType::RainbowBomb), 0);
}

TEST_F(LevelStartTest, TheFailStreakOfTenBringsARainbowBomb) {
  PlayerDataManager::Instance().lastLevelStreakFailCount = 10;
  Start(testing::QuietCells());
  ASSERT_TRUE(StepUntil([this] { return StartPassOver(); }));
  EXPECT_EQ(CountOnBoard(ChipType::RainbowBomb), 1);
}

TEST_F(LevelStartTest, ASecondStartStopsTheFirstLevelsRoutines) {
  Start(testing::QuietCells());
  ASSERT_TRUE(StepUntil([this] { return StartPassOver(); }));
  // The baseline is taken before the extra buff routine is added, so the count after the second
  // start can be compared with it.
  const int levelRoutines = engine::LevelScheduler().Count();
  engine::RoutineHandle oldRoutine = gm->StartRoutine(gm->playWithBuffItems(6, 1));
  // This increment has no matching decrement: it keeps the old routine waiting, and the second
  // start must also bring the counter back to 0.
  gm->animate.Increment();  // the old routine waits for a quiet board that never comes
  rt.Step();
  ASSERT_TRUE(oldRoutine.IsRunning());

  Start(testing::QuietCells());
  // Checked before any step, so Start itself must have stopped the routine.
  EXPECT_FALSE(oldRoutine.IsRunning());
  ASSERT_TRUE(StepUntil([this] { return StartPassOver(); }));
  EXPECT_EQ(engine::LevelScheduler().Count(), levelRoutines) << "one resolver, not two";
  EXPECT_EQ(gm->animate.Value(), 0);
}

TEST_F(LevelStartTest, OfflineTheLevelPlaysAndKeepsTheOldGameKey) {
  GameMain::Game_key = 77;
  testing::Cells cells = testing::QuietCells();
  // Colour 3 stands at both sides of (1, 0) and right above it, so swapping (1, 1) down lines up
  // three for 60 points.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {1, 1}}) cells(x, y) = testing::ColourCode(3);
  Start(cells);
  ASSERT_TRUE(StepUntil([this] { return StartPassOver(); }));
  EXPECT_FALSE(gm->isGameEnd);
  EXPECT_TRUE(gm->isPlaying);
  ASSERT_TRUE(SettleBoard());
  Swap(1, 1, 1, 0);
  rt.Step();
  EXPECT_EQ(gm->Score(), 60) << "the resolver runs without a reply";
  // Further frames leave room for a late result of the start log to overwrite the key.
  for (int i = 0; i < 30; ++i) rt.Step();
  EXPECT_EQ(GameMain::Game_key, 77);
}

TEST_F(LevelStartTest, TheStartLogReachesTheServerWithItsFieldsAndItsKeyIsKept) {
  ::test::GameServer server;
  auto transport = std::make_shared<engine::CurlTransport>();
  // The transport, reachability and address must be in place before Start, since starting the
  // level sends the log.
  engine::HttpClient::Default().SetTransport(transport);
  engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::NetVerified);
  NetworkManager::Instance().URL = server.BaseUrl();
  PlayerDataManager::deviceID = "device-7";
  PlayerDataManager::Instance().runPreBooster = {false, true, false};
  PlayerDataManager::Instance().BoosterCount[static_cast<std::size_t>(BoosterType::PreHBomb)] = 1;

  Start(testing::QuietCells(), 23);
  bool answered = false;
  for (int i = 0; i < 5000 && !answered; ++i) {
    rt.Step();
    // The reply travels in real time while Step only advances the game, so each round sleeps 1 ms,
    // for up to 5000 rounds.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The server having answered is not enough: the game must also have taken the key from the
    // reply.
    answered = server.Answered("game_start") >= 1 && GameMain::Game_key != 0;
  }
  const std::vector<::test::ServerRequest> sent = server.Received("game_start");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Field("gid"), "1");
  EXPECT_EQ(sent[0].Field("free_booster_list"), "010");
  EXPECT_EQ(sent[0].Field("move_count"), "23");
  EXPECT_EQ(sent[0].Field("version"), "1");
  EXPECT_TRUE(answered);
  EXPECT_NE(GameMain::Game_key, 0) << "the reply's game key is kept for the level-end log";

  // The client and these settings are shared by the whole process, so they are put back for the
  // tests that follow.
  engine::HttpClient::Default().SetTransport(nullptr);
  engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::PendingVerification);
  NetworkManager::Instance().URL.clear();
  PlayerDataManager::deviceID.clear();
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The text follows slot order from the left, with 1 for a chosen slot and 0 otherwise.
TEST_F(LevelStartTest, ThePreBoosterLogTextHasOneCharacterPerSlot) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.runPreBooster = {false, false, false};
  EXPECT_EQ(GameMain::GetConvertLogPrevBooster(), "000");
  player.runPreBooster = {true, false, false};
  EXPECT_EQ(GameMain::GetConvertLogPrevBooster(), "100");
}

// Play is held back right after Start and must be released by the end of the start pass, even
// though no moving part is there to release it.
TEST_F(LevelStartTest, APathLevelWithoutMovingPartsPlaysOnceTheFirstPassHasEnded) {
  Start(testing::QuietCells(), 20, GoalTarget::Lurivan);
  EXPECT_FALSE(gm->isPlaying) << "the path level's start delay";
  ASSERT_TRUE(StepUntil([this] { return StartPassOver(); }));
  EXPECT_TRUE(gm->isPlaying);
}

TEST_F(LevelStartTest, ATextNoticeHoldsTheAnimationCounterWhileItShows) {
  Start(testing::QuietCells());
  ASSERT_TRUE(StepUntil([this] { return StartPassOver(); }));
  engine::RoutineHandle notice = gm->StartRoutine(gm->ShowTextEffect(SpawnStringEffectType::TextEffect5Move));
  // No frame has been stepped yet, so the routine must raise the counter as soon as it is started.
  // Until it lowers it again, matching stays blocked.
  EXPECT_EQ(gm->animate.Value(), 1);
  EXPECT_FALSE(gm->CanIMatch());
  ASSERT_TRUE(StepUntil([&] { return notice.IsDone(); }, 120));
  EXPECT_EQ(gm->animate.Value(), 0);
}

}  // namespace
}  // namespace game
