/*
 * Checks what a player is told, and what is lost, on leaving or retrying a level while event
 * progress is at stake. Stake sets up the block-collect event, the party streak and the block
 * counts; a test then opens a popup, runs some frames and presses a button. Counters raised by the
 * popup's actions show whether the exit really ran, and the streak shows whether it was given up.
 * The stake must be set before the popup opens, and the state lives in singletons that the
 * destructor resets.
 */
#include "ingame_ui/PopupGameQuit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/QBTimer.h"
#include "data/server/ServerDataTable.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonUserLocalData.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/PopupBlockCollectQuit.h"
#include "ingame_ui/PopupGameQuitNew.h"
#include "ingame_ui/ResultPopupTemplates.h"
#include "play/SFXIndex.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/framework/InterfaceFixture.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupTemplates.h"
#include "ui/framework/PopupType.h"

namespace game {
namespace {

// The quit popup and the leave warning on their own layouts, with the block-collect event
// running or not on a fake clock and the party streak in a registry of its own.
class PopupGameQuitTest : public test::InterfaceTest {
 protected:
  PopupGameQuitTest() {
    ResultPopupTemplates::Register();
    auto map = std::make_shared<MapData>();
    map->gid = 33;
    MapData::main = map;
    PlayerDataManager& player = PlayerDataManager::Instance();
    savedRegistry = player.commonUserLocalData;
    player.commonUserLocalData = std::make_shared<CommonUserLocalData>();
    abTest = player.adtest_type;
    player.adtest_type = "b";
    // The clock is a member with its own initializer, so it already exists when the constructor
    // body installs its address.
    engine::WallClock::Install(&clock);
    ServerDataTable& table = ServerDataTable::Instance();
    // The start date is the day before the fake clock's date, which lets Stake find the event
    // running once it is switched on.
    table.BLOCK_COLLECT_STARTTIME = "2025-05-01";
    table.BLOCK_COLLECT_DATE = 7;
    table.BLOCK_COLLECT_NEXT_DATE = 3;
  }
  // The clock is uninstalled here because members are destroyed only after this body ends. Adding
  // the negative of the stored count brings the saved blocks back to 0.
  ~PopupGameQuitTest() override {
    PlayerDataManager& player = PlayerDataManager::Instance();
    player.commonUserLocalData = savedRegistry;
    player.adtest_type = abTest;
    player._getCollectCnt = 0;
    player.SaveCollectCnt(-player.GetCollectCnt());
    ServerDataTable& table = ServerDataTable::Instance();
    table.BLOCK_COLLECT_ONOFF = 0;
    table.m_dicTableCurrentCollectData.clear();
    engine::WallClock::Install(nullptr);
    MapData::main.reset();
  }
  UserLocalPartyTime& Party() {
    auto registry = std::dynamic_pointer_cast<CommonUserLocalData>(PlayerDataManager::Instance().commonUserLocalData);
    return *registry->GetData<UserLocalPartyTime>();
  }
  // The event, the streak, this level's blocks and the saved ones against a goal of 10.
  void Stake(bool blockCollect, int streak, int thisLevel, int saved = 2) {
    ServerDataTable& table = ServerDataTable::Instance();
    table.BLOCK_COLLECT_ONOFF = blockCollect ? 1 : 0;
    PlayerDataManager& player = PlayerDataManager::Instance();
    if (blockCollect) {
      // A failed ASSERT leaves only this helper and not the test that called it, so a caller that
      // must stop has to look at HasFatalFailure.
      ASSERT_TRUE(QBTimer::Instance().CheckBlockCollect());
      table.m_dicTableCurrentCollectData = {{player.GetCollectIdx(), {1, player.GetCollectIdx(), 1, 2, 10, 1, 50}}};
    }
    // The call adds to what is stored, so the difference is passed to land exactly on the wanted
    // count.
    player.SaveCollectCnt(saved - player.GetCollectCnt());
    player._getCollectCnt = thisLevel;
    // A streak of 0 also switches the party event off, so one argument sets both.
    Party().IsEventOn = streak > 0;
    Party().AchievementGoalCount = streak;
  }
  // Init tells the popup whether the streak is at stake and must follow at once, before any frame
  // runs, because a warning with nothing to show closes itself a frame later. The action counts
  // exits.
  PopupBlockCollectQuit& OpenWarning(bool streakAtStake) {
    auto* w = dynamic_cast<PopupBlockCollectQuit*>(
        Popups().Open(PopupType::PopupBlockCollectQuit, true, [this] { ++exits; }));
    EXPECT_NE(w, nullptr);
    w->Init(streakAtStake);
    return *w;
  }
  PopupType Top() const { return PopupManager::Instance().CurrentPopupType; }

