/*
 * Plays whole levels on a small board with the game's services installed and checks what a win,
 * loss, continue, skip, quit or retry does to popups, player data, analytics and the server log.
 * Most tests start a level, wait for the board to rest, make the one matching swap and step frames
 * until the expected state or popup appears. Player data, hooks, the analytics box and the level
 * cache are shared by the whole process, so the fixture resets or clears them around each test.
 * The retry test boots a real app instead and follows the scene change itself.
 */
#include "ingame_ui/VerdictServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataHooks.h"
#include "data/server/NetworkManager.h"
#include "data/server/ServerDataHooks.h"
#include "data/util/Utils.h"
#include "engine/app/App.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Templates.h"
#include "ingame_ui/GameServices.h"
#include "ingame_ui/PopupGameClearNew.h"
#include "ingame_ui/PopupGameOver.h"
#include "ingame_ui/PopupGameQuit.h"
#include "ingame_ui/PopupInGamePig.h"
#include "data/server/ServerDataTable.h"
#include "engine/time/WallClock.h"
#include "play/PlayFixture.h"
#include "play/PlayHooks.h"
#include "play/VerdictHooks.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/CurrentLevelCache.h"
#include "support/GameServer.h"
#include "ui/Recorders.h"
#include "engine/ui/Text.h"
#include "ui/framework/PopupCommon.h"
#include "ui/framework/PopupList.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupTemplates.h"
#include "ui/scenes/GameBoot.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {
namespace {

// The level's verdict in the game as installed, on the quiet fixture board with one matching
// swap (row 0: N4 N4 N5 N4) and a goal of N4 chips: the real popups, analytics and player data.
class VerdictServicesTest : public testing::PlayFixture {
 protected:
  // The analytics box and level cache outlive a test, so they are reset here or earlier counts
  // would add to this one's. The popup list has to be in place before a level starts, because the
  // start banner and each verdict open through it.
  void SetUp() override {
    PlayFixture::SetUp();
    InstallGameServices();
    test::StartAnalytics(rt, sink);
    AppEventManager::m_TempBox() = AppEventTempBox();
    CurrentLevelCache::Reset();
    GameScenes::Register();
    engine::Entity* list = engine::Templates::Get().Build(PopupTemplates::POPUP_LIST);
    ASSERT_NE(list, nullptr);
    PopupManager::Instance().m_PopupList = list->GetComponent<PopupList>();
    assistant = &engine::Entity::Create("AnimationAssistant").AddComponent<AnimationAssistant>();
  }
  // The recorder and the hooks are taken out of their process-wide holders before the base fixture
  // is torn down, so that nothing installed here is still called in a later test.
  void TearDown() override {
    AppEventManager::Instance().SetSink(nullptr);
    AppEventManager::m_TempBox() = AppEventTempBox();
    VerdictHooks::Get().Clear();
    PlayHooks::Get().Clear();
    PlayerDataHooks::Get().Clear();
    ServerDataHooks::Get().Clear();
    PlayFixture::TearDown();
  }

  // The level of `moves` moves and a goal of `goal` N4 chips, started and at rest.
  void StartLevel(int moves, int goal) {
    Start(testing::OneSwapCells(), moves, GoalTarget::Score, [&](MapData& level) {
      level.scorePoint = {1, 2, 3};
      level.collectBlocks[0].blockType = "N4";
      level.collectBlocks[0].count = goal;
    });
    // A failed ASSERT returns only from the function it stands in. Each caller therefore asks
    // again after a helper, or it would go on with a level that never started.
    if (HasFatalFailure()) return;
    // The start banner is asked to go, as the player would ask, until it has slid away.
    ASSERT_TRUE(StepUntil(
        [this] {
          ClosePopupIf(PopupType::PopupGameMessageStart);
          return !PopupManager::Instance().IsOpendPopupObject(PopupType::PopupGameMessageStart);
        },
        600));
    // A swap is made only once the board has been set, the last turn's result is finished and the
    // game reports that it can wait. Tests that count moves rely on this resting state.
    ASSERT_TRUE(StepUntil([this] { return !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait(); }, 300));
  }
  // Swapping columns 2 and 3 turns row 0 from N4 N4 N5 N4 into N4 N4 N4 N5. The match takes three
  // chips off the goal, so a goal of 3 is won and a goal of 30 still has 27 to go.
  void SwapTheMatch() { assistant->SwapTwoItem(ChipAt(2, 0), ChipAt(3, 0), Side::Right); }
  // A level of one move that the swap cannot win: lost at its turn end.
  void LoseTheLevel() {
    StartLevel(1, 30);
    if (HasFatalFailure()) return;
    SwapTheMatch();
    ASSERT_TRUE(StepUntil([this] { return TopPopup() == PopupType::PopupGameOver; }, 1200));
  }

