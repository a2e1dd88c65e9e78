/*
 * Drives the analytics event manager through its send methods and checks what a recording sink
 * receives: event names, parameter texts and numbers, and their order. The manager and its temp
 * box are shared by the whole process, so the fixture empties the box and attaches a new sink
 * before a test, then detaches it afterwards. Sending has two effects, a record in the sink and
 * changed counters in the box, and both are checked. Later tests call the common-parameter
 * functions directly on a hand-filled snapshot of facts, which needs no sink. Tests that depend on
 * elapsed time install a fake clock before analytics starts.
 */
#include "services/analytics/AppEventManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <thread>

#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "engine/core/Runtime.h"
#include "play/GameMain.h"
#include "services/analytics/FirebaseHandler.h"
#include "services/analytics/AppEventCommonParameters.h"
#include "services/analytics/AppEventTempBox.h"
#include "engine/time/WallClock.h"
#include "services/analytics/AnalyticsSink.h"
#include "ui/Recorders.h"

namespace game {
namespace {

using test::RecordingAnalyticsSink;
using Coin = AppEventManager::CoinCategory;

// Returns "?" both when the parameter is missing and when it holds a number, so a text expectation
// also checks the type and a mismatch fails the test instead of throwing from std::get.
std::string TextOf(const RecordingAnalyticsSink::Event& e, const std::string& name) {
  const AppEventParameter* p = e.Find(name);
  return p != nullptr && std::holds_alternative<std::string>(p->value) ? std::get<std::string>(p->value) : "?";
}

// The fallback -999 differs from the sentinels the parameters really use, such as -1, -100 and
// -101, so a missing parameter can't pass for one of them.
std::int64_t IntOf(const RecordingAnalyticsSink::Event& e, const std::string& name) {
  const AppEventParameter* p = e.Find(name);
  return p != nullptr && std::holds_alternative<std::int64_t>(p->value) ? std::get<std::int64_t>(p->value) : -999;
}

// Gives each test a running analytics service over the one shared manager, with an empty temp box
// and its own recorder.
class AppEventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The box is static and would still hold the counters of the test before, so it is emptied
    // before analytics starts.
    AppEventManager::m_TempBox() = AppEventTempBox();
    test::StartAnalytics(rt, sink);
  }
  void TearDown() override {
    // The manager outlives the fixture; without the detach, events sent by a later test could land
    // in this test's recorder.
    manager.SetSink(nullptr);
    AppEventManager::m_TempBox() = AppEventTempBox();
  }
  // Members are built in declaration order, so the runtime exists by the time the manager's
  // instance is asked for on the next line.
  engine::Runtime rt;
  AppEventManager& manager = AppEventManager::Instance();
  std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();
};

TEST_F(AppEventManagerTest, AnEventReachesTheServiceWithItsParameters) {
  // Spends 30 coins at level 12, taking the balance from 100 to 70. The last argument, 6, ends up
  // in parentheses behind the specific type.
  manager.SendAppEventCoinConsumed(30, 12, 100, 70, Coin::Move, "Move+ Pack : 5 Moves", 6);
  ASSERT_EQ(sink->Names(), (std::vector<std::string>{"COIN_CONSUMED_M"}));
  const auto& e = sink->events.front();
  // The total is pinned as well, so a parameter added or dropped shows up even if no expectation
  // below names it.
  EXPECT_EQ(e.parameters.size(), 20u);
  EXPECT_EQ(TextOf(e, "CATEGORY"), "Move+");
  EXPECT_EQ(TextOf(e, "SPECIFIC_TYPE"), "Move+ Pack : 5 Moves (6)");
  EXPECT_EQ(IntOf(e, "HOW_MANY_COINS"), 30);
  EXPECT_EQ(IntOf(e, "PLAYER_COIN_BALANCE_AFTER_EVENT"), 70);
  EXPECT_EQ(TextOf(e, "LEVEL_NUMBER"), "Lv12");
}