  engine::FakeWallClock clock{engine::DateTime::FromLocal(2025, 5, 2, 12, 0, 0, 0).UnixSeconds()};
  std::shared_ptr<PlayerTimedState> savedRegistry;
  std::string abTest;
  int exits = 0;
};

TEST_F(PopupGameQuitTest, WithNothingAtStakeTheWarningClosesAFrameLaterAndTheExitRuns) {
  Stake(true, 0, 0);
  PopupBlockCollectQuit& w = OpenWarning(false);
  const engine::Ref<PopupBlockCollectQuit> ref(&w);
  EXPECT_EQ(Top(), PopupType::PopupBlockCollectQuit) << "still there when its opener's call returns";
  EXPECT_EQ(exits, 0);
  // The warning does not close inside its opener's call; these frames let it close itself, and the
  // exit must then have run exactly once.
  app.RunFrames(2);
  EXPECT_EQ(exits, 1);
  EXPECT_NE(Top(), PopupType::PopupBlockCollectQuit);
}

TEST_F(PopupGameQuitTest, TheWarningShowsWhatLeavingCostsLeaveClearsTheStreakAndStayKeepsIt) {
  // The saved count stays at its default of 2, so even with 3 blocks from this level the total of
  // 5 is below the goal of 10 and one press is enough to leave. The last case repeats the first
  // but stays.
  const struct {
    bool blockCollect;
    int streak, blocks;
    bool streakAtStake;
    int warning;
    bool stay;
  } cases[] = {
      {false, 2, 0, true, PopupBlockCollectQuit::WARNING_PARTY, false},
      {true, 2, 3, true, PopupBlockCollectQuit::WARNING_BOTH, false},
      {true, 0, 3, false, PopupBlockCollectQuit::WARNING_COLLECT, false},
      {false, 2, 0, true, PopupBlockCollectQuit::WARNING_PARTY, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.warning) + (c.stay ? " stay" : " leave"));
    Stake(c.blockCollect, c.streak, c.blocks);
    // Stops the test if Stake gave up half way, as its ASSERT cannot do that from inside the
    // helper.
    if (HasFatalFailure()) return;
    exits = 0;
    PopupBlockCollectQuit& w = OpenWarning(c.streakAtStake);
    app.RunFrames(2);
    EXPECT_EQ(w.ShownWarning(), c.warning);
    if (c.streakAtStake) {
      EXPECT_EQ(w._txtStep[0]->text, "Step." + std::to_string(c.streak));
    }
    if (c.blockCollect) {
      // The out-of-moves popup adds this level's blocks and would show 5/10 for the same numbers;
      // here the 3 appear only in their own label.
      EXPECT_EQ(w._txtCurrentCnt->text, "2/10") << "the saved count, without this level's";
      EXPECT_EQ(w._txtRemainCnt->text, std::to_string(c.blocks));
      EXPECT_FALSE(w._remainTimer->text.empty());
    }
    // The two names are easy to mix up: CloseEvent stays in the level and runs no exit, while
    // OnEventClose leaves, runs the exit and clears the streak.
    if (c.stay) {
      w.CloseEvent();
    } else {
      w.OnEventClose();
    }
    app.RunFrames(30);
    EXPECT_EQ(exits, c.stay ? 0 : 1);
    EXPECT_EQ(Party().AchievementGoalCount, c.stay ? c.streak : 0);
    EXPECT_NE(Top(), PopupType::PopupBlockCollectQuit);
  }
}

TEST_F(PopupGameQuitTest, BlocksReachingTheStepTakeASecondLeave) {
  // 8 saved and 3 from this level make 11, past the goal of 10, so the first press only changes
  // the warning to the reward one.
  Stake(true, 0, 3, 8);
  PopupBlockCollectQuit& w = OpenWarning(false);
  app.RunFrames(2);
  w.OnEventClose();
  Seconds(0.4f);
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(w.ShownWarning(), PopupBlockCollectQuit::WARNING_REWARD);
  EXPECT_GT(w._objBlockDesc[PopupBlockCollectQuit::WARNING_REWARD]->GetTransform().LocalScale().y, 0.0f);
  w.OnEventClose();
  app.RunFrames(30);
  EXPECT_EQ(exits, 1);
}

TEST_F(PopupGameQuitTest, RetryGoesThroughTheWarningOnlyWhenSomethingIsAtStake) {
  const struct {
    bool blockCollect;
    int streak;
    bool warning;
  } cases[] = {{false, 0, false}, {false, 2, true}, {true, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.blockCollect) + " " + std::to_string(c.streak));
    Stake(c.blockCollect, c.streak, 0);
    int quits = 0;
    // The third argument, the close action, is left empty and the fourth counts quits, so a retry
    // that wrongly took the quit path would show up.
    auto* quit = dynamic_cast<PopupGameQuit*>(Popups().Open(PopupType::PopupGameQuit, true, {}, [&] { ++quits; }));
    ASSERT_NE(quit, nullptr);
    app.RunFrames(2);
    // The click sound is the sign that the retry ran. Its counter keeps growing through the loop,
    // so each case compares against the value just before the press.
    const int clicks = Plays(SFXIndex::ButtonClick);
    quit->OnPressButtonRetry();
    if (c.warning) {
      EXPECT_EQ(Top(), PopupType::PopupBlockCollectQuit);
      EXPECT_FALSE(Popups().IsOpendPopupObject(PopupType::PopupGameQuit));
    } else {
      EXPECT_EQ(Plays(SFXIndex::ButtonClick), clicks + 1) << "the retry runs at once";
    }
    app.RunFrames(2);
    // With only the event running and nothing gathered, the warning closed itself and retried.
    if (c.blockCollect) {
      EXPECT_NE(Top(), PopupType::PopupBlockCollectQuit);
      EXPECT_EQ(Plays(SFXIndex::ButtonClick), clicks + 1);
    }
    EXPECT_EQ(quits, 0) << "Retry never quits";
    // With a streak of 2 the warning is still waiting for an answer here, so it has to be closed
    // before the next case.
    Popups().CloseAllPopup();
    app.RunFrames(30);
  }
}