  PopupType TopPopup() const { return PopupManager::Instance().CurrentPopupType; }
  Popup* Top() const { return PopupManager::Instance().CurrentPopup.Get(); }
  void ClosePopupIf(PopupType type) {
    // The type is checked on every call, so a polling loop can repeat this each frame without
    // closing some other popup that has come to the top.
    if (TopPopup() == type && Top() != nullptr) Top()->OnEventClose();
  }
  int Events(const std::string& name) const {
    int n = 0;
    // Counts exact names among all events the recorder holds, so a test that clears the recorder
    // also restarts this count.
    for (const auto& e : sink->events) n += e.name == name ? 1 : 0;
    return n;
  }
  // The specials standing on the board.
  std::vector<ChipType> Specials() const {
    // The kinds come out column by column, in order of position and not of creation. Compare them
    // as a multiset unless the positions are known.
    std::vector<ChipType> kinds;
    for (int x = 0; x < testing::PLAY_SIZE; ++x) {
      for (int y = 0; y < testing::PLAY_SIZE; ++y) {
        const ChipType t = TypeAt(x, y);
        if (t == ChipType::HBomb || t == ChipType::VBomb || t == ChipType::SimpleBomb) kinds.push_back(t);
      }
    }
    return kinds;
  }

  std::shared_ptr<test::RecordingAnalyticsSink> sink = std::make_shared<test::RecordingAnalyticsSink>();
  AnimationAssistant* assistant = nullptr;
};

TEST_F(VerdictServicesTest, AWinTurnsTheMovesLeftIntoSpecialsInTurnScoresThemAndRecordsTheClearOnce) {
  StartLevel(5, 3);
  if (HasFatalFailure()) return;
  SwapTheMatch();
  ASSERT_TRUE(StepUntil([this] { return gm->isGameResult; }, 600));
  EXPECT_EQ(gm->failReason, static_cast<int>(GameFailResultReason::Clear));
  const int scoreAtWin = gm->Score();
  // Five moves less the one swap. This number is frozen for the bonus, while MoveCount goes on
  // falling with each conversion.
  EXPECT_EQ(gm->remainMoveCount, 4);
  EXPECT_TRUE(gm->isBonusTime);

  // Each conversion shows up before the pass detonates anything.
  std::vector<ChipType> order;
  // The board is scanned after every step and a special stays on it for many frames. Remembering
  // the chip itself records each conversion once, in the order it appeared.
  std::set<const Chip*> seen;
  ASSERT_TRUE(StepUntil(
      [&] {
        for (int x = 0; x < testing::PLAY_SIZE; ++x) {
          for (int y = 0; y < testing::PLAY_SIZE; ++y) {
            const Chip* c = ChipAt(x, y);
            if (c == nullptr || seen.count(c) != 0) continue;
            if (c->chipType == ChipType::HBomb || c->chipType == ChipType::VBomb ||
                c->chipType == ChipType::SimpleBomb) {
              seen.insert(c);
              order.push_back(c->chipType);
            }
          }
        }
        // Zero moves means the last conversion is made but nothing has detonated yet. The order
        // and the score have to be checked at this moment, since detonations remove the specials
        // and add points.
        return gm->MoveCount() == 0;
      },
      600));
  // Four moves show the cycle of three kinds starting over with the first.
  EXPECT_EQ(order, (std::vector<ChipType>{ChipType::HBomb, ChipType::VBomb, ChipType::SimpleBomb, ChipType::HBomb}));
  EXPECT_EQ(gm->Score(), scoreAtWin + 4 * 3000) << "3000 a converted move, before the detonations";
  EXPECT_EQ(gm->remainMoveCount, 4) << "the moves left at the bonus's start stay as they were";

  // The specials detonate, then the first clear fills the piggy bank and shows its gain.
  ASSERT_TRUE(StepUntil([this] { return TopPopup() == PopupType::PopupInGamePig; }, 1200));
  EXPECT_TRUE(Specials().empty());
  EXPECT_GT(gm->Score(), scoreAtWin + 4 * 3000);
  EXPECT_TRUE(gm->outOfGame);
  // The gain is two coins for each move left plus ten for the clear: 4 * 2 + 10 = 18.
  EXPECT_EQ(plain.GetInt("PigCoin", 0), 4 * 2 + 10);
  PlayerDataManager& player = PlayerDataManager::Instance();
  EXPECT_EQ(player.CurrentLevelNo, 2) << "a first clear opens the next level";
  EXPECT_EQ(player.dicPlayedLevelScore[1], gm->Score());
  EXPECT_EQ(Events("LEVEL_CLEARED_M"), 1);
  EXPECT_EQ(Events("LEVEL_CLEAR_SCORE_M"), 1);
  EXPECT_EQ(AppEventManager::m_TempBox().didClearLastPlayedLevel, 1);
  EXPECT_EQ(player.lastLevelStreakClearCount, 1);
  EXPECT_EQ(player.lastLevelStreakFailCount, 0);

  ASSERT_TRUE(StepUntil([this] { return TopPopup() != PopupType::PopupInGamePig; }, 400)) << "the pig closes itself";
  ASSERT_EQ(TopPopup(), PopupType::PopupGameClearNew);
  auto* clear = dynamic_cast<PopupGameClearNew*>(Top());
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->nStartLevel, 1);
  // The popup counts its score label up over time, so the text is compared only after these
  // frames.
  for (int i = 0; i < 120; ++i) rt.Step();
  ASSERT_NE(clear->TextScore.Get(), nullptr);
  EXPECT_EQ(clear->TextScore->text, Utils::GetCurrencyNumberString(gm->Score())) << "counted up to the score";
  EXPECT_EQ(Events("LEVEL_CLEARED_M"), 1) << "recorded once";
  EXPECT_EQ(player.CurrentLevelNo, 2);
}

