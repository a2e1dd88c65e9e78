/*
 * Starts levels with the game's services installed and checks what the start reaches: analytics
 * events, the party-time move cut, the forced ad, the start banner and the sounds. The fixture
 * sets up play first, then installs the hooks and directs analytics to a recording sink that the
 * tests count from. Several tests change singletons or static flags, which the tear-down or the
 * test itself puts back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "data/player/PlayerDataHooks.h"
#include "data/server/ServerDataHooks.h"
#include "economy/events/AbstractServerData.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "ingame_ui/GameServices.h"
#include "play/PlayFixture.h"
#include "play/PlayHooks.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/Recorders.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {
namespace {

// The level start in the game as installed: the live events, ads and analytics it reaches.
class LevelStartServicesTest : public testing::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    InstallGameServices();
    test::StartAnalytics(rt, sink);
  }
  void TearDown() override {
    // The manager outlives the fixture, so the recorder is taken off before the test's own
    // reference to it goes.
    AppEventManager::Instance().SetSink(nullptr);
    PlayerDataHooks::Get().Clear();
    ServerDataHooks::Get().Clear();
    // The first forced ad turns this static flag off. Without the reset, a later test in the same
    // process would see no ad.
    GameMain::showForceAD = true;
    if (ServerDataPartyTime* party = CommonServerDataTable::Instance().GetData<ServerDataPartyTime>()) {
      // One test raises the cut to 2; the settings are shared, so 1 is put back here.
      party->PartyTimeMoveDecreaseCount = 1;
    }
    PlayFixture::TearDown();
  }

  int Events(const std::string& name) const {
    int n = 0;
    for (const auto& e : sink->events) n += e.name == name ? 1 : 0;
    return n;
  }

  std::shared_ptr<test::RecordingAnalyticsSink> sink = std::make_shared<test::RecordingAnalyticsSink>();
};

TEST_F(LevelStartServicesTest, CompleteGameStartCountsThePlayAndSendsTheLevelStart) {
  MapData::main = std::make_shared<MapData>();
  MapData::main->gid = 12;
  AppEventTempBox& box = AppEventManager::m_TempBox();
  // The session count keeps growing over the tests of one process, so it is compared with its
  // value before the call.
  const int before = box.sessionGamePlayCount;
  box.prevGamePlayCount = 4;
  GameMain::CompleteGameStart();
  EXPECT_EQ(box.sessionGamePlayCount, before + 1);
  ASSERT_EQ(Events("LEVEL_STARTED_M"), 1);
  // Takes the last event, so the level start must also be the latest one sent.
  const auto& event = sink->events.back();
  ASSERT_EQ(event.parameters.size(), 18u);
  EXPECT_EQ(event.parameters[0].name, "PREVIOUSLY_PLAYED_COUNT");
  // The 4 is the previous count set above, not the session count. std::get throws if the value is
  // held as another type.
  EXPECT_EQ(std::get<std::int64_t>(event.parameters[0].value), 4);
  const AppEventParameter* party = event.Find("IS_WINNING_STREAK_EVENT_ON");
  ASSERT_NE(party, nullptr);
  EXPECT_EQ(std::get<std::int64_t>(party->value), 0);
}

TEST_F(LevelStartServicesTest, PartyTimeCutsTheCounterButNotTheLevelsMoves) {
  auto registry = std::make_shared<CommonUserLocalData>();
  // The event has to be on before Start, because the cut is applied as the level starts.
  registry->GetData<UserLocalPartyTime>()->SetEventOn(true);
  PlayerDataManager::Instance().commonUserLocalData = registry;
  CommonServerDataTable::Instance().GetData<ServerDataPartyTime>()->PartyTimeMoveDecreaseCount = 2;
  Start(testing::QuietCells(), 25);
  // The counter shows 25 - 2 = 23, while the level's own data keeps its 25.
  EXPECT_EQ(gm->MoveCount(), 23);
  EXPECT_EQ(MapData::main->moveCount, 25);
  PlayerDataManager::Instance().commonUserLocalData.reset();
}

TEST_F(LevelStartServicesTest, OneForcedInterstitialPerProcessFromLevelThreeHundredForThoseWhoNeverPaid) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.PayCount = 0;
  player.CurrentLevelNo = 299;
  // Three starts in a row: level 299 sends nothing, level 300 sends one ad and drops the flag, and
  // a second start at 300 adds none. The sink is not emptied in between, so the total stays at 1.
  Start(testing::QuietCells());
  EXPECT_EQ(Events("INTERSTITIAL_AD_WATCHING_M"), 0);
  player.CurrentLevelNo = 300;
  Start(testing::QuietCells());
  EXPECT_EQ(Events("INTERSTITIAL_AD_WATCHING_M"), 1);
  EXPECT_FALSE(GameMain::showForceAD);
  Start(testing::QuietCells());
  EXPECT_EQ(Events("INTERSTITIAL_AD_WATCHING_M"), 1) << "once per process";
}

TEST_F(LevelStartServicesTest, TheBoardIsPreparedWhenTheStartBannerClosesOrAtOnceFromTheEditor) {
  test::PopupRecorder popups{PopupType::PopupGameMessageStart};
  Start(testing::QuietCells());
  EXPECT_EQ(popups.Kinds(), (std::vector<PopupType>{PopupType::PopupGameMessageStart}));
  ASSERT_TRUE(PopupManager::Instance().IsOpenPopupNow()) << "the start banner";
  EXPECT_FALSE(gm->isFirstBoardSetting) << "the preparation waits for the banner";
  Popup* banner = PopupManager::Instance().CurrentPopup.Get();
  ASSERT_NE(banner, nullptr);
  // Calling the close event directly stands for the player closing the banner.
  banner->OnEventClose();
  // The flag is true only while the start pass runs. Waiting for true and then for false tells a
  // finished pass from one that has not begun.
  ASSERT_TRUE(StepUntil([this] { return gm->isFirstBoardSetting; }, 120)) << "its close starts the preparation";
  ASSERT_TRUE(StepUntil([this] { return !gm->isFirstBoardSetting; }));

  // The scene manager is shared, so the previous scene set here is put back to None at the end.
  SceneControlManager::Instance().OldSceneType = SceneType::MapTool;
  Start(testing::QuietCells());
  EXPECT_FALSE(PopupManager::Instance().IsOpenPopupNow()) << "no banner after the editor";
  EXPECT_TRUE(gm->isFirstBoardSetting) << "the start pass began at once";
  SceneControlManager::Instance().OldSceneType = SceneType::None;
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(LevelStartServicesTest, TheGoalSoundPlaysAtTheStartAndEachMatchOfAMovePlaysTheNextComboSound) {
  testing::Cells cells = testing::QuietCells();
  // Colour 3 lies at (0,0), (2,0) and (1,1), so moving (1,1) to (1,0) fills x 0 to 2 of row 0.
  // Colour 4 lies at (5,3), (5,5) and (4,4), so moving (4,4) to (5,4) fills y 3 to 5 of column 5.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {1, 1}}) cells(x, y) = testing::ColourCode(3);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{5, 3}, {5, 5}, {4, 4}}) cells(x, y) = testing::ColourCode(4);
  Start(cells);
  std::vector<std::string> clips = test::PlayedClips();
  EXPECT_NE(std::find(clips.begin(), clips.end(), SoundSFX::ClipName(SFXIndex::GameStartGoalTargetNormal)), clips.end());
  ASSERT_TRUE(StepUntil([this] { return !gm->isFirstBoardSetting && gm->CanIWait(); }));
  // Both swaps are made before the next step, so the two matches belong together and the second
  // one moves on to the next combo sound.
  Swap(1, 1, 1, 0);
  Swap(4, 4, 5, 4);
  rt.Step();
  rt.Step();
  clips = test::PlayedClips();
  const auto first = std::find(clips.begin(), clips.end(), SoundSFX::ClipName(SFXIndex::Combo_1));
  const auto second = std::find(clips.begin(), clips.end(), SoundSFX::ClipName(SFXIndex::Combo_2));
  // Both sounds must be found before their order means anything: a missing second one would be the
  // end iterator, which also compares as later.
  EXPECT_NE(first, clips.end());
  EXPECT_NE(second, clips.end());
  EXPECT_LT(first, second);
}

}  // namespace
}  // namespace game
