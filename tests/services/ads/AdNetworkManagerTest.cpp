#include "services/ads/AdNetworkManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "services/ads/LocalAdNetwork.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/Recorders.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

class AdNetworkManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ads.SetAdNetwork(network);
    ads.AdNetworkInit();
    test::StartAnalytics(rt, sink);
  }
  void TearDown() override { AppEventManager::Instance().SetSink(nullptr); }

  engine::Runtime rt;
  test::PopupRecorder popups{PopupType::PopupCommonInfo};
  std::shared_ptr<test::RecordingAnalyticsSink> sink = std::make_shared<test::RecordingAnalyticsSink>();
  std::shared_ptr<LocalAdNetwork> network = std::make_shared<LocalAdNetwork>();
  AdNetworkManager& ads = AdNetworkManager::Instance();
  std::vector<bool> rewards;
};

TEST_F(AdNetworkManagerTest, AVideoThatIsNotReadyShowsTheNoticeAndAsksForOne) {
  ads.ShowRewardAVIAd([&](bool r) { rewards.push_back(r); });
  EXPECT_EQ(popups.Kinds(), (std::vector<PopupType>{PopupType::PopupCommonInfo}));
  EXPECT_EQ(network->rewardedRequests, 1);
  for (int i = 0; i < 5; ++i) rt.Step();
  EXPECT_TRUE(rewards.empty()) << "no reward, and never a call with false";
}

TEST_F(AdNetworkManagerTest, AWatchedVideoPaysOnceOnTheMainThread) {
  network->rewardedVideoReady = true;
  ads.ShowRewardAVIAd([&](bool r) { rewards.push_back(r); });
  EXPECT_TRUE(UIManager::Instance().IsModalLoading);
  EXPECT_TRUE(rewards.empty()) << "paid when the network reports it, not inside the call";
  rt.Step();
  EXPECT_EQ(rewards, (std::vector<bool>{true}));
  EXPECT_FALSE(UIManager::Instance().IsModalLoading);
  EXPECT_TRUE(popups.Log().empty());
}

TEST_F(AdNetworkManagerTest, AVideoClosedEarlyPaysNothing) {
  network->rewardedVideoReady = true;
  network->rewardedOutcome = AdNetworkState::Closed;
  ads.ShowRewardAVIAd([&](bool r) { rewards.push_back(r); });
  rt.Step();
  EXPECT_TRUE(rewards.empty());
  EXPECT_FALSE(UIManager::Instance().IsModalLoading);
}

TEST_F(AdNetworkManagerTest, AForcedInterstitialIsReported) {
  network->interstitialReady = true;
  AdNetworkManager::InterstitialPacing pacing;
  pacing.currentLevel = 31;
  EXPECT_TRUE(ads.ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy::Game_Retry, true, pacing));
  EXPECT_EQ(network->interstitialShown, 1);
  EXPECT_EQ(sink->Names(), (std::vector<std::string>{"INTERSTITIAL_AD_WATCHING_M"}));
  pacing.currentLevel = 30;
  EXPECT_FALSE(ads.ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy::Game_Retry, true, pacing))
      << "never at or below the start level";
}

}  // namespace
}  // namespace game