TEST_F(VerdictServicesTest, AFirstClearFillsThePigAndTheBankComesFirstOnlyWhenThisLevelFilledIt) {
  // With six moves five are left, so the gain is 5 * 2 + 10 = 20; with one move it is just 10.
  // From 295 the gain would reach 315 and stops at 300, which brings the bank first, except in
  // block collect. A pig that was already at 300 reads FULL and brings no bank, because this level
  // did not fill it.
  const struct {
    int moves;  // the swap wins with one move used
    int pigBefore;
    bool blockCollect;
    int pigAfter;
    const char* count;
    bool bankFirst;
  } cases[] = {
      {6, 0, false, 20, "20", false},
      {1, 0, false, 10, "10", false},
      {6, 295, false, 300, "300", true},
      {6, 300, false, 300, "FULL", false},
      {6, 295, true, 300, "300", false},
  };
  PlayerDataManager& player = PlayerDataManager::Instance();
  ServerDataTable& table = ServerDataTable::Instance();
  // The pinned time lies one day into the seven-day block collect period set in the loop, so
  // whether the event runs depends on the case's switch and not on the day the test is run.
  engine::FakeWallClock clock{engine::DateTime::FromLocal(2025, 5, 2, 12, 0, 0, 0).UnixSeconds()};
  engine::WallClock::Install(&clock);
  const std::string abTest = player.adtest_type;
  player.adtest_type = "b";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pigBefore) + (c.blockCollect ? " in block collect" : ""));
    // Each win moves the current level on to 2. Without going back to 1, the next round would be a
    // replay, which gives the pig nothing.
    player.CurrentLevelNo = 1;
    player.SavePigCoin(-PlayerDataManager::MAX_PIG_COIN);
    player.SavePigCoin(c.pigBefore);
    table.BLOCK_COLLECT_ONOFF = c.blockCollect ? 1 : 0;
    table.BLOCK_COLLECT_STARTTIME = "2025-05-01";
    table.BLOCK_COLLECT_DATE = 7;
    table.BLOCK_COLLECT_NEXT_DATE = 3;
    StartLevel(c.moves, 3);
    // Breaking out, not returning, still reaches the lines after the loop that put the clock,
    // player and table back.
    if (HasFatalFailure()) break;
    SwapTheMatch();
    ASSERT_TRUE(StepUntil([this] { return TopPopup() == PopupType::PopupInGamePig; }, 1800));
    auto* pig = dynamic_cast<PopupInGamePig*>(Top());
    ASSERT_NE(pig, nullptr);
    EXPECT_EQ(player.getPigCoin(), c.pigAfter);
    EXPECT_EQ(pig->_txtCurrentCoin->text, c.count);
    // The choice of picture goes by the balance before the level, so a pig filled from 295 still
    // shows the normal one.
    EXPECT_EQ(pig->_goPig[1]->IsActive(), c.pigBefore >= PlayerDataManager::MAX_PIG_COIN);
    ASSERT_TRUE(StepUntil([this] { return TopPopup() != PopupType::PopupInGamePig; }, 400)) << "closes by itself";
    // Closing the bank has to bring up the clear popup at once, as no frame is stepped before the
    // next check.
    if (c.bankFirst) {
      ASSERT_EQ(TopPopup(), PopupType::PopupPiggyBank);
      Top()->OnEventClose();
    }
    ASSERT_EQ(TopPopup(), PopupType::PopupGameClearNew);
    // Next goes on to the next level's start, except in block collect, where it is the way back.
    Top()->OnEventOK();
    for (int i = 0; i < 5; ++i) rt.Step();
    if (c.blockCollect) {
      EXPECT_NE(TopPopup(), PopupType::PopupGameStart);
      EXPECT_EQ(bm->slotGroup.Get(), nullptr) << "the level is left";
    } else {
      EXPECT_EQ(TopPopup(), PopupType::PopupGameStart);
    }
    // The next round starts a level in the same fixture, so leftover popups are closed and given
    // frames to go away first.
    PopupManager::Instance().CloseAllPopup();
    for (int i = 0; i < 30; ++i) rt.Step();
  }
  // The clock is a local object and only its address is installed, so it must be taken out before
  // the function ends.
  engine::WallClock::Install(nullptr);
  player.adtest_type = abTest;
  table.BLOCK_COLLECT_ONOFF = 0;
  player.SavePigCoin(-PlayerDataManager::MAX_PIG_COIN);
}

