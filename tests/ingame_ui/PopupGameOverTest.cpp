/*
 * Drives the out-of-moves popup and the restart popup through the popup manager and checks what
 * they show and what a press on them does. The fixture puts a level, an empty event registry and a
 * clean analytics box into the game's singletons. A test then sets the state it needs, opens the
 * popup, lets time run with Seconds, and reads the popup's public parts. Giving up is seen through
 * a counter that the popup's close action raises. Since the singletons outlive a test, whatever
 * the destructor does not put back has to be restored by the test that changed it.
 */
#include "ingame_ui/PopupGameOver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonUserLocalData.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Slider.h"
#include "ingame_ui/PopupGameRestart.h"
#include "engine/app/App.h"
#include "engine/time/WallClock.h"
#include "data/server/ServerDataTable.h"
#include "data/player/QBTimer.h"
#include "economy/events/EventTemplates.h"
#include "economy/events/PartyTimeGauge.h"
#include "economy/shop/StartPackData.h"
#include "ingame_ui/ResultPopupTemplates.h"
#include "ui/scenes/SceneControlManager.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/framework/InterfaceFixture.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupType.h"

namespace game {
namespace {

// The out-of-moves popup on its own layout, opened as the level controller opens it.
class PopupGameOverTest : public test::InterfaceTest {
 protected:
  PopupGameOverTest() {
    ResultPopupTemplates::Register();
    auto map = std::make_shared<MapData>();
    map->gid = 12;
    // These two collect goals are the two rows that the party-time test later counts in the
    // popup's target list.
    map->collectBlocks[0].blockType = "N1";
    map->collectBlocks[0].count = 20;
    map->collectBlocks[1].blockType = "N3";
    map->collectBlocks[1].count = 15;
    MapData::main = map;
    PlayerDataManager& player = PlayerDataManager::Instance();
    // The old registry is kept and replaced by a new one, so an event switched on or a streak set
    // here ends with the test and does not reach the next.
    savedRegistry = player.commonUserLocalData;
    player.commonUserLocalData = std::make_shared<CommonUserLocalData>();
    AppEventManager::m_TempBox() = AppEventTempBox();
  }
  // Only the registry gets its earlier value back. The pay count and the stored video count are
  // set to 0 and the map is dropped, so a test that changes something else, such as
  // CurrentLevelNo, must restore it itself.
  ~PopupGameOverTest() override {
    MapData::main.reset();
    PlayerDataManager& player = PlayerDataManager::Instance();
    player.commonUserLocalData = savedRegistry;
    player.PayCount = 0;
    AppEventManager::m_TempBox() = AppEventTempBox();
    PlayerStores::Current().Plain().SetInt(PopupGameOver::KEY_MOVE_REWARD_COUNT, 0);
  }
  // The player holds the registry by its base type, so it has to be cast back before its data can
  // be asked for. This relies on the constructor having installed a CommonUserLocalData.
  UserLocalPartyTime& Party() {
    auto registry = std::dynamic_pointer_cast<CommonUserLocalData>(PlayerDataManager::Instance().commonUserLocalData);
    return *registry->GetData<UserLocalPartyTime>();
  }
  // Opens any popup kind that is built as a PopupGameOver. The action passed in raises lost, which
  // lets a test tell a level given up from a popup that is still waiting for a second press.
  PopupGameOver& Open(PopupType type = PopupType::PopupGameOver) {
    Popup* popup = Popups().Open(type, true, [this] { ++lost; });
    auto* over = dynamic_cast<PopupGameOver*>(popup);
    EXPECT_NE(over, nullptr);
    return *over;
  }
  // Counts only the direct children that are active, so hidden rows do not add to the result. A
  // popup without a list gives 0.
  int Lines(const PopupGameOver& p) const {
    int n = 0;
    const engine::Transform* list = p.TargetList.Get();
    for (int i = 0; list != nullptr && i < list->ChildCount(); ++i) n += list->GetChild(i)->GetEntity().IsActive() ? 1 : 0;
    return n;
  }

