#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/model/MapData.h"
#include "board/model/PacketGameLevelData.h"
#include "board/model/PacketGameMapData.h"
#include "economy/shop/ShopFixture.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/CollectBlockByGameOver.h"
#include "ingame_ui/PopupGameMessage.h"
#include "play/GameMain.h"
#include "services/ads/AdNetworkManager.h"
#include "services/ads/SimulatedMediationSdk.h"
#include "ui/scenes/SceneGame.h"

namespace game {
namespace {

// The start banner opened as the level controller opens it, on the fixed-step clock.
class PopupGameMessageTest : public test::ShopTest {
 protected:
  PopupGameMessageTest() {
    ads.SetMediationSdk(sdk);
    ads.AdNetworkInit();
    app.RunFrames(5);
    StoreLevel(23, "N2:10,N3:0,N4:7");
    MapData::main = std::make_shared<MapData>(23);
    PopupGameMessageStart::GetMoveCountByAD = false;
  }
  ~PopupGameMessageTest() override {
    ads.SetMediationSdk(nullptr);
    SceneControlManager::Instance().CurrentSceneType = SceneType::Lobby;
    PopupGameMessageStart::GetMoveCountByAD = false;
  }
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
  PopupGameMessageStart& Open() {
    closed = 0;
    Popups().Open(PopupType::PopupGameMessageStart, true, [this] { ++closed; });
    auto* banner = dynamic_cast<PopupGameMessageStart*>(Popups().CurrentPopup.Get());
    EXPECT_NE(banner, nullptr);
    opened = engine::Time::Elapsed();
    // It starts on its first frame.
    app.RunFrames(1);
    return *banner;
  }
  // Runs to this many seconds after the opening.
  void RunTo(float seconds) {
    app.RunUntil([&] { return engine::Time::Elapsed() - opened >= seconds; }, 2000);
  }
  bool Open(PopupType type) const { return PopupManager::Instance().IsOpendPopupObject(type); }
  bool BannerOpen() const { return Open(PopupType::PopupGameMessageStart); }
  // The seconds from the opening to the close.
  float TimeToClose() {
    app.RunUntil([&] { return !BannerOpen(); }, 2000);
    return engine::Time::Elapsed() - opened;
  }