TEST_F(VerdictServicesTest, TheCollectInfoKindListsEveryGoalAndThePlainOneOnlyTheOpenOnes) {
  Start(testing::OneSwapCells(), 10, GoalTarget::Score, [](MapData& level) {
    level.collectBlocks[0].blockType = "N4";
    level.collectBlocks[0].count = 5;
    level.collectBlocks[1].blockType = "N5";
    level.collectBlocks[1].count = 3;
  });
  if (HasFatalFailure()) return;
  ClosePopupIf(PopupType::PopupGameMessageStart);
  ASSERT_TRUE(StepUntil([this] { return !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait(); }, 300));
  // The counters are indexed by block kind, not by the goal's slot in the level, so the second
  // goal's kind is looked up first. Setting its counter to zero makes that goal met while the N4
  // goal stays open.
  const auto met = static_cast<std::size_t>(MapData::main->collectBlocks[1].GetCollectBlockType());
  gm->countOfEachTargetCount[met] = 0;
  for (const auto& [type, lines] : {std::pair{PopupType::PopupGameOver, 1}, std::pair{PopupType::PopupGameOverCollectInfo, 2}}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto* over = dynamic_cast<PopupGameOver*>(PopupManager::Instance().Open(type, true));
    ASSERT_NE(over, nullptr);
    for (int i = 0; i < 3; ++i) rt.Step();
    int shown = 0;
    const engine::Transform* list = over->TargetList.Get();
    ASSERT_NE(list, nullptr);
    // Only active rows count as shown, since a child of the list may be present but switched off.
    for (int i = 0; i < list->ChildCount(); ++i) shown += list->GetChild(i)->GetEntity().IsActive() ? 1 : 0;
    EXPECT_EQ(shown, lines);
    PopupManager::Instance().CloseAllPopup();
    for (int i = 0; i < 30; ++i) rt.Step();
  }
}

TEST_F(VerdictServicesTest, AReplayOfAClearedLevelOpensNothingNewAndKeepsTheStreaks) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  // The board being played is level 1, so a current level of 3 makes this win a replay. The
  // streaks are given values other than zero so that a reset would show as well as an increase.
  player.CurrentLevelNo = 3;
  player.lastLevelStreakClearCount = 2;
  player.lastLevelStreakFailCount = 4;
  StartLevel(3, 3);
  if (HasFatalFailure()) return;
  SwapTheMatch();
  ASSERT_TRUE(StepUntil([this] { return TopPopup() == PopupType::PopupGameClearNew; }, 1800));
  EXPECT_EQ(player.CurrentLevelNo, 3) << "a replay does not advance the current level";
  EXPECT_EQ(plain.GetInt("PigCoin", 0), 0) << "no piggy-bank gain for a replay";
  EXPECT_EQ(player.lastLevelStreakClearCount, 2) << "streaks count only the current level";
  EXPECT_EQ(player.lastLevelStreakFailCount, 4);
  EXPECT_EQ(Events("LEVEL_CLEARED_M"), 1);
}