// The service's dependency check answers on a worker thread, as the platform's does.
TEST(AppEventManagerReadinessTest, BeforeTheServiceIsReadyEventsAreLostButTheirSideEffectsHappen) {
  engine::Runtime rt;
  AppEventManager::m_TempBox() = AppEventTempBox();
  auto sink = std::make_shared<RecordingAnalyticsSink>();
  // The recorder keeps the callback in pendingCheck instead of answering, so the test chooses the
  // moment at which the service becomes ready.
  sink->holdDependencyCheck = true;
  AppEventManager& manager = AppEventManager::Instance();
  manager.SetSink(sink);
  // Sent before the first frame, when the dependency check has not even been asked for; the two
  // events after the step cover the time while the check is pending.
  manager.SendAppEventCoinConsumed(30, -1, 100, 70, Coin::InGameItem, "Hammer", 1);
  rt.Step();
  ASSERT_TRUE(sink->pendingCheck) << "the starter asked for the dependency check";
  manager.SendAppEventInGameItemUsed(3, 50, 2, 0, 25, 20, {1, 2});
  manager.SendAppEventFirstTimeLevelFailed(3);
  EXPECT_TRUE(sink->events.empty());
  // The box must keep counting while nothing can be sent, since later events report these totals.
  // The 30 coins come from the first event, and item 0 is the fourth argument of the item event.
  const AppEventTempBox& box = AppEventManager::m_TempBox();
  EXPECT_EQ(box.TotalSpentCoin, 30);
  EXPECT_EQ(box.TotalSpendInGameItemsCount, 1);
  EXPECT_EQ(box.NumOfItemsAlreadyUsedInLevel, 1);
  EXPECT_EQ(box.itemTypeUsedRightBefore, 0);
  EXPECT_TRUE(box.IsFirstLevelFail);
  // The first failure is also written to the player's plain store, which is why the test removes
  // the key at its end.
  EXPECT_EQ(PlayerStores::Current().Plain().GetInt("FirstLevelFail", 0), 1);

  // Joining makes the worker's writes visible here, so the checks that follow can read the handler
  // and the sink without a lock. Readiness is expected right after the join, before another frame
  // runs.
  std::thread worker([&] { sink->pendingCheck(IAnalyticsSink::DependencyStatus::Available); });
  worker.join();
  EXPECT_TRUE(FirebaseHandler::Instance().IsInitialized());
  EXPECT_EQ(sink->userId, PlayerDataManager::GetDeviceID()) << "configured before it was marked ready";
  rt.Step();
  manager.SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::Game_Continue, 0);
  // No line of the test sends "login"; start-up does that itself, and it comes first. The three
  // earlier events are missing from the list, so they were dropped and not queued.
  ASSERT_EQ(sink->Names(), (std::vector<std::string>{"login", "REWARD_AD_WATCHING_COMPLETED_SIMPLE"}))
      << "nothing held back from before";
  EXPECT_EQ(TextOf(sink->events[1], "ACCESSED_BY"), "Game Continue");
  manager.SetSink(nullptr);
  // Left in the store, this flag would make a later analytics start load a first failure that did
  // not happen there.
  PlayerStores::Current().Plain().Remove("FirstLevelFail");
  AppEventManager::m_TempBox() = AppEventTempBox();
}

TEST(AppEventManagerReadinessTest, AnUnavailableServiceNeverBecomesReady) {
  engine::Runtime rt;
  auto sink = std::make_shared<RecordingAnalyticsSink>();
  // The answer has to be set before analytics starts, because the check is made during the start.
  sink->answer = IAnalyticsSink::DependencyStatus::UnavailableOther;
  test::StartAnalytics(rt, sink);
  AppEventManager::Instance().SendAppEventAgeGateStart();
  EXPECT_TRUE(sink->events.empty());
  EXPECT_FALSE(FirebaseHandler::Instance().IsInitialized());
  AppEventManager::Instance().SetSink(nullptr);
}

TEST_F(AppEventManagerTest, TheItemUsedEventRemembersTheItemBeforeIt) {
  // The fourth argument is the item and the last one the goals still open. The first call uses
  // item 0 with goals 1 + 2, hence 3 left, and has no item before it. The second uses item 1, the
  // Candy Bomb, and reports item 0 as "Hammer" with one item already used.
  manager.SendAppEventInGameItemUsed(3, 50, 2, 0, 25, 20, {1, 2});
  manager.SendAppEventInGameItemUsed(3, 50, 4, 1, 25, 19, {1});
  ASSERT_EQ(sink->events.size(), 2u);
  EXPECT_EQ(TextOf(sink->events[0], "ITEM_TYPE_USED_RIGHT_BEFORE"), "NONE");
  EXPECT_EQ(IntOf(sink->events[0], "NUMBER_OF_ITEMS_ALREADY_USED"), 0);
  EXPECT_EQ(IntOf(sink->events[0], "LEVEL_OBJECTIVE_LEFT"), 3);
  EXPECT_EQ(TextOf(sink->events[1], "ITEM_TYPE"), "Candy Bomb");
  EXPECT_EQ(TextOf(sink->events[1], "ITEM_TYPE_USED_RIGHT_BEFORE"), "Hammer");
  EXPECT_EQ(IntOf(sink->events[1], "NUMBER_OF_ITEMS_ALREADY_USED"), 1);
}

TEST_F(AppEventManagerTest, EnumerationNamesAreSentAsTexts) {
  struct Row {
    const char* name;
    const char* sent;
  };
  // Enumerator names can't hold punctuation, so markers stand for it: "__x__" becomes " : ",
  // "__y__" becomes " - " and "__z_" becomes " +". Other underscores turn into spaces, and "NULL"
  // is a case of its own. The markers must be replaced before the single underscores, or they
  // would be lost.
  const Row rows[] = {
      {"NULL", "N/A"},
      {"Auto_Popup__x__No_More_Lives", "Auto Popup : No More Lives"},
      {"Friend_Help__y__Normal", "Friend Help - Normal"},
      {"Free__z_5_Moves_for_First_Time_Failure", "Free +5 Moves for First Time Failure"},
      {"Purchased_with_Real_Money", "Purchased with Real Money"},
  };
  for (const Row& r : rows) EXPECT_EQ(AppEventManager::GetLogTypeString(r.name, 13), r.sent) << r.name;
  // A name ending in "Cleared_Level_" gets a number appended, one lower than the argument: 1 gives
  // 0. The rows above pass 13 and show that other names ignore it.
  EXPECT_EQ(AppEventManager::GetLogTypeString("Auto_Popup__x__Cleared_Level_", 1), "Auto Popup : Cleared Level 0");
  EXPECT_EQ(AppEventManager::GetLevelPlayType(0), "N/A");
  EXPECT_EQ(AppEventManager::GetLevelPlayType(7), "Normal");
}