  std::shared_ptr<PlayerTimedState> savedRegistry;
  // Runs of the close action since the test began. A test that opens the popup in a loop sets it
  // back to 0 for each case.
  int lost = 0;
};

TEST_F(PopupGameOverTest, ThePriceLabelEndsOnThePriceChargedByTheFailStreak) {
  // The price falls from 10 to 8 at a streak of 2 and to 6 at 3, and a streak of 6 still gives 6,
  // so the discount stops there. The sale badge goes with any price below 10.
  const struct {
    int streak;
    const char* price;
    bool badge;
  } cases[] = {{1, "10", false}, {2, "8", true}, {3, "6", true}, {6, "6", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.streak);
    AppEventManager::m_TempBox().countFailStreak = c.streak;
    PopupGameOver& p = Open();
    // The label has to be read twice: at 0.1 s it still holds the full price, and by 2.5 s it must
    // have reached the price that ContinuePrice charges.
    Seconds(0.1f);
    EXPECT_EQ(p.TextCostValue->text, "10") << "the full price first";
    Seconds(2.4f);
    EXPECT_EQ(p.TextCostValue->text, c.price);
    EXPECT_EQ(std::to_string(PopupGameOver::ContinuePrice()), c.price);
    EXPECT_EQ(p.saleTag->GetEntity().IsActive(), c.badge);
    EXPECT_TRUE(p.tweeningCompleted) << "slid in within 2 s";
    Popups().CloseAllPopup();
    // Gives the closed popup time to go away before the next case opens its own.
    Seconds(0.6f);
  }
}

TEST_F(PopupGameOverTest, TheVideoIsOfferedToAHighLevelNonPayerUntilTheDailyLimit) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int level = player.CurrentLevelNo;
  // Four videos watched still leave an offer and the fifth uses up the day's limit. The last two
  // cases change one condition each from the first: a player who has paid, and a level of 20 in
  // place of 150. The exact level where the offer begins is not pinned down here.
  const struct {
    int payCount, levelNo, watched;
    bool shown;
  } cases[] = {
      {0, 150, 0, true}, {0, 150, 4, true}, {0, 150, 5, false}, {2, 150, 0, false}, {0, 20, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.watched);
    player.PayCount = c.payCount;
    player.CurrentLevelNo = c.levelNo;
    PlayerStores::Current().Plain().SetInt(PopupGameOver::KEY_MOVE_REWARD_COUNT, c.watched);
    PopupGameOver& p = Open();
    Seconds(0.1f);
    EXPECT_EQ(p.ObjButtonAD->IsActive(), c.shown);
    Popups().CloseAllPopup();
    Seconds(0.6f);
  }
  // The destructor resets the pay count and the video count but not the level, so it is put back
  // here.
  player.CurrentLevelNo = level;
}

// The starter pack's button stands on the popup only while the pack is on sale, and opens it.
TEST_F(PopupGameOverTest, TheStarterPackButtonShowsWhileThePackIsOnSale) {
  // The server table is shared by the whole program, so both times are saved here and written back
  // at the end.
  ServerDataTable& options = ServerDataTable::Instance();
  const int duration = options.StarterPackDurationTime;
  const int next = options.StarterPackNextTime;
  options.StarterPackDurationTime = 60;
  options.StarterPackNextTime = 1440;
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  // Saved sale keys left by an earlier run would make Init start from an old sale, and the first
  // case needs a pack that has never been on sale.
  plain.Remove(StartPackData::OPEN_STARTPACK_UTCTIME);
  plain.Remove(StartPackData::OPEN_STARTPACK_BUYABLED);
  // The start-up load makes the pack's state; this interface alone has none.
  PlayerDataManager& player = PlayerDataManager::Instance();
  // This is a copy of the list, so adding the pack below does not change it and the last lines can
  // put the old list back whole.
  const auto saved = player.listTimes;
  auto pack = std::make_shared<StartPackData>();
  player.listTimes.push_back(pack);
  pack->Init();
  const struct {
    const char* state;
    bool shown;
  } cases[] = {{"never on sale", false}, {"on sale", true}, {"bought", false}};
  // The cases share one pack and depend on their order: untouched, then opened for sale by
  // FirstOpen, then ended by Clear.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    if (c.shown) pack->FirstOpen();
    if (std::string(c.state) == "bought") pack->Clear();
    PopupGameOver& p = Open();
    Seconds(0.1f);
    EXPECT_EQ(p.ObjStartPackButton->IsActive(), c.shown);
    if (c.shown) {
      p.OnPressStartpack();
      Seconds(0.1f);
      EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupStarterPack);
    }
    Popups().CloseAllPopup();
    Seconds(0.6f);
  }
  player.listTimes = saved;
  plain.Remove(StartPackData::OPEN_STARTPACK_UTCTIME);
  plain.Remove(StartPackData::OPEN_STARTPACK_BUYABLED);
  options.StarterPackDurationTime = duration;
  options.StarterPackNextTime = next;
}

