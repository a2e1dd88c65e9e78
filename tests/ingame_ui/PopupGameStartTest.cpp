#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/model/MapData.h"
#include "economy/events/AbstractServerData.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/shop/ShopFixture.h"
#include "economy/shop/StartPackData.h"
#include "engine/art/ArtCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "pieces/boosters/PreBooster.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ingame_ui/InGameUICollectBlock.h"
#include "ingame_ui/PopupGameStart.h"
#include "services/ads/AdNetworkManager.h"
#include "services/ads/SimulatedMediationSdk.h"
#include "services/analytics/AppEventTempBox.h"

namespace game {
namespace {

// The start popup opened in the booted lobby as a level ball opens it.
class PopupGameStartTest : public test::ShopTest {
 protected:
  ~PopupGameStartTest() override {
    if (UserLocalPartyTime* party = PartyState()) party->SetEventOn(false);
  }
  PopupGameStart& Open(int level, Popup::Callback onClose = {}) {
    Popups().Add(PopupType::PopupGameStart, std::make_shared<PopupDataGameStart>(level), false, std::move(onClose));
    auto* start = dynamic_cast<PopupGameStart*>(Popups().CurrentPopup.Get());
    EXPECT_NE(start, nullptr);
    app.RunFrames(3);
    return *start;
  }
  static UserLocalPartyTime* PartyState() {
    auto registry = std::dynamic_pointer_cast<CommonUserLocalData>(PlayerDataManager::Instance().commonUserLocalData);
    return registry ? registry->GetData<UserLocalPartyTime>() : nullptr;
  }
  // A stored level record with these collect goals ("N2:10,N3:0").
  static void StoreLevel(int gid, const std::string& goals) {
    PacketGameLevelData r;
    r.gid = gid;
    r.game_mode = static_cast<std::int32_t>(GoalTarget::Score);
    r.map_count = 1;
    r.move_count = 25;
    r.star_point_1 = 100;
    r.star_point_2 = 200;
    r.star_point_3 = 300;
    r.collect_data = goals;
    MapData::ReceiveServerGameData({r});
    PacketGameMapData m;
    m.gid = gid;
    m.mid = 1;
    m.board_data = "N1";
    MapData::ReceiveServerMapData({m});
  }
  static bool Shown(const engine::Ref<engine::Entity>& e) { return e.Get() != nullptr && e->IsActiveInTree(); }
};

// The reward-box progress counts the current level within its ten; a replay shows none; every
// tenth level has the hard background; party time puts its mission where the goals stand.
TEST_F(PopupGameStartTest, ProgressBackgroundAndPartyPanelByLevel) {
  const struct Case {
    int current, shown, partyStep;
    bool box;
    const char* progress;
    bool hard;
  } cases[] = {
      {23, 23, -1, true, "2/10", false}, {30, 30, -1, true, "9/10", true}, {10, 10, -1, true, "9/10", true},
      {23, 5, -1, false, "", false},     {23, 23, 2, true, "2/10", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " " + std::to_string(c.shown) + " " + std::to_string(c.partyStep));
    Player().CurrentLevelNo = c.current;
    PartyState()->SetEventOn(c.partyStep >= 0);
    PartyState()->AchievementGoalCount = c.partyStep < 0 ? 0 : c.partyStep;
    auto before = std::make_shared<MapData>();
    MapData::main = before;
    PopupGameStart& start = Open(c.shown);
    EXPECT_EQ(start.TextLevel->text, "Level " + std::to_string(c.shown));
    engine::Entity* box = start._sldBox->GetEntity().Parent();
    EXPECT_EQ(box->IsActive(), c.box);
    if (c.box) {
      EXPECT_EQ(start.txtReward->text, c.progress);
    }
    EXPECT_EQ(Shown(start._objHard[1]), c.hard);
    const bool party = c.partyStep >= 0;
    EXPECT_EQ(Shown(start._objPartyMission[1]), party);
    EXPECT_EQ(Shown(start._objPartyMission[0]), !party);
    if (party) {
      EXPECT_EQ(start._txtParty->text, "2/3");
      EXPECT_FLOAT_EQ(start._sldParty->Value(), 2.0f / 3.0f);
      EXPECT_TRUE(Shown(start._partyStep[2]));
      EXPECT_FALSE(Shown(start._partyStep[0]));
      EXPECT_TRUE(start.goalIcons.empty());
      EXPECT_EQ(MapData::main, before) << "the opener's level record stays";
    } else {
      ASSERT_NE(MapData::main, nullptr);
      EXPECT_EQ(MapData::main->gid, c.shown);
    }
    Popups().CloseAllPopup();
    app.RunFrames(2);
  }
}

// One goal icon per goal with a block type and a count, at 1.2 and without the pulse.
TEST_F(PopupGameStartTest, GoalIconsOnlyForGoalsWithAKindAndACount) {
  StoreLevel(23, "N2:10,N3:0,N4:7");
  Player().CurrentLevelNo = 23;
  PopupGameStart& start = Open(23);
  ASSERT_EQ(start.goalIcons.size(), 2u);
  EXPECT_EQ(start.goalIcons[0]->targetCount, 10);
  EXPECT_EQ(start.goalIcons[1]->targetCount, 7);
  EXPECT_FALSE(start.goalIcons[0]->_isTween);
  EXPECT_FLOAT_EQ(start.goalIcons[0]->GetTransform().LocalScale().x, PopupGameStart::GOAL_SCALE);
  EXPECT_TRUE(start.goalIcons[1]->GetEntity().IsActiveInTree());
  // The counts stand on the pale goals box, so they take its caption's colour, not the white of
  // the display's dark panel.
  std::vector<engine::Text*> texts;
  start.GetEntity().CollectInChildren(texts, true);
  const engine::Text* caption = nullptr;
  for (const engine::Text* t : texts) {
    if (t->text == "Goals") caption = t;
  }
  ASSERT_NE(caption, nullptr);
  for (const auto& icon : start.goalIcons) {
    ASSERT_NE(icon->TextTargetCount.Get(), nullptr);
    EXPECT_EQ(icon->TextTargetCount->color, caption->color);
  }
}

// Each pre-booster button shows its own kind's picture, not the hammer's.
TEST_F(PopupGameStartTest, ThePreBoostersShowTheirOwnPictures) {
  PopupGameStart& start = Open(Player().CurrentLevelNo);
  const struct {
    const char* button;
    const char* art;
  } cases[] = {{"PreBooster_1", "reward_item_19"}, {"PreBooster_2", "reward_item_20"}, {"PreBooster_3", "reward_item_21"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    engine::Transform* t = start.GetTransform().Find(std::string("Frame/PreBoosters/") + c.button);
    ASSERT_NE(t, nullptr);
    auto* pre = t->GetEntity().GetComponent<PreBooster>();
    ASSERT_NE(pre, nullptr);
    ASSERT_NE(pre->itemImage.Get(), nullptr);
    EXPECT_EQ(pre->itemImage->sprite, engine::ArtCatalog::Get().Sprite(c.art));
  }
}

// Level 40 shown in the game scene to a never-payer offers the starter pack on top; from the
// lobby it does not.
TEST_F(PopupGameStartTest, TheStarterPackComesWithLevelFortyOnlyInTheGameScene) {
  Player().PayCount = 0;
  Player().CurrentLevelNo = 40;
  ServerDataTable::Instance().StarterPackDurationTime = 5 * 60;
  Player().GetData<StartPackData>()->FirstOpen();
  Open(40);
  EXPECT_FALSE(Popups().IsOpendPopupObject(PopupType::PopupStarterPack)) << "from the lobby";
  Popups().CloseAllPopup();
  app.RunFrames(2);
  SceneControlManager::Instance().CurrentSceneType = SceneType::Game;
  Open(40);
  EXPECT_TRUE(Popups().IsOpendPopupObject(PopupType::PopupStarterPack)) << "in the game scene";
  Popups().CloseAllPopup();
  SceneControlManager::Instance().CurrentSceneType = SceneType::Lobby;
}

// Play skips the opener's close action, sets the last played level and loads the game scene
// once, counting one started game.
TEST_F(PopupGameStartTest, PlayLoadsTheLevelWithoutTheCloseAction) {
  Player().CurrentLevelNo = 23;
  int closed = 0;
  PopupGameStart& start = Open(23, [&closed] { ++closed; });
  const int played = AppEventManager::m_TempBox().sessionGamePlayCount;
  engine::Transform* play = start.GetTransform().Find("Frame/Button_OK");
  ASSERT_NE(play, nullptr);
  play->GetEntity().GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(Player().lastPlayedLevel, 23);
  EXPECT_EQ(AppEventManager::m_TempBox().sessionGamePlayCount, played + 1);
  SceneControlManager& scenes = SceneControlManager::Instance();
  ASSERT_TRUE(app.RunUntil([&] { return scenes.CurrentSceneType == SceneType::Game && !scenes.IsChangingScene(); }, 600));
  ASSERT_NE(MapData::main, nullptr);
  EXPECT_EQ(MapData::main->gid, 23);
}

// A pre-booster's video offer reports the popup's ad funnel: the offer shown with the popup, the
// video asked for, its reward earned.
TEST_F(PopupGameStartTest, APreBoostersVideoReportsTheAdFunnelSteps) {
  auto sdk = std::make_shared<SimulatedMediationSdk>();
  AdNetworkManager& ads = AdNetworkManager::Instance();
  ads.SetMediationSdk(sdk);
  ads.AdNetworkInit();
  app.RunFrames(5);
  auto sink = std::make_shared<test::RecordingAnalyticsSink>();
  test::StartAnalytics(app.GetRuntime(), sink);
  Player().PayCount = 0;
  Player().CurrentLevelNo = ServerDataTable::Instance().AD_REWARD_LEVEL;
  Player().BoosterCount[static_cast<std::size_t>(BoosterType::PrePlusMove)] = 0;
  PopupGameStart& start = Open(Player().CurrentLevelNo);
  engine::Transform* first = start.GetTransform().Find("Frame/PreBoosters/PreBooster_1");
  ASSERT_NE(first, nullptr);
  first->GetEntity().GetComponent<engine::Button>()->onClick.Invoke();
  app.RunFrames(5);
  std::vector<std::string> steps;
  for (const auto& e : sink->events) {
    if (e.name != "REWARD_AD_CONVERSION_RATE_M_7") continue;
    if (const AppEventParameter* p = e.Find("AD_COMPLETED_STEP_REACHED")) steps.push_back(std::get<std::string>(p->value));
  }
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].substr(0, 2), "1.");
  EXPECT_EQ(steps[1].substr(0, 2), "2.");
  EXPECT_EQ(steps[2].substr(0, 2), "3.");
  EXPECT_EQ(start.adCompletedStepReached, AppEventManager::AdCompletedStepReached::Completed);
  EXPECT_EQ(Player().BoosterCount[static_cast<std::size_t>(BoosterType::PrePlusMove)], 1) << "the video's booster";
  AppEventManager::Instance().SetSink(nullptr);
  ads.SetMediationSdk(nullptr);
}

// The popup drawn whole, and again with the party mission in place of the goals.
TEST_F(PopupGameStartTest, ScreenshotsOfTheStartPopup) {
  StoreLevel(30, "N1:20,N2:15,N4:12");
  Player().CurrentLevelNo = 30;
  Player().BoosterCount[static_cast<std::size_t>(BoosterType::PrePlusMove)] = 2;
  Open(30);
  Seconds(1.0f);
  EXPECT_GT(Screenshot("popup_game_start.png"), 60u);
  Popups().CloseAllPopup();
  app.RunFrames(2);
  Player().CurrentLevelNo = 23;
  PartyState()->SetEventOn(true);
  PartyState()->AchievementGoalCount = 2;
  Open(23);
  Seconds(1.0f);
  EXPECT_GT(Screenshot("popup_game_start_party.png"), 60u);
}

}  // namespace
}  // namespace game