TEST_F(AppEventManagerTest, CommonParametersFollowThePlayersState) {
  using P = AppEventCommonParam::ParamType;
  using G = AppEventCommonParam::ParamTypeIncGID;
  // The facts are filled by hand, so the results follow from these numbers and not from the
  // machine's clock or a stored player.
  AppEventCommonParameters::Facts f;
  f.nowLocal = engine::DateTime::FromLocal(2025, 5, 1, 9, 47, 0, 0);
  f.nowUtc = f.nowLocal;
  // The session began 41 seconds ago. That rounds up to 50 seconds, and 50 seconds make 0 whole
  // minutes.
  f.startTimeAfterLogin = static_cast<std::int32_t>(f.nowUtc.UnixSeconds() - 41);
  f.currentLevelNo = 45;
  f.levelLimit = 45;
  f.payCount = 3;
  f.payTotalDollar = 10;

  auto text = [&](P k) { return std::get<std::string>(AppEventCommonParameters::SetParamFireBase(k, f).value); };
  auto integer = [&](P k) { return std::get<std::int64_t>(AppEventCommonParameters::SetParamFireBase(k, f).value); };
  auto gidText = [&](G k, int gid) {
    return std::get<std::string>(AppEventCommonParameters::SetParamFireBaseIncGID(k, gid, f).value);
  };
  EXPECT_EQ(text(P::TIME_STAMP_TIME_IN_A_DAY), "09:30");
  EXPECT_EQ(integer(P::SESSION_TIME_IN_SECONDS), 50);
  EXPECT_EQ(integer(P::SESSION_TIME_IN_MINUTES), 0);
  EXPECT_EQ(text(P::PLAYER_LEVEL_HIGHEST_PLAYABLE), "Lv46") << "at the level limit the reach is one above";
  // With the current level and the limit both at 45, level 45 counts as cleared already, although
  // it is the current level.
  EXPECT_EQ(gidText(G::IS_FIRST_CLEAR, 45), "NO");
  EXPECT_EQ(gidText(G::STAGE_NUMBER, 3), "EP3_Lv3") << "the episode comes from the current level";
  // 10 / 3 is rounded to 3.3. The value is a float widened to double, so it is narrowed again
  // before the comparison with 3.3f.
  EXPECT_FLOAT_EQ(static_cast<float>(std::get<double>(
                      AppEventCommonParameters::SetParamFireBase(P::PLAYER_AVERAGE_PRICE_PER_PURCHASE, f).value)),
                  3.3f);
  f.payCount = 0;
  // The variant changes type here: integer() would throw if a double came back.
  EXPECT_EQ(integer(P::PLAYER_AVERAGE_PRICE_PER_PURCHASE), 0) << "no purchase: an integer 0, no division";
  // One coin category has two texts, one for what the coins were needed for and a coarser one that
  // events send as the category or place.
  EXPECT_EQ(AppEventCommonParameters::GetCoinNeedForWhatString(Coin::Halloween_Slot), "Halloween Slot");
  EXPECT_EQ(AppEventCommonParameters::GetCoinCategroyString(Coin::Halloween_Slot), "H_event");
  EXPECT_EQ(AppEventCommonParameters::GetBoosterName(8), "NONE");
  EXPECT_EQ(AppEventCommonParameters::GetBoosterName(7), "Pre Booster : 3X3block+2");
}