TEST_F(VerdictServicesTest, TheSkipAddsTheMovesLeftAtTheStartOnceOnTopOfTheConversionsMade) {
  StartLevel(8, 3);
  if (HasFatalFailure()) return;
  SwapTheMatch();
  ASSERT_TRUE(StepUntil([this] { return gm->isGameResult; }, 600));
  const int remain = gm->remainMoveCount;
  ASSERT_EQ(remain, 7);
  // Skips after two of the seven conversions, with five moves still to convert. The skip pays for
  // all seven, 7 * 10000 = 70000, on top of the 2 * 3000 already in the score.
  ASSERT_TRUE(StepUntil([this, remain] { return gm->MoveCount() == remain - 2; }, 600));
  const int before = gm->Score();
  gm->SkipGameEndBonus();
  EXPECT_EQ(gm->Score(), before + remain * 10000);
  EXPECT_FALSE(gm->isBonusTime);
  gm->SkipGameEndBonus();
  EXPECT_EQ(gm->Score(), before + remain * 10000) << "a second skip adds nothing";
  ASSERT_TRUE(StepUntil([this] { return TopPopup() == PopupType::PopupInGamePig; }, 60));
  Top()->OnEventClose();
  // The conversion pass was interrupted midway. These frames give it time to run out, so a second
  // result or a second clear event would be seen.
  for (int i = 0; i < 300; ++i) rt.Step();
  EXPECT_EQ(Events("LEVEL_CLEARED_M"), 1) << "the pass under way does not open the result again";
  EXPECT_EQ(PlayerDataManager::Instance().CurrentLevelNo, 2);
  EXPECT_EQ(TopPopup(), PopupType::PopupGameClearNew);
}

