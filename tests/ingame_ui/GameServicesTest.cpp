/*
 * Checks that installing the game's services connects the lower layers to the running game. Player
 * data hooks must reach analytics and the ad manager, and LevelLink must answer from the live
 * GameMain. Hooks, sink and ad flag are shared state, so the fixture installs them before each
 * test and clears them afterwards.
 */
#include "ingame_ui/GameServices.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/player/PlayerDataHooks.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "pieces/common/LevelLink.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventManager.h"
#include "ui/Recorders.h"

namespace game {
namespace {

class GameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallGameServices();
    test::StartAnalytics(rt, sink);
  }
  void TearDown() override {
    // Detaches the recording sink, which belongs to this fixture, from the shared analytics
    // manager.
    AppEventManager::Instance().SetSink(nullptr);
    PlayerDataHooks::Get().Clear();
    PlayHooks::Get().Clear();
    AdNetworkManager::SelectedInterstitialCountryAD = false;
  }
  engine::Runtime rt;
  std::shared_ptr<test::RecordingAnalyticsSink> sink = std::make_shared<test::RecordingAnalyticsSink>();
};

TEST_F(GameServicesTest, PlayerDataCallsReachAnalyticsAndAds) {
  PlayerDataHooks& hooks = PlayerDataHooks::Get();
  ASSERT_TRUE(hooks.sendCoinEarned);
  hooks.sendCoinEarned(12, 100, 50, 150, 0);
  EXPECT_EQ(sink->events.size(), 1u) << "a coin earned becomes one analytics event";
  hooks.setSelectedInterstitialCountryAD(true);
  EXPECT_TRUE(AdNetworkManager::SelectedInterstitialCountryAD);
  EXPECT_FALSE(hooks.isGameScene()) << "no game scene is loaded";
}

TEST_F(GameServicesTest, PiecesSeeTheRunningLevelControllerOnlyWhileItLives) {
  EXPECT_FALSE(LevelLink::CanIWait()) << "no level";
  engine::Entity& e = engine::Entity::Create("GameMain");
  GameMain& gm = e.AddComponent<GameMain>();
  GameMain::Reset();
  EXPECT_EQ(LevelLink::CanIWait(), gm.CanIWait());
  gm.isGameResult = true;
  // The link has to read the controller's present state, because the flag changed after the
  // controller was created.
  EXPECT_TRUE(LevelLink::IsGameResult());
  engine::Object::Destroy(&e);
  // The step completes the removal; the flag was true until then, so a false answer shows that the
  // old controller is no longer consulted.
  rt.Step();
  EXPECT_FALSE(LevelLink::IsGameResult()) << "a destroyed controller answers nothing";
}

}  // namespace
}  // namespace game