// The events that describe one moment, on a fixed clock: 2025-05-01 (a Thursday) 09:47 UTC.
class AppEventClockTest : public AppEventManagerTest {
 protected:
  // The fake clock goes in before the base set-up, so that times taken while analytics starts
  // already come from it.
  void SetUp() override {
    engine::WallClock::Install(&clock);
    AppEventManagerTest::SetUp();
  }
  void TearDown() override {
    AppEventManagerTest::TearDown();
    // The clock is a member that dies with the fixture, so its pointer must be withdrawn, and only
    // after the base tear-down has finished using it.
    engine::WallClock::Install(nullptr);
  }
  // Formats an event as the local sink does, with an empty time text, so a whole line can be
  // compared with a constant.
  std::string Line(const RecordingAnalyticsSink::Event& e) const {
    return LocalAnalyticsSink::ToJsonLine(e.name, e.parameters, "");
  }
  engine::FakeWallClock clock{1'746'092'820};
};

TEST_F(AppEventClockTest, AWonLevelWithBoostersSendsEveryParameterInOrder) {
  // The cleared level is also the player's current level, which is what makes IS_FIRST_CLEAR "YES"
  // below.
  PlayerDataManager::Instance().CurrentLevelNo = 5;
  AppEventTempBox& box = AppEventManager::m_TempBox();
  // This has to come before the boosters are filled in, because it empties the list of used
  // boosters.
  box.InitGamePlay();
  box.listUsedBoosterOrder = {0, 1, 0};
  box.didAreaTutorialPlay = 1;
  // Elapsed time is cut to whole seconds, so 47.4 is sent as 47.
  clock.AdvanceSeconds(47.4);
  manager.SendAppEventLevelClear(5, 3, 12340, 4);
  ASSERT_EQ(sink->events.size(), 1u);
  // Comparing the complete line pins names, order and types at once: numbers stand without quotes.
  // Boosters 0, 1, 0 fill three of the five slots, and the remaining two are sent as "NONE" and
  // not left out.
  EXPECT_EQ(Line(sink->events[0]),
            "{\"event\":\"LEVEL_CLEARED_M\",\"parameters\":["
            "[\"ITEM_TYPE_USED_1\",\"Magic Hammer\"],[\"ITEM_TYPE_USED_2\",\"Candy Bomb\"],"
            "[\"ITEM_TYPE_USED_3\",\"Magic Hammer\"],[\"ITEM_TYPE_USED_4\",\"NONE\"],[\"ITEM_TYPE_USED_5\",\"NONE\"],"
            "[\"GAME_RESULT_NUMBER_OF_STARS\",3],[\"GAME_RESULT_SCORE\",12340],[\"PREVIOUSLY_PLAYED_COUNT\",0],"
            "[\"PREVIOUSLY_FAIL_COUNT\",0],[\"PREVIOUS_RECORD_NUMBER_OF_STARS\",0],[\"PLAYTIME_IN_SECONDS\",47],"
            "[\"NUMBER_OF_MOVES_LEFT\",4],[\"NUMBER_OF_ITEMS_USED\",3],[\"AREA_TUTORIAL\",\"YES\"],"
            "[\"STAGE_NUMBER\",\"EP1_Lv5\"],[\"LEVEL_NUMBER\",\"Lv5\"],[\"LEVEL_GAME_MODE\",\"Score\"],"
            "[\"IS_FIRST_CLEAR\",\"YES\"],[\"LEVEL_PLAY_TYPE\",\"Normal\"],[\"BUFFS_APPLIED\",\"Portrait\"],"
            "[\"PLAYER_LIFE_REMAINS\",0],[\"PLAYER_UID\",0],[\"TIME_STAMP_DAY\",\"THU\"],"
            "[\"TIME_STAMP_TIME_IN_A_DAY\",\"09:30\"]],\"time\":\"\"}");

  // Seven boosters for five slots: the fifth entry is index 4, the V Bomb. The last two get no
  // slot but still count towards the 7 items used.
  box.listUsedBoosterOrder = {0, 1, 2, 3, 4, 0, 1};
  manager.SendAppEventLevelClearScore(5, 1, 100, 0);
  const auto& score = sink->events.back();
  EXPECT_EQ(score.parameters.size(), 23u);
  EXPECT_EQ(TextOf(score, "ITEM_TYPE_USED_5"), "V Bomb") << "only the first five are named";
  EXPECT_EQ(IntOf(score, "NUMBER_OF_ITEMS_USED"), 7);
  EXPECT_EQ(TextOf(score, "IS_HIGH_SCORE"), "N/A") << "never scored before";
}

TEST_F(AppEventClockTest, TheLevelFailTellsHowThePlayerLeft) {
  struct Row {
    int didPlayerQuit;
    const char* sent;
  };
  // The field has three states, and the plain quit is the negative one; treating it as a simple
  // true or false would merge -1 and 1.
  for (const Row& r : {Row{-1, "YES"}, Row{1, "YES-retry"}, Row{0, "NO"}}) {
    AppEventManager::m_TempBox().didPlayerQuit = r.didPlayerQuit;
    manager.SendAppEventLevelFail(7, 0, 500, 0, {2, 3});
    EXPECT_EQ(TextOf(sink->events.back(), "DID_PLAYER_QUIT"), r.sent) << r.didPlayerQuit;
  }
  EXPECT_EQ(sink->events.back().parameters.size(), 16u);
  // The open goals are summed before sending: 2 + 3 = 5.
  EXPECT_EQ(IntOf(sink->events.back(), "LEVEL_OBJECTIVE_LEFT"), 5);
}

TEST_F(AppEventClockTest, TimeSpentIsSentUpTo599SecondsAndTheMarkAlwaysRestarts) {
  AppEventTempBox& box = AppEventManager::m_TempBox();
  // The stay is measured from this mark, so it is set to the fake clock's present before time
  // moves on.
  box.dateTimeSpendStart = engine::DateTime::Now();
  // Just under the limit: 599.9 is cut to 599 and still sent.
  clock.AdvanceSeconds(599.9);
  manager.SendAppEventTimeSpent(SceneType::Lobby, 3);
  ASSERT_EQ(sink->events.size(), 1u);
  EXPECT_EQ(IntOf(sink->events[0], "TIME_SPENT_IN_SECOND"), 599);
  EXPECT_EQ(TextOf(sink->events[0], "WHERE"), "Lobby");
  EXPECT_EQ(sink->events[0].parameters.size(), 12u);
  // Counted from the send above, which restarted the mark, this is exactly 600 seconds, the first
  // length that is discarded.
  clock.AdvanceSeconds(600);
  manager.SendAppEventTimeSpent(SceneType::Game, 3);
  EXPECT_EQ(sink->events.size(), 1u) << "600 seconds are too long to be one stay";
  // Exact equality works because the fake clock stands still between the send and this line.
  EXPECT_EQ(box.dateTimeSpendStart, engine::DateTime::Now()) << "the mark restarted all the same";
  clock.AdvanceSeconds(12);
  manager.SendAppEventTimeSpent(SceneType::Game, 3);
  ASSERT_EQ(sink->events.size(), 2u);
  // Had the discarded stay left the old mark in place, this one would measure 612 seconds and be
  // dropped too.
  EXPECT_EQ(IntOf(sink->events[1], "TIME_SPENT_IN_SECOND"), 12);
  EXPECT_EQ(TextOf(sink->events[1], "WHERE"), "In-game");
}

TEST_F(AppEventManagerTest, OnlyALevelWithAnUnmatchedSwapSendsItButTheShuffleIsAlwaysSent) {
  // The box has counted no unmatched move yet, so this call sends nothing, while the shuffle event
  // goes out even with a count of 0.
  manager.SendAppEventMISCUnMatchedMove(GameFailResultReason::Clear, 4);
  manager.SendAppEventShuffleOccurred(4, true, 0);
  EXPECT_EQ(sink->Names(), (std::vector<std::string>{"MISC_SHUFFLE_OCCURRED_M"}));
  EXPECT_EQ(IntOf(sink->events[0], "HOW_MANY_TIMES"), 0);
  AppEventManager::m_TempBox().GameUnMatchedMoveBlockCount = 2;
  struct Row {
    GameFailResultReason reason;
    const char* finishedAs;
  };
  // The count is not used up by sending: the three calls each report 2. A reason that is neither a
  // manual quit nor a clear reads as "Failed".
  for (const Row& r : {Row{GameFailResultReason::UserManualQuitButton, "Dropped"},
                       Row{GameFailResultReason::Clear, "Cleared"}, Row{GameFailResultReason::Other, "Failed"}}) {
    manager.SendAppEventMISCUnMatchedMove(r.reason, 4);
    EXPECT_EQ(TextOf(sink->events.back(), "FINISHED_LEVEL_AS"), r.finishedAs);
    EXPECT_EQ(IntOf(sink->events.back(), "HOW_MANY_TIMES"), 2);
  }
}

TEST_F(AppEventManagerTest, AnAdRewardIsNamedByItsKind) {
  using R = AppEventManager::AdRewardType;
  struct Row {
    R type;
    const char* kind;
    const char* specific;
  };
  // Only some kinds use the amount: 2 shows up for Life and Coin, while the two times and the star
  // reward have fixed texts. The space after "-10:00" belongs to the sent text. A kind without a
  // text of its own is "Etc" with an empty specific text.
  const Row rows[] = {{R::Life, "Life", "Life +2"},         {R::Coin, "Coin", "Coin +2"},
                      {R::ViralTime, "Time", "Time -10:00 "}, {R::SpecificTime, "Time", "Time +5:00:00"},
                      {R::Star, "Star, Cookie", "Star +1, Cookie +10"}, {R::StartMove3, "Etc", ""}};
  for (const Row& r : rows) {
    EXPECT_EQ(AppEventManager::AdRewardTypeText(r.type), r.kind);
    EXPECT_EQ(AppEventManager::AdRewardTypeSpecificText(r.type, 2), r.specific);
  }
  manager.SendAppEventAdWatchingFunnel(AppEventManager::AdCompletedStepReached::Clicked_ADWatching_Button, 9, 0, 40,
                                       R::StartMove3, 3, AppEventManager::AdAccessedBy::Level_Result_Popup);
  // The step's text starts with its number, so the funnel's steps sort in order by name.
  EXPECT_EQ(TextOf(sink->events.back(), "AD_COMPLETED_STEP_REACHED"), "2. Clicked ADWatching Button");
  EXPECT_EQ(TextOf(sink->events.back(), "ACCESSED_BY"), "Level Result Popup");
}

TEST_F(AppEventManagerTest, FeatureEventsKeepTheirLimits) {
  // Ages are clamped to 0 through 100 and still sent: 150 becomes 100 and -4 becomes 0.
  manager.SendAppEventAgeGateResponse(150);
  manager.SendAppEventAgeGateResponse(-4);
  EXPECT_EQ(IntOf(sink->events[0], "PLAYER_AGE"), 100);
  EXPECT_EQ(IntOf(sink->events[1], "PLAYER_AGE"), 0);
  // Indexes without a reward name fall back to "ETC", while an unnamed pre-booster on the next
  // line gives an empty text.
  for (int index : {0, 22, 2}) EXPECT_EQ(AppEventManager::HalloweenRewardTypeText(index), "ETC");
  EXPECT_EQ(AppEventManager::PreBoosterName(3), "");
  PlayerDataManager::Instance().Coin(50);
  manager.SendAppEventSeansonSpinEventCollected("Spring", 8, 0, 2, "10% SALE");
  EXPECT_EQ(TextOf(sink->events.back(), "COMMONEVENT_SPIN_TYPE"), "50 Coin Up Spin");
  EXPECT_EQ(TextOf(sink->events.back(), "SPIN_TYPE"), "Free");
  manager.SendAppEvenShopABTestClick("b", 10, 10, "2. Bottom Bar");
  // Besides sending the event, the click stores its place in the shared manager, where it stays
  // after the call.
  EXPECT_EQ(manager.saveAbWhere, "2. Bottom Bar");
}

TEST_F(AppEventManagerTest, PurchaseFunnelStepsRestartTheStepClockButTheConversionRateDoesNot) {
  using Popup = AppEventManager::PurchaseTypeOfPopup;
  AppEventTempBox& box = AppEventManager::m_TempBox();
  // A moment in 1970 can't equal the present, so the later inequality proves that the mark was
  // really rewritten.
  const engine::DateTime before = engine::DateTime::FromUnixSeconds(1000);
  box.PurchaseFunnelStepElapsedTime = before;
  manager.SendAppEventPurchaseFunnelConversionRate(Popup::Push__x__1_More_Expensive_Proposal,
                                                   AppEventManager::PurchaseReachedStep::ClickedPurchaseButton, 5,
                                                   2, 0.99f, 3);
  // The conversion rate only reads along the funnel; moving the mark here would shorten the time
  // the next real step reports.
  EXPECT_EQ(box.PurchaseFunnelStepElapsedTime, before);
  EXPECT_EQ(TextOf(sink->events[0], "PURCHASE_STEP_REACHED"), "2. ClickedPurchaseButton");
  EXPECT_EQ(TextOf(sink->events[0], "TYPE_OF_POPUP"), "Push : 1 More Expensive Proposal");
  manager.SendAppEventPurchaseFunnelConfirmed(Popup::Regual_Coin_Store, 5, 1, 0.99f, 3);
  // A confirmed purchase is a step of the funnel and starts the timing of the step after it.
  EXPECT_NE(box.PurchaseFunnelStepElapsedTime, before);
  EXPECT_EQ(sink->events[1].parameters.size(), 15u);
}

TEST_F(AppEventManagerTest, TheFirstPurchaseIsReportedAsSuch) {
  // The purchase calls don't take a product type; the events read it from the box, so it has to be
  // set before they are sent.
  AppEventManager::m_TempBox().coinProductType = AppEventManager::CoinPurchasedProductType::Vorte_Bundle;
  manager.SendAppEventCoinPurchased(-1, 10, 500, 2, 4.99f);
  manager.SendAppEventCoinPurchased(-1, 10, 500, 2, 4.99f, Coin::Halloween_Slot);
  manager.SendAppEventPurchased(-1, 10, 500, 2, 4.99f);
  manager.SendAppEventFirstTimePurchase(-1, 10, 500, 2, 4.99f, 3);
  ASSERT_EQ(sink->events.size(), 4u);
  // Sending does not count as paying: three purchase events in a row still say "YES", because the
  // answer depends on the player's PayCount, which none of them raises.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(TextOf(sink->events[i], "IS_FIRST_TIME_PURCHASE"), "YES");
    EXPECT_EQ(TextOf(sink->events[i], "PRODUCT_TYPE"), "Vorte Bundle");
  }
  EXPECT_EQ(sink->events[0].parameters.size(), 23u);
  EXPECT_EQ(TextOf(sink->events[1], "WHERE"), "H_event");
  EXPECT_EQ(sink->events[2].parameters.size(), 16u);
  EXPECT_EQ(sink->events[3].parameters.size(), 23u);
  EXPECT_EQ(TextOf(sink->events[3], "PRODUCT_ID_INTERNAL"), "3");
  // A level of -1 is written out as it is, not replaced by "N/A".
  EXPECT_EQ(TextOf(sink->events[0], "LEVEL_NUMBER"), "Lv-1");
  PlayerDataManager::Instance().PayCount = 1;
  manager.SendAppEventPurchased(-1, 510, 500, 2, 4.99f);
  EXPECT_EQ(TextOf(sink->events.back(), "IS_FIRST_TIME_PURCHASE"), "NO");
  // The player data is shared by the process, so the count goes back to 0 for tests that expect a
  // player without purchases.
  PlayerDataManager::Instance().PayCount = 0;
}