TEST_F(VerdictServicesTest, TheLevelEndLogReachesTheServerWithItsFieldsUnlessTheGameKeyIsMissing) {
  ::test::GameServer server;
  engine::HttpClient::Default().SetTransport(std::make_shared<engine::CurlTransport>());
  engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::NetVerified);
  NetworkManager::Instance().URL = server.BaseUrl();
  // The server answers in real time while the game only advances when stepped, so each round does
  // one step and sleeps a millisecond. The count is the total for the whole test, not for one
  // level. Running out of rounds fails nothing here; the asserts after each wait do that.
  auto waitFor = [&](const char* command, int count) {
    for (int i = 0; i < 5000 && server.Answered(command) < count; ++i) {
      rt.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The reply's callback runs on a later frame.
    for (int i = 0; i < 5; ++i) rt.Step();
  };
  // The key reaches the game some frames after the server answered, later still on a loaded machine.
  auto waitForKey = [&] {
    for (int i = 0; i < 5000 && GameMain::Game_key == -1; ++i) {
      rt.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  struct Case {
    const char* what;
    int moves;
    int goal;
    const char* clear;
    const char* leftMoves;
    const char* goalType;
    const char* goalCount;
  };
  // The win uses one of four moves, so three are left and no goal is open. The loss uses its only
  // move and takes three chips off 30, which leaves N4 with 27.
  const Case cases[] = {
      {"a win sends the clear and no goals", 4, 3, "1", "3", "", "0"},
      {"a loss sends the open goal and its count", 1, 30, "0", "0", "N4", "27"},
  };
  // Counts the end logs expected so far. Each level also sends one start log, so the one to wait
  // for is always the next number.
  int sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Minus one stands for no key. Resetting it keeps the previous level's key from satisfying the
    // wait below.
    GameMain::Game_key = -1;
    StartLevel(c.moves, c.goal);
    if (HasFatalFailure()) return;
    // The level-end log carries the key the start log's reply gave.
    waitFor("game_start", sent + 1);
    waitForKey();
    ASSERT_NE(GameMain::Game_key, -1) << "the start log's reply gave a key";
    // Copied before the swap, so the end log is compared with the key that this level's start log
    // received.
    const std::string key = std::to_string(GameMain::Game_key);
    SwapTheMatch();
    ASSERT_TRUE(StepUntil([this] { return gm->isGameResult; }, 900));
    waitFor("game_end", ++sent);
    const std::vector<::test::ServerRequest> got = server.Received("game_end");
    ASSERT_EQ(got.size(), static_cast<std::size_t>(sent));
    const ::test::ServerRequest& r = got.back();
    EXPECT_EQ(r.Field("gid"), "1");
    EXPECT_EQ(r.Field("game_key"), key);
    EXPECT_EQ(r.Field("is_clear"), c.clear);
    EXPECT_EQ(r.Field("left_move_count"), c.leftMoves);
    EXPECT_EQ(r.Field("ingame_booster_list"), "00000");
    EXPECT_EQ(r.Field("left_goal_type_1"), c.goalType);
    EXPECT_EQ(r.Field("left_goal_count_1"), c.goalCount);
    PopupManager::Instance().CloseAllPopup();
  }
  // Without the start log's key there is nothing to report against. The key is taken away only
  // once the start log's reply has landed, or a late reply would hand it back.
  GameMain::Game_key = -1;
  StartLevel(4, 3);
  waitFor("game_start", sent + 1);
  waitForKey();
  ASSERT_NE(GameMain::Game_key, -1) << "the start log's reply gave a key";
  GameMain::Game_key = -1;
  SwapTheMatch();
  ASSERT_TRUE(StepUntil([this] { return gm->isGameResult; }, 600));
  // A log that should not come cannot be waited for, so the game gets 300 frames and at least as
  // many milliseconds in which a stray one would arrive.
  for (int i = 0; i < 300; ++i) {
    rt.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(server.Received("game_end").size(), static_cast<std::size_t>(sent));

  // The HTTP client and network manager are shared by the process, and the server they point to
  // ends with this test.
  engine::HttpClient::Default().SetTransport(nullptr);
  engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::PendingVerification);
  NetworkManager::Instance().URL.clear();
  GameMain::Game_key = 0;
}

// streakBefore is the number of losses in a row before the one played here. help is a multiset
// because the specials are read by position, which says nothing about the order they were placed
// in.
struct HelpCase {
  int streakBefore;
  std::multiset<ChipType> help;
};

class VerdictHelpTest : public VerdictServicesTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(VerdictHelpTest, TheThirdStraightLossPlacesTwoBombsAndTheSixthFourSpecials) {
  const HelpCase& c = GetParam();
  // Has to be set before the level is lost, as the help is chosen from the streak that includes
  // this loss.
  PlayerDataManager::Instance().lastLevelStreakFailCount = c.streakBefore;
  LoseTheLevel();
  if (HasFatalFailure()) return;
  EXPECT_EQ(PlayerDataManager::Instance().lastLevelStreakFailCount, c.streakBefore + 1);
  EXPECT_EQ(PlayerDataManager::Instance().lastLevelStreakClearCount, 0);
  const std::vector<ChipType> placed = Specials();
  EXPECT_EQ(std::multiset<ChipType>(placed.begin(), placed.end()), c.help);
  EXPECT_FALSE(gm->isRecvLevelFailBonus);
  // This is a different counter from the streak set above. It starts from the fresh box, so it
  // reads 1 in every case.
  EXPECT_EQ(AppEventManager::m_TempBox().countFailStreak, 1);
}

// A streak of 2 makes this the third loss and places two simple bombs, and the fifth loss still
// does. From a streak of 5 the sixth loss adds an HBomb and a VBomb, and the tenth places the same
// four. The first and second losses place nothing.
INSTANTIATE_TEST_SUITE_P(
    FailStreaks, VerdictHelpTest,
    ::testing::Values(HelpCase{0, {}}, HelpCase{1, {}}, HelpCase{2, {ChipType::SimpleBomb, ChipType::SimpleBomb}},
                      HelpCase{4, {ChipType::SimpleBomb, ChipType::SimpleBomb}},
                      HelpCase{5, {ChipType::SimpleBomb, ChipType::SimpleBomb, ChipType::HBomb, ChipType::VBomb}},
                      HelpCase{9, {ChipType::SimpleBomb, ChipType::SimpleBomb, ChipType::HBomb, ChipType::VBomb}}));

TEST_F(VerdictServicesTest, ACoinContinueResumesTheLevelWithItsCountersIntact) {
  LoseTheLevel();
  if (HasFatalFailure()) return;
  // Copied at the loss so that the continue can be shown to leave the progress towards the goals
  // alone.
  const GameMain::CollectCounts goals = gm->countOfEachTargetCount;
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.Coin(25);
  ASSERT_TRUE(gm->waitContinue);
  Top()->OnEventOK();
  // One loss in a row still means the full price of 10, so 25 coins become 15.
  EXPECT_EQ(player.Coin(), 15);
  EXPECT_EQ(gm->MoveCount(), PopupGameOver::COIN_CONTINUE_MOVES);
  EXPECT_TRUE(gm->isPlaying);
  EXPECT_FALSE(gm->isGameResult);
  EXPECT_FALSE(gm->waitContinue);
  EXPECT_EQ(gm->countOfEachTargetCount, goals);
  EXPECT_EQ(CurrentLevelCache::CoinMoveCount, 1);
  EXPECT_FALSE(PopupManager::Instance().IsOpenPopupNow());
  EXPECT_EQ(Events("LEVEL_FAILED_M"), 0) << "a continue is no loss";
  // Playable again: the loop takes the next move's verdict.
  ASSERT_TRUE(SettleBoard());
  EXPECT_TRUE(StepUntil([this] { return gm->CanINextTurn() && gm->isPlaying; }, 120));
  // Taking the moves away directly brings the next loss without having to find another match.
  gm->MoveCount(0);
  ASSERT_TRUE(StepUntil([this] { return TopPopup() == PopupType::PopupGameOver; }, 600))
      << "the next loss is offered again";
}

TEST_F(VerdictServicesTest, TheContinueCostsLessAfterRepeatedLossesAndWaitsForCoinsWhenShort) {
  struct Case {
    int streak;
    int price;
  };
  // Full price up to a streak of 1, then 8 at 2 and 6 from 3 on; the case of 7 shows that it falls
  // no further.
  for (const Case& c : {Case{0, 10}, Case{1, 10}, Case{2, 8}, Case{3, 6}, Case{7, 6}}) {
    AppEventManager::m_TempBox().countFailStreak = c.streak;
    EXPECT_EQ(PopupGameOver::ContinuePrice(), c.price) << "fail streak " << c.streak;
  }
  // The price loop left the streak at 7. It goes back to zero so that the loss below makes it
  // exactly 1.
  AppEventManager::m_TempBox().countFailStreak = 0;
  LoseTheLevel();
  if (HasFatalFailure()) return;
  // This loss made the streak 1: the full price, which 7 coins do not pay.
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.Coin(7);
  Top()->OnEventOK();
  EXPECT_EQ(player.Coin(), 7) << "nothing is charged";
  EXPECT_TRUE(PopupManager::Instance().IsOpendPopupObject(PopupType::PopupGameOver)) << "the offer stays";
  EXPECT_TRUE(gm->waitContinue);
  EXPECT_FALSE(gm->isPlaying);
}

TEST_F(VerdictServicesTest, GivingUpRecordsTheLossAndOpensTheRestartPopup) {
  LoseTheLevel();
  if (HasFatalFailure()) return;
  // Losing alone records nothing while a continue is still on offer; the failure is sent when the
  // offer is closed.
  ASSERT_EQ(Events("LEVEL_FAILED_M"), 0);
  Top()->OnEventClose();
  EXPECT_TRUE(gm->isGameEnd);
  EXPECT_TRUE(gm->outOfGame);
  EXPECT_EQ(TopPopup(), PopupType::PopupGameRestart);
  const std::vector<std::string> names = sink->Names();
  const std::vector<std::string> expected{"LEVEL_FAILED_M", "MISC_SHUFFLE_OCCURRED_M", "FIRST_TIME_LEVEL_FAILED_M"};
  std::vector<std::string> seen;
  for (const std::string& n : names) {
    // Other events may come in between. Filtering keeps the three names in the order they were
    // sent, so both their order and their number are checked.
    if (n == expected[0] || n == expected[1] || n == expected[2]) seen.push_back(n);
  }
  EXPECT_EQ(seen, expected);
  const AppEventTempBox& box = AppEventManager::m_TempBox();
  EXPECT_EQ(box.sessionGameFailCount, 1);
  EXPECT_EQ(box.didClearLastPlayedLevel, 0);
  EXPECT_EQ(plain.GetInt("CountFailStreak", 0), 1);
  EXPECT_EQ(plain.GetInt("FirstLevelFail", 0), 1);
}

TEST_F(VerdictServicesTest, QuitAsksFirstThenEndsTheLevelAsFailedWithItsAnalytics) {
  StartLevel(10, 30);
  if (HasFatalFailure()) return;
  gm->OnPressButtonExit();
  ASSERT_EQ(TopPopup(), PopupType::PopupGameQuit);
  EXPECT_TRUE(gm->isPlaying) << "asking changes nothing yet";
  auto* quit = dynamic_cast<PopupGameQuit*>(Top());
  ASSERT_NE(quit, nullptr);
  ASSERT_NE(quit->TextMessage.Get(), nullptr);
  EXPECT_EQ(quit->TextMessage->text, "Leave this level? The moves you made are lost.") << "the popup asks its question";
  // Drops what was recorded up to the question, so the list below holds only what confirming the
  // quit sends, the level's start event among it.
  sink->events.clear();
  Top()->OnEventOK();
  EXPECT_TRUE(gm->isGameEnd);
  EXPECT_TRUE(gm->isGameResult);
  EXPECT_FALSE(gm->isPlaying);
  EXPECT_EQ(bm->slotGroup.Get(), nullptr) << "the board is removed";
  EXPECT_EQ(AppEventManager::m_TempBox().didPlayerQuit, -1);
  EXPECT_EQ(AppEventManager::m_TempBox().sessionGameFailCount, 1);
  std::vector<std::string> seen;
  for (const std::string& n : sink->Names()) {
    if (n == "LEVEL_STARTED_M" || n == "LEVEL_FAILED_M" || n == "MISC_SHUFFLE_OCCURRED_M") seen.push_back(n);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"LEVEL_STARTED_M", "LEVEL_FAILED_M", "MISC_SHUFFLE_OCCURRED_M"}));
}