TEST_F(PopupGameOverTest, GivingUpInPartyTimeWarnsOfTheStreakAndClearsItBeforeTheLoss) {
  UserLocalPartyTime& party = Party();
  party.IsEventOn = true;
  // A streak of 2 lights the step at index 1, as the steps are counted from zero.
  party.AchievementGoalCount = 2;
  PopupGameOver& p = Open();
  Seconds(2.2f);
  EXPECT_EQ(p.ShownWarning(), PopupGameOver::WARNING_PARTY);
  EXPECT_TRUE(p._partyStep[1]->IsActive());
  EXPECT_FALSE(p._partyStep[0]->IsActive());
  EXPECT_EQ(Lines(p), 2) << "both goals are open";
  EXPECT_GT(Screenshot("popup_game_over.png"), 40u);
  p.OnEventClose();
  // Read straight after the press with no time run in between, so the streak must be cleared by
  // the press itself and not by the later close. The loss is checked only after 0.6 s.
  EXPECT_EQ(party.AchievementGoalCount, 0);
  Seconds(0.6f);
  EXPECT_EQ(lost, 1);
}

TEST_F(PopupGameOverTest, WithoutAnEventNoWarningShowsAndOnePressGivesUp) {
  // A different popup kind that is also a PopupGameOver. No event is switched on here, and
  // ShownWarning answers -1 when no warning is up.
  PopupGameOver& p = Open(PopupType::PopupGameOverCollectInfo);
  Seconds(2.2f);
  EXPECT_EQ(p.ShownWarning(), -1);
  EXPECT_GT(Screenshot("popup_game_over_collect_info.png"), 40u);
  p.OnEventClose();
  Seconds(0.6f);
  EXPECT_EQ(lost, 1);
}

TEST_F(PopupGameOverTest, TheRestartPopupShowsTheBoxProgressOfTheCurrentLevelOnlyAndTheHardBackground) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int current = player.CurrentLevelNo;
  // The box label fits the levels finished before this one, counted in tens: level 30 has 29
  // behind it and shows 9/10, level 31 has 30 and starts again at 0/10. Level 12 played while the
  // player stands at 40 is a replay, so the gauge is hidden and its label is not compared.
  const struct {
    int level, currentLevel;
    bool gauge, hard;
    const char* label;
  } cases[] = {{30, 30, true, true, "9/10"}, {31, 31, true, false, "0/10"}, {12, 40, false, false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    MapData::main->gid = c.level;
    player.CurrentLevelNo = c.currentLevel;
    auto* p = dynamic_cast<PopupGameRestart*>(Popups().Open(PopupType::PopupGameRestart, true));
    ASSERT_NE(p, nullptr);
    Seconds(0.6f);
    EXPECT_EQ(p->TextLevel->text, "LEVEL " + std::to_string(c.level));
    // The slider's parent is checked because the gauge is shown or hidden as a whole.
    EXPECT_EQ(p->_sldBox->GetEntity().Parent()->IsActive(), c.gauge);
    if (c.gauge) {
      EXPECT_EQ(p->txtReward->text, c.label);
    }
    EXPECT_EQ(p->_objHard[PopupGameRestart::HARD_BACKGROUND]->IsActive(), c.hard);
    if (c.level == 30) {
      EXPECT_GT(Screenshot("popup_game_restart.png"), 40u);
    }
    Popups().CloseAllPopup();
    Seconds(0.6f);
  }
  player.CurrentLevelNo = current;
}