TEST_F(AppEventManagerTest, TheSessionStartCarriesTheAdsLoyalty) {
  struct Row {
    int days;
    int ads;
    std::int64_t loyalty;
  };
  // Ten days with 25 ads give 25 / 10, cut to 2 ads a day. With fewer ads than days the ratio
  // turns round and becomes negative: 10 / 3, cut to -3, means an ad every three days. No ads
  // gives -1000, and zero days gives 0, so neither case divides by zero.
  for (const Row& r : {Row{0, 5, 0}, Row{10, 0, -1000}, Row{10, 25, 2}, Row{10, 3, -3}}) {
    EXPECT_EQ(AppEventCommonParameters::AdsLoyalty(r.days, r.ads), r.loyalty) << r.days << " days, " << r.ads;
  }
  manager.SendAppEventPlayerSessionStart(-1, AppEventManager::SessionStartedAs::First_Launch);
  ASSERT_EQ(sink->Names(), (std::vector<std::string>{"PLAYER_SESSION_START_M"}));
  EXPECT_EQ(sink->events[0].parameters.size(), 23u);
  EXPECT_EQ(TextOf(sink->events[0], "SESSION_STARTED_AS"), "First Launch");
  // No session end is stored, so the hours can't be computed and -1 is sent.
  EXPECT_EQ(IntOf(sink->events[0], "PLAYER_HOURS_SINCE_LAST_SESSION_END"), -1);
}