  std::shared_ptr<SimulatedMediationSdk> sdk = std::make_shared<SimulatedMediationSdk>();
  AdNetworkManager& ads = AdNetworkManager::Instance();
  int closed = 0;
  float opened = 0;
};

// Untouched the banner takes 0.8 + 2 + 2 + 1.4 s; a close request while it slides in is ignored,
// one while it shows sends it down at once (a second changes nothing); outside the game scene it
// closes without its close action.
TEST_F(PopupGameMessageTest, TheBannerLeavesByItselfOrEarlyWhenAskedWhileItShows) {
  Player().PayCount = 1;
  const struct Case {
    const char* name;
    float requestAt;  // < 0: none
    int requests;
    SceneType scene;
    float closesAt;
    int closeActions;
  } cases[] = {
      {"untouched", -1, 0, SceneType::Game, 6.2f, 1},
      {"asked while sliding in", 1.5f, 1, SceneType::Game, 6.2f, 1},
      {"asked while showing", 3.5f, 2, SceneType::Game, 4.9f, 1},
      {"outside the game scene", -1, 0, SceneType::Lobby, 6.2f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneControlManager::Instance().CurrentSceneType = c.scene;
    PopupGameMessageStart& banner = Open();
    EXPECT_FALSE(banner.ObjAddMoveCountByAD->IsActive()) << "a payer gets no video";
    if (c.requestAt >= 0) {
      RunTo(c.requestAt);
      const engine::Ref<PopupGameMessageStart> ref(&banner);
      for (int i = 0; i < c.requests && ref.Get() != nullptr; ++i) ref->OnEventClose();
      app.RunFrames(1);
      ASSERT_TRUE(BannerOpen()) << "a request never closes it at once";
    }
    EXPECT_NEAR(TimeToClose(), c.closesAt, 0.05f);
    EXPECT_EQ(closed, c.closeActions);
    app.RunFrames(2);
  }
}

// A popup opened over the banner is not closed in its place: the banner's own close waits until
// it is on top again.
TEST_F(PopupGameMessageTest, TheBannerClosesItselfNotAPopupOverIt) {
  SceneControlManager::Instance().CurrentSceneType = SceneType::Game;
  Open();
  RunTo(3.0f);
  ASSERT_NE(Popups().OpenCommonPopup(PopupType::PopupCommonInfo, "Notice", "Over the banner"), nullptr);
  RunTo(7.0f);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupCommonInfo);
  EXPECT_TRUE(BannerOpen());
  EXPECT_EQ(closed, 0);
  Popups().Close();
  app.RunFrames(3);
  EXPECT_FALSE(BannerOpen());
  EXPECT_EQ(closed, 1);
}

// The view slides up from below the screen to the middle and back down; the back key is ignored
// while it moves.
TEST_F(PopupGameMessageTest, TheViewSlidesUpFromBelowTheScreenAndBackDown) {
  PopupGameMessageStart& banner = Open();
  const float below = -static_cast<float>(engine::Screen::Height() / 2) - PopupGameMessage::BELOW_SCREEN;
  EXPECT_FLOAT_EQ(banner.fromY, below);
  EXPECT_FLOAT_EQ(banner.ObjectMainView->GetTransform().LocalPosition().y, below);
  RunTo(0.7f);
  EXPECT_FLOAT_EQ(banner.ObjectMainView->GetTransform().LocalPosition().y, below) << "it waits for the scene's fade";
  RunTo(3.0f);
  EXPECT_TRUE(banner.isShowing);
  EXPECT_NEAR(banner.ObjectMainView->GetTransform().LocalPosition().y, 0, 0.5f);
  RunTo(5.2f);
  EXPECT_FALSE(banner.isShowing);
  banner.OnEventClose();
  EXPECT_LT(banner.ObjectMainView->GetTransform().LocalPosition().y, -10) << "on its way down";
  EXPECT_NEAR(TimeToClose(), 6.2f, 0.05f);
}

// An upright screen widens the background by 100 on both sides, a wide one narrows it by 128.
TEST_F(PopupGameMessageTest, TheBackgroundFitsTheScreensShape) {
  PopupGameMessageStart& banner = Open();
  app.RunFrames(2);
  EXPECT_FLOAT_EQ(banner.BGRectTransform->OffsetMin().x, -100);
  EXPECT_FLOAT_EQ(banner.BGRectTransform->OffsetMax().x, 100);
  const float bottom = banner.BGRectTransform->OffsetMin().y;
  engine::Screen::SetSize(1280, 720);
  app.RunFrames(2);
  EXPECT_FLOAT_EQ(banner.BGRectTransform->OffsetMin().x, 128);
  EXPECT_FLOAT_EQ(banner.BGRectTransform->OffsetMax().x, -128);
  EXPECT_FLOAT_EQ(banner.BGRectTransform->OffsetMin().y, bottom) << "the height stays";
  engine::Screen::SetSize(720, 1280);
  app.RunFrames(1);
}

// Every goal with a block type gets its bare icon, a count of 0 too.
TEST_F(PopupGameMessageTest, EveryGoalWithABlockTypeGetsAnIcon) {
  PopupGameMessageStart& banner = Open();
  ASSERT_EQ(banner.goalIcons.size(), 3u);
  for (const auto& icon : banner.goalIcons) {
    ASSERT_NE(icon.Get(), nullptr);
    EXPECT_TRUE(static_cast<bool>(icon->ImageTarget->sprite));
  }
}

// The video button and its two extra seconds: only for a never-payer at or above the threshold
// playing the current level.
TEST_F(PopupGameMessageTest, TheVideoButtonOnlyForAHighLevelNeverPayerOnTheCurrentLevel) {
  const int threshold = Player().NonPayingUserLevelThreshold;
  const struct Case {
    const char* name;
    int payCount, current, played;
    bool button;
  } cases[] = {
      {"high-level never-payer", 0, threshold, threshold, true},
      {"an older level", 0, threshold + 5, threshold, false},
      {"below the threshold", 0, threshold - 1, threshold - 1, false},
      {"a payer", 1, threshold, threshold, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player().PayCount = c.payCount;
    Player().CurrentLevelNo = c.current;
    StoreLevel(c.played, "N2:10");
    MapData::main = std::make_shared<MapData>(c.played);
    PopupGameMessageStart& banner = Open();
    EXPECT_EQ(banner.ObjAddMoveCountByAD->IsActive(), c.button);
    EXPECT_FLOAT_EQ(banner.tweenValueShowingTime, c.button ? 4.0f : 2.0f);
    if (c.button) {
      const float rest = PopupGameMessageStart::AD_BUTTON_REST_Y;
      EXPECT_FLOAT_EQ(banner.ObjAddMoveCountByAD->GetTransform().LocalPosition().y,
                      PopupGameMessageStart::AD_BUTTON_START_Y);
      RunTo(3.5f);
      EXPECT_NEAR(banner.ObjAddMoveCountByAD->GetTransform().LocalPosition().y, rest, 0.5f) << "risen";
    }
    EXPECT_NEAR(TimeToClose(), c.button ? 8.2f : 6.2f, 0.05f);
    app.RunFrames(2);
  }
}

// A video's reward earns the moves and sends the banner down at once while it shows, even in its
// last moment: one slide-out, one close. A video closed early earns nothing.
TEST_F(PopupGameMessageTest, AVideosRewardEarnsTheMovesAndSendsTheBannerDownOnce) {
  const int threshold = Player().NonPayingUserLevelThreshold;
  Player().PayCount = 0;
  Player().CurrentLevelNo = threshold;
  StoreLevel(threshold, "N2:10");
  SceneControlManager::Instance().CurrentSceneType = SceneType::Game;
  const struct Case {
    const char* name;
    float pressAt;
    bool reward;
    float closesAt;
  } cases[] = {
      {"while showing", 4.0f, true, 5.4f},
      {"at the end of the showing", 6.76f, true, 8.2f},
      {"closed early", 4.0f, false, 8.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sdk->rewardedPlay = c.reward ? SimulatedMediationSdk::RewardedPlay::RewardThenClose
                                 : SimulatedMediationSdk::RewardedPlay::CloseEarly;
    MapData::main = std::make_shared<MapData>(threshold);
    PopupGameMessageStart::GetMoveCountByAD = true;
    PopupGameMessageStart& banner = Open();
    EXPECT_FALSE(PopupGameMessageStart::GetMoveCountByAD) << "each banner starts without the moves";
    RunTo(c.pressAt);
    banner.ObjAddMoveCountByAD->GetComponent<engine::Button>()->onClick.Invoke();
    app.RunFrames(3);
    EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupGameMessageStart) << "the video opened nothing over it";
    EXPECT_NEAR(TimeToClose(), c.closesAt, 0.1f);
    EXPECT_EQ(PopupGameMessageStart::GetMoveCountByAD, c.reward);
    EXPECT_EQ(closed, 1);
    app.RunFrames(2);
  }
}

// In a level: the video's three moves fly in once the board is first set up, once only.
TEST_F(PopupGameMessageTest, TheEarnedMovesArriveInTheLevelOnce) {
  const int threshold = Player().NonPayingUserLevelThreshold;
  Player().PayCount = 0;
  Player().CurrentLevelNo = threshold;
  StoreLevel(threshold, "N2:10");
  MapData::main = std::make_shared<MapData>(threshold);
  SceneGame::LoadLevel(threshold);
  ASSERT_TRUE(app.RunUntil([] { return PopupManager::Instance().CurrentPopupType == PopupType::PopupGameMessageStart; },
                           600));
  auto* banner = dynamic_cast<PopupGameMessageStart*>(Popups().CurrentPopup.Get());
  ASSERT_NE(banner, nullptr);
  const engine::Ref<PopupGameMessageStart> ref(banner);
  ASSERT_TRUE(app.RunUntil([&] { return ref.Get() == nullptr || ref->isShowing; }, 600));
  ASSERT_NE(ref.Get(), nullptr);
  ref->ObjAddMoveCountByAD->GetComponent<engine::Button>()->onClick.Invoke();
  GameMain* gm = GameMain::main.Get();
  ASSERT_NE(gm, nullptr);
  const int given = gm->MoveCount();
  ASSERT_TRUE(app.RunUntil([] { return !PopupManager::Instance().IsOpenPopupNow(); }, 300)) << "it left early";
  ASSERT_TRUE(app.RunUntil([gm, given] { return gm->MoveCount() == given + 3; }, 600)) << "the moves flew in";
  app.RunFrames(200);
  EXPECT_EQ(gm->MoveCount(), given + 3) << "once";
  EXPECT_FALSE(PopupGameMessageStart::GetMoveCountByAD) << "taken by the level";
}

// The banner with its goals and the video button risen under it.
TEST_F(PopupGameMessageTest, ScreenshotOfTheStartBanner) {
  const int threshold = Player().NonPayingUserLevelThreshold;
  Player().PayCount = 0;
  Player().CurrentLevelNo = threshold;
  StoreLevel(threshold, "N1:20,N2:15,N4:12");
  MapData::main = std::make_shared<MapData>(threshold);
  PopupGameMessageStart& banner = Open();
  RunTo(3.6f);
  ASSERT_TRUE(banner.isShowing);
  ASSERT_TRUE(banner.ObjAddMoveCountByAD->IsActiveInTree());
  EXPECT_GT(Screenshot("banner_game_message_start.png"), 60u);
}

}  // namespace
}  // namespace game