TEST_F(VerdictServicesTest, TheGoalArgumentsListTheStartingKindsInKindOrderWithTheirReservedCounts) {
  Start(testing::QuietCells(), 10, GoalTarget::Score, [](MapData& level) {
    level.collectBlocks[0].blockType = "J";
    level.collectBlocks[0].count = 9;
    level.collectBlocks[1].blockType = "N1";
    level.collectBlocks[1].count = 6;
  });
  if (HasFatalFailure()) return;
  rt.Step();
  const auto jelly = static_cast<std::size_t>(MapDataCollectBlock::GetCollectBlockTypeFromString("J"));
  const auto red = static_cast<std::size_t>(CollectBlockType::NormalRed);
  // These differ from the level's own 6 and 9, so the result shows that the reported counts come
  // from the reserved values. Jelly is the first goal in the level yet is listed second, because
  // the list follows the order of the kinds.
  gm->countOfEachTargetCountPreValue[red] = 4;
  gm->countOfEachTargetCountPreValue[jelly] = 7;
  EXPECT_EQ(gm->GetLeftGoalName(),
            (std::array<std::string, 4>{
                "N1", MapDataCollectBlock::CollectBlockTypePrimitive(static_cast<CollectBlockType>(jelly)), "", ""}));
  EXPECT_EQ(gm->GetLeftGoalCount(), (std::array<int, 4>{4, 7, 0, 0}));
  // The expected string lines up with the last five of the eight counters, 1 0 0 0 2: each digit
  // tells whether a booster was used, so two uses still give a 1.
  CurrentLevelCache::UsedBoosterCounts = {0, 0, 0, 1, 0, 0, 0, 2};
  EXPECT_EQ(gm->GetIngameUseBooster(), "10001");
}