// The common parameters' rules, each as a table of cases over a snapshot of the facts.
class CommonParameterRulesTest : public ::testing::Test {
 protected:
  using P = AppEventCommonParam::ParamType;
  using G = AppEventCommonParam::ParamTypeIncGID;
  // Local time and UTC are set equal, so no expectation depends on the time zone of the machine.
  CommonParameterRulesTest() {
    f.nowLocal = engine::DateTime::FromLocal(2025, 5, 1, 9, 47, 0, 0);
    f.nowUtc = f.nowLocal;
  }
  // Returns the whole variant, so a comparison fails on a wrong type as well as on a wrong number.
  AppEventParameter::Value Value(P k) const { return AppEventCommonParameters::SetParamFireBase(k, f).value; }
  engine::Runtime rt;
  AppEventCommonParameters::Facts f;
};

TEST_F(CommonParameterRulesTest, TheAveragePriceIsRoundedToOneDecimalAndZeroWithoutPurchases) {
  struct Row {
    int count;
    float total;
    AppEventParameter::Value sent;
  };
  // Examples: 10 / 3 gives 3.3, 0.25 / 2 = 0.125 gives 0.1 and 4.99 gives 5.0. A total without
  // purchases still yields the integer 0. The expected doubles are widened from floats, because
  // 3.3f as a double is not equal to 3.3.
  const Row rows[] = {
      {0, 0.0f, std::int64_t{0}},  {0, 5.0f, std::int64_t{0}},
      {3, 10.0f, double{3.3f}},    {2, 0.25f, double{0.1f}},
      {4, 0.5f, double{0.1f}},     {1, 4.99f, double{5.0f}},
  };
  for (const Row& r : rows) {
    f.payCount = r.count;
    f.payTotalDollar = r.total;
    EXPECT_EQ(Value(P::PLAYER_AVERAGE_PRICE_PER_PURCHASE), r.sent) << r.count << " purchases of " << r.total;
  }
}