TEST_F(PopupGameOverTest, ClosingTheRestartPopupDropsTheLevelsEventBlocksAndGoesToTheLobby) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  player._getCollectCnt = 7;
  auto* p = dynamic_cast<PopupGameRestart*>(Popups().Open(PopupType::PopupGameRestart, true));
  ASSERT_NE(p, nullptr);
  Seconds(0.6f);
  p->OnEventClose();
  EXPECT_EQ(player._getCollectCnt, 0);
  // The change to the lobby may still be under way or already done at this point, so either state
  // passes.
  EXPECT_TRUE(SceneControlManager::Instance().IsChangingScene() ||
              SceneControlManager::Instance().CurrentSceneType == SceneType::Lobby);
  Seconds(2.0f);
}

TEST_F(PopupGameOverTest, InPartyTimeTheRestartPopupShowsTheStepAndItsRetryStartsTheSameLevelAnew) {
  EventTemplates::Register();
  UserLocalPartyTime& party = Party();
  party.IsEventOn = true;
  party.AchievementGoalCount = 2;
  MapData::main->gid = 14;
  // Stays 0 if the retry leaves the popup without running the close action it was opened with.
  int closes = 0;
  auto* p = dynamic_cast<PopupGameRestart*>(Popups().Open(PopupType::PopupGameRestart, true, [&] { ++closes; }));
  ASSERT_NE(p, nullptr);
  Seconds(0.6f);
  ASSERT_NE(p->_partyGauge.Get(), nullptr);
  EXPECT_FLOAT_EQ(p->_partyGauge->GetTransform().LocalPosition().y, PopupGameRestart::PartyTimeObjectY);
  EXPECT_EQ(p->_partyGauge->txtCnt->text, "2/3");
  EXPECT_FLOAT_EQ(p->rectViewMain->AnchoredPosition().y, -100.0f);
  // Holding the old record keeps its memory in use, so the new one cannot get the same address and
  // the pointer comparison below is sound.
  const std::shared_ptr<MapData> old = MapData::main;
  p->OnClickRetry();
  EXPECT_EQ(closes, 0) << "the retry drops the close action";
  EXPECT_EQ(PlayerDataManager::Instance().lastPlayedLevel, 14);
  ASSERT_NE(MapData::main, nullptr);
  EXPECT_NE(MapData::main, old) << "a new record of the level (built from the level tables, which this test has not)";
  EXPECT_TRUE(SceneControlManager::Instance().IsChangingScene()) << "the game scene reloads";
  // Unlike giving up, a retry from this popup keeps the streak.
  EXPECT_EQ(party.AchievementGoalCount, 2);
  party.IsEventOn = false;
  Seconds(2.0f);
}