TEST_F(PopupGameQuitTest, TheQuitLayoutSlidesInOverADarkeningBackdrop) {
  auto* quit = dynamic_cast<PopupGameQuit*>(Popups().Open(PopupType::PopupGameQuit, true));
  ASSERT_NE(quit, nullptr);
  app.RunFrames(2);
  // The view starts more than 500 below its resting place under a fully clear backdrop. After 2.2
  // s it rests at 0 and the backdrop has reached an alpha of 0.7.
  EXPECT_LT(quit->ObjectMainView->GetTransform().LocalPosition().y, -500.0f);
  EXPECT_FLOAT_EQ(quit->ImageBackBlocking->color.a, 0.0f);
  Seconds(2.2f);
  EXPECT_NEAR(quit->ObjectMainView->GetTransform().LocalPosition().y, 0.0f, 0.01f);
  EXPECT_NEAR(quit->ImageBackBlocking->color.a, 0.7f, 0.01f);
  EXPECT_FLOAT_EQ(quit->BGRectTransform->OffsetMin().x, -100.0f);
  EXPECT_FALSE(quit->ObjRetryButtonResume->IsActive());
  EXPECT_GT(Screenshot("popup_game_quit.png"), 40u);
}

TEST_F(PopupGameQuitTest, TheQuitThatShowsTheStakeClearsTheStreakOnQuitAndItsCloseRunsNothing) {
  // Swaps the layout behind the same popup type, so opening PopupGameQuit now gives a
  // PopupGameQuitNew. The templates are shared, so Register at the end puts the usual one back.
  PopupTemplates::SetKindTemplate(PopupType::PopupGameQuit, ResultPopupTemplates::BuildQuitShowingTheStake);
  Stake(false, 1, 0);
  int quits = 0;
  auto* quit = dynamic_cast<PopupGameQuitNew*>(Popups().Open(PopupType::PopupGameQuit, true, {}, [&] { ++quits; }));
  ASSERT_NE(quit, nullptr);
  app.RunFrames(2);
  EXPECT_EQ(quit->ShownWarning(), PopupGameOver::WARNING_PARTY);
  EXPECT_TRUE(quit->_partyStep[0]->IsActive());
  // On this popup OnEventClose goes back to the level and OnEventOK quits, the reverse of the
  // leave warning, where OnEventClose is the way out.
  quit->OnEventClose();
  app.RunFrames(30);
  EXPECT_EQ(quits, 0);
  EXPECT_EQ(Party().AchievementGoalCount, 1) << "going back to the level keeps the streak";
  quit = dynamic_cast<PopupGameQuitNew*>(Popups().Open(PopupType::PopupGameQuit, true, {}, [&] { ++quits; }));
  ASSERT_NE(quit, nullptr);
  app.RunFrames(2);
  quit->OnEventOK();
  app.RunFrames(30);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(Party().AchievementGoalCount, 0);
  ResultPopupTemplates::Register();
}