TEST_F(CommonParameterRulesTest, TheSessionLengthGoesInStepsOfTenSecondsRoundedUp) {
  struct Row {
    int elapsed;
    std::int64_t seconds;
    std::int64_t minutes;
  };
  // Minutes are taken from the rounded seconds: 119 seconds become 120 and therefore 2 minutes,
  // where the raw value would give 1. An exact multiple of ten, such as 40, stays as it is.
  for (const Row& r : {Row{0, 0, 0}, Row{1, 10, 0}, Row{40, 40, 0}, Row{41, 50, 0}, Row{119, 120, 2},
                       Row{120, 120, 2}, Row{3599, 3600, 60}}) {
    f.startTimeAfterLogin = static_cast<std::int32_t>(f.nowUtc.UnixSeconds() - r.elapsed);
    EXPECT_EQ(Value(P::SESSION_TIME_IN_SECONDS), AppEventParameter::Value{r.seconds}) << r.elapsed;
    EXPECT_EQ(Value(P::SESSION_TIME_IN_MINUTES), AppEventParameter::Value{r.minutes}) << r.elapsed;
  }
}

TEST_F(CommonParameterRulesTest, TheTimeOfDayFallsInHalfHourSlots) {
  struct Row {
    int hour;
    int minute;
    const char* slot;
  };
  // Minutes are rounded down to 0 or 30, so 23:59 stays in "23:30" and does not move into the next
  // day.
  for (const Row& r : {Row{9, 47, "09:30"}, Row{14, 5, "14:00"}, Row{0, 0, "00:00"}, Row{23, 59, "23:30"},
                       Row{12, 30, "12:30"}}) {
    f.nowLocal = engine::DateTime::FromLocal(2025, 5, 1, r.hour, r.minute, 0, 0);
    EXPECT_EQ(Value(P::TIME_STAMP_TIME_IN_A_DAY), AppEventParameter::Value{std::string(r.slot)});
  }
}