TEST_F(PopupGameOverTest, BlockCollectWarningsAndAReachedRewardTakeTwoPressesToGiveUp) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  ServerDataTable& table = ServerDataTable::Instance();
  // Noon on the day after the event's start date set below. The clock is a local that is installed
  // by address, so it must be taken out again before the test returns.
  engine::FakeWallClock clock{engine::DateTime::FromLocal(2025, 5, 2, 12, 0, 0, 0).UnixSeconds()};
  engine::WallClock::Install(&clock);
  const std::string abTest = player.adtest_type;
  player.adtest_type = "b";
  table.BLOCK_COLLECT_ONOFF = 1;
  table.BLOCK_COLLECT_STARTTIME = "2025-05-01";
  table.BLOCK_COLLECT_DATE = 7;
  table.BLOCK_COLLECT_NEXT_DATE = 3;
  UserLocalPartyTime& party = Party();
  // The progress adds this level's blocks to the saved ones. With 2 saved and 3 gathered it is 5
  // of 10 and one press gives up; with 8 saved it is 11 of 10, a reward has been reached, and the
  // popup asks for a second press.
  const struct {
    int partyStep, saved, thisLevel;
    int warning;
    const char* progress;
    bool twoPresses;
  } cases[] = {
      {0, 2, 3, PopupGameOver::WARNING_COLLECT, "5/10", false},
      {1, 2, 3, PopupGameOver::WARNING_BOTH, "5/10", false},
      {0, 8, 3, PopupGameOver::WARNING_COLLECT, "11/10", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.partyStep) + " " + std::to_string(c.saved));
    ASSERT_TRUE(QBTimer::Instance().CheckBlockCollect());
    table.m_dicTableCurrentCollectData = {{player.GetCollectIdx(), {1, player.GetCollectIdx(), 1, 2, 10, 1, 50}}};
    // SaveCollectCnt adds to the stored count, so the difference is passed: going from 2 to 8 adds
    // 6.
    player.SaveCollectCnt(c.saved - player.GetCollectCnt());
    player._getCollectCnt = c.thisLevel;
    party.IsEventOn = c.partyStep > 0;
    party.AchievementGoalCount = c.partyStep;
    lost = 0;
    PopupGameOver& p = Open();
    Seconds(0.2f);
    EXPECT_EQ(p.ShownWarning(), c.warning);
    EXPECT_EQ(p._txtCurrentCnt->text, c.progress) << "this level's blocks counted in";
    EXPECT_EQ(p._txtRemainCnt->text, std::to_string(c.thisLevel));
    if (c.partyStep > 0) {
      EXPECT_TRUE(p._partyStep[static_cast<std::size_t>(c.partyStep - 1)]->IsActive());
    }
    p.OnEventClose();
    if (c.twoPresses) {
      Seconds(0.4f);
      EXPECT_EQ(lost, 0) << "the first press only warns";
      EXPECT_EQ(p.ShownWarning(), PopupGameOver::WARNING_REWARD);
      // A scale of zero would mean the warning never popped in, and a negative one that it stands
      // mirrored.
      EXPECT_GT(p._objBlockDesc[PopupGameOver::WARNING_REWARD]->GetTransform().LocalScale().x, 0.0f)
          << "popped in upright";
      p.OnEventClose();
    }
    Seconds(0.6f);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(party.AchievementGoalCount, 0);
  }
  party.IsEventOn = false;
  player._getCollectCnt = 0;
  player.SaveCollectCnt(-player.GetCollectCnt());
  player.adtest_type = abTest;
  table.BLOCK_COLLECT_ONOFF = 0;
  table.m_dicTableCurrentCollectData.clear();
  // Has to come before the end of the scope, where the fake clock is destroyed.
  engine::WallClock::Install(nullptr);
}

TEST_F(PopupGameOverTest, TheBackgroundAndTheGiveUpButtonFollowTheOrientation) {
  // In portrait the background reaches 40 beyond its anchors on both sides; in landscape it is
  // drawn in by 128 on both sides. The give-up button has its own position for each orientation.
  const struct {
    int width, height;
    float left, right;
    engine::Vec2 cancel;
  } cases[] = {{720, 1280, -40, 40, {-80, -14}}, {1280, 720, 128, -128, {-23, -18}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    engine::App::SetCurrentWindowSize(c.width, c.height, false);
    // Lets the new window size take effect before the popup is opened.
    app.RunFrames(2);
    PopupGameOver& p = Open();
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(p.BGRectTransform->OffsetMin().x, c.left);
    EXPECT_FLOAT_EQ(p.BGRectTransform->OffsetMax().x, c.right);
    EXPECT_FLOAT_EQ(p.PosButtonCancel->AnchoredPosition().x, c.cancel.x);
    EXPECT_FLOAT_EQ(p.PosButtonCancel->AnchoredPosition().y, c.cancel.y);
    Popups().CloseAllPopup();
    Seconds(0.6f);
  }
  // The window size belongs to the whole app, so portrait is set again for the tests that follow.
  engine::App::SetCurrentWindowSize(720, 1280, false);
  app.RunFrames(2);
}

}  // namespace
}  // namespace game