// The game scene itself: a retry reloads it on the same level with a fresh board, and leaving it
// stops the level's resolver.
TEST(VerdictScenes, ARetryRestartsTheSameLevelOnAFreshBoardAndLeavingStopsTheResolver) {
  test::ClearGameState();
  {
    // The app lives in an inner scope so that it is gone before the game state is cleared at the
    // end.
    engine::App app(test::HeadlessGameConfig(3));
    test::BootToGameScene(app);
    if (::testing::Test::HasFatalFailure()) return;
    SceneControlManager& scenes = SceneControlManager::Instance();
    auto settled = [&scenes] {
      return scenes.CurrentSceneType == SceneType::Game && !scenes.IsChangingScene() && GameMain::main.Get() != nullptr;
    };
    ASSERT_TRUE(app.RunUntil(settled, 600));
    GameMain* first = GameMain::main.Get();
    // Goes empty when the first GameMain is destroyed. Being settled could still describe the old
    // scene just after the retry, so the wait below also asks for this.
    const engine::Ref<GameMain> firstRef(first);
    const int gid = MapData::main->gid;
    EXPECT_GT(engine::LevelScheduler().Count(), 0) << "the resolver runs";
    const int retriesBefore = GameMain::retryCount;

    first->OnEventGameRetry();
    EXPECT_EQ(engine::LevelScheduler().Count(), 0) << "the old level's resolver is stopped at once";
    // The board manager itself may already be gone, which counts as having no board, so it is
    // checked before its slots are read.
    EXPECT_EQ(BoardManager::main.Get() != nullptr ? BoardManager::main->slotGroup.Get() : nullptr, nullptr);
    ASSERT_TRUE(app.RunUntil([&] { return settled() && firstRef.Get() == nullptr; }, 600));
    ASSERT_TRUE(app.RunUntil([] { return GameMain::main.Get() != nullptr && GameMain::main->isPlaying; }, 600));
    EXPECT_EQ(MapData::main->gid, gid) << "the same level";
    ASSERT_NE(BoardManager::main.Get(), nullptr);
    EXPECT_FALSE(BoardManager::main->slots.empty()) << "on a board built again";
    EXPECT_FALSE(GameMain::main->isGameResult);
    // The counter wraps at the table's value: with 3, for example, a count of 2 goes back to 0.
    EXPECT_EQ(GameMain::retryCount, (retriesBefore + 1) % ServerDataTable::Instance().InterstitalGameClearCount);

    // Leaving the game scene for another one stops the second scheduler as a whole.
    EXPECT_GT(engine::LevelScheduler().Count(), 0);
    scenes.RemoveCurrentScene();
    app.Step();
    EXPECT_EQ(engine::LevelScheduler().Count(), 0);
  }
  // A static counter that outlives the app, so it is put back for later tests.
  GameMain::retryCount = 0;
  test::ClearGameState();
}

}  // namespace
}  // namespace game