TEST_F(CommonParameterRulesTest, TheEpisodeLabelComesFromThePlayersCurrentLevel) {
  struct Row {
    int currentLevel;
    int gid;
    const char* label;
  };
  // The rows fit twenty levels to an episode: (20 - 1) / 20 + 1 = 1, (21 - 1) / 20 + 1 = 2 and (45
  // - 1) / 20 + 1 = 3. The gid only supplies the part after "Lv", and -1 passes through unchanged.
  for (const Row& r : {Row{45, 3, "EP3_Lv3"}, Row{1, 1, "EP1_Lv1"}, Row{20, 20, "EP1_Lv20"}, Row{21, 5, "EP2_Lv5"},
                       Row{5, -1, "EP1_Lv-1"}}) {
    f.currentLevelNo = r.currentLevel;
    EXPECT_EQ(AppEventCommonParameters::SetParamFireBaseIncGID(G::STAGE_NUMBER, r.gid, f).value,
              AppEventParameter::Value{std::string(r.label)});
  }
}

TEST_F(CommonParameterRulesTest, MissingTimesGiveTheirSentinels) {
  EXPECT_EQ(Value(P::PLAYER_HOURS_SINCE_LAST_SESSION_END), AppEventParameter::Value{std::int64_t{-1}});
  EXPECT_EQ(Value(P::PLAYER_DAYS_SINCE_INSTALL), AppEventParameter::Value{std::int64_t{-1}}) << "no install time";
  EXPECT_EQ(Value(P::PLAYER_DAYS_SINCE_LAST_PURCHASE), AppEventParameter::Value{std::int64_t{-1}});
  // An end two hours ahead of now, as after a clock set back, gets its own sentinel: -100 for
  // hours and -101 for days, apart from the -1 for a missing time.
  f.sessionEndDateTime = f.nowLocal.AddHours(2).ToIsoString();
  EXPECT_EQ(Value(P::PLAYER_HOURS_SINCE_LAST_SESSION_END), AppEventParameter::Value{std::int64_t{-100}});
  EXPECT_EQ(Value(P::PLAYER_DAYS_SINCE_LAST_SESSION_END), AppEventParameter::Value{std::int64_t{-101}});
  // Fifty hours before 1 May 09:47 is 29 April 07:47, two dates earlier.
  f.sessionEndDateTime = f.nowLocal.AddHours(-50).ToIsoString();
  EXPECT_EQ(Value(P::PLAYER_HOURS_SINCE_LAST_SESSION_END), AppEventParameter::Value{std::int64_t{50}});
  EXPECT_EQ(Value(P::PLAYER_DAYS_SINCE_LAST_SESSION_END), AppEventParameter::Value{std::int64_t{2}}) << "calendar days";
  // A text that can't be parsed is treated like a missing one.
  f.sessionEndDateTime = "not a date";
  EXPECT_EQ(Value(P::PLAYER_HOURS_SINCE_LAST_SESSION_END), AppEventParameter::Value{std::int64_t{-1}});
  EXPECT_EQ(Value(P::IS_ORGANIC_PRESUMABLY), AppEventParameter::Value{std::string("YES")});
  EXPECT_EQ(Value(P::AD_NETWORK), AppEventParameter::Value{std::string("N/A")});
}

TEST_F(CommonParameterRulesTest, RewardItemsAreNamedForTheirEvents) {
  struct Row {
    int item;
    const char* rewardType;
    const char* specific;
  };
  // The two names of an item can differ: item 7 is "BoosterHammer" as a type but "Magic Hammer"
  // with its amount. Items 16 and 30 have no name and fall back to "ETC".
  for (const Row& r : {Row{0, "Feature : Coin Spin", "Feature : Coin Spin +2"}, Row{1, "Coin", "Coin +2"},
                       Row{7, "BoosterHammer", "Magic Hammer +2"}, Row{16, "ETC", "ETC +2"},
                       Row{30, "ETC", "ETC +2"}, Row{21, "PreBoosterSimpleBomb", "PreBooster 3x3 Pack +2"}}) {
    EXPECT_EQ(AppEventCommonParameters::GetServerItemRewardType(r.item, true), r.rewardType) << r.item;
    EXPECT_EQ(AppEventCommonParameters::GetServerItemRewardTypeSpecific(r.item, 2), r.specific) << r.item;
  }
  // The flag matters for item 0: with false it is no reward at all.
  EXPECT_EQ(AppEventCommonParameters::GetServerItemRewardType(0, false), "None");
  // Casting 16 makes a category without a name, and both lookups must answer "N/A" for it.
  EXPECT_EQ(AppEventCommonParameters::GetCoinNeedForWhatString(Coin{16}), "N/A");
  EXPECT_EQ(AppEventCommonParameters::GetCoinCategroyString(Coin{16}), "N/A");
}

}  // namespace
}  // namespace game