TEST_F(PopupGameQuitTest, TheBlockCollectOutOfMovesKindContinuesAtTheFullPriceAndWarnsLikeTheLeaveWarning) {
  Stake(true, 0, 3);
  PlayerDataManager& player = PlayerDataManager::Instance();
  // The numbers tell the two prices apart: a streak of 3 would cut the price to 6 and leave 19
  // coins, while the full price of 10 leaves 15.
  player.SetCoin(25);
  AppEventManager::m_TempBox().countFailStreak = 3;
  int lost = 0;
  auto* over = dynamic_cast<PopupBlockCollectOver*>(
      Popups().Open(PopupType::PopupBlockCollectOver, true, [&] { ++lost; }));
  ASSERT_NE(over, nullptr);
  over->Init(false);
  app.RunFrames(2);
  EXPECT_EQ(over->ShownWarning(), PopupBlockCollectQuit::WARNING_COLLECT);
  over->OnEventOK();
  app.RunFrames(30);
  EXPECT_EQ(player.Coin(), 15) << "10 coins, no fail-streak discount";
  EXPECT_EQ(lost, 0) << "a continue does not lose the level";
  EXPECT_FALSE(Popups().IsOpendPopupObject(PopupType::PopupBlockCollectOver));
  // The destructor does not touch the analytics box, so the streak is cleared here to keep later
  // prices undiscounted.
  AppEventManager::m_TempBox().countFailStreak = 0;
}

TEST_F(PopupGameQuitTest, ScreenshotOfTheLeaveWarning) {
  Stake(true, 0, 3);
  OpenWarning(false);
  // Lets the warning finish appearing before the picture is taken.
  Seconds(0.8f);
  EXPECT_GT(Screenshot("popup_block_collect_quit.png"), 40u);
}

}  // namespace
}  // namespace game
