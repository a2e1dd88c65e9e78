/*
 * Runs the ad manager on a simulated mediation service and an engine stepped by hand, so load,
 * play and payment happen on known frames. A test picks the service's next answers, calls the
 * manager, steps some frames and compares rewards, popups and request counts. Outcomes arrive
 * through the frame loop, so nothing is paid until a step has run. The pacing tests instead set
 * the level, cleared count and last ad time directly, then ask for an interstitial.
 */
#include "services/ads/AdNetworkManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"
#include "services/ads/SimulatedMediationSdk.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/Recorders.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

using Play = SimulatedMediationSdk::RewardedPlay;
using Load = SimulatedMediationSdk::LoadAnswer;

// SetUp leaves the service started with a banner, an interstitial and a rewarded video loaded.
// StartAnalytics runs the frames this needs, so a test may show a video without stepping first.
class AdNetworkManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The simulated service goes in before AdNetworkInit, which starts whatever service it finds.
    ads.SetMediationSdk(sdk);
    ads.AdNetworkInit();
    // The service's start, then its first loads, each a frame later.
    test::StartAnalytics(rt, sink);
  }
  void TearDown() override { AppEventManager::Instance().SetSink(nullptr); }

  // Appends the callback's argument to rewards, so the vector's size counts the payments and a
  // call with false would be visible too.
  void ShowVideo() {
    ads.ShowRewardAVIAd([this](bool r) { rewards.push_back(r); });
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) rt.Step();
  }

  // Declared first, so it is built before the recorders and the manager reference, and destroyed
  // after them.
  engine::Runtime rt;
  test::PopupRecorder popups{PopupType::PopupCommonInfo};
  std::shared_ptr<test::RecordingAnalyticsSink> sink = std::make_shared<test::RecordingAnalyticsSink>();
  std::shared_ptr<SimulatedMediationSdk> sdk = std::make_shared<SimulatedMediationSdk>();
  AdNetworkManager& ads = AdNetworkManager::Instance();
  std::vector<bool> rewards;
};

TEST_F(AdNetworkManagerTest, TheServiceStartsAndLoadsEachFormatAFrameLater) {
  EXPECT_TRUE(sdk->initialized);
  EXPECT_EQ(sdk->bannerRequests, 1);
  EXPECT_TRUE(sdk->bannerVisible) << "outside the game scene a loaded banner shows";
  EXPECT_EQ(sdk->interstitialRequests, 1);
  EXPECT_EQ(sdk->rewardedRequests, 1);
  EXPECT_TRUE(ads.adNetwork->IsRewardedVideoReady());
  EXPECT_EQ(sdk->configuration.mediatedNetworks.size(), 6u);
}

TEST_F(AdNetworkManagerTest, AVideoThatIsNotReadyShowsTheNoticeAndAsksForOne) {
  // This affects the request made after the first video closes: it gets no answer, so the second
  // ShowVideo finds nothing loaded.
  sdk->rewardedLoad = Load::NoAnswer;
  sdk->rewardedPlay = Play::RewardThenClose;
  ShowVideo();  // the loaded one
  Steps(3);
  ASSERT_EQ(rewards.size(), 1u);
  // Taken after the first video's own follow-up request, so the one extra request below comes from
  // the refused ShowVideo.
  const int requests = sdk->rewardedRequests;
  ShowVideo();
  EXPECT_EQ(popups.Kinds(), (std::vector<PopupType>{PopupType::PopupCommonInfo}));
  EXPECT_EQ(sdk->rewardedRequests, requests + 1);
  EXPECT_FALSE(UIManager::Instance().IsModalLoading);
  Steps(5);
  EXPECT_EQ(rewards.size(), 1u) << "no reward, and never a call with false";
}

TEST_F(AdNetworkManagerTest, RewardThenClosePaysOnceOnTheMainThread) {
  ShowVideo();
  EXPECT_TRUE(UIManager::Instance().IsModalLoading);
  EXPECT_TRUE(rewards.empty()) << "paid when the service reports it, not inside the call";
  // Read after the show and before the step, so the increase belongs to the frame that handles the
  // close.
  const int requests = sdk->rewardedRequests;
  Steps(1);
  EXPECT_EQ(rewards, (std::vector<bool>{true}));
  EXPECT_FALSE(UIManager::Instance().IsModalLoading);
  EXPECT_EQ(sdk->rewardedRequests, requests + 1) << "the next video is asked for";
  Steps(10);
  EXPECT_EQ(rewards, (std::vector<bool>{true})) << "paid once";
  EXPECT_TRUE(popups.Log().empty());
}

TEST_F(AdNetworkManagerTest, AnEarlyCloseOrAFailedPlayPaysNothingAndHidesTheOverlay) {
  // The order matters. An early close is followed by a new request, so the second pass has a video
  // to show; a failed play is not, and would leave the other case with nothing loaded.
  for (Play play : {Play::CloseEarly, Play::FailToPlay}) {
    SCOPED_TRACE(static_cast<int>(play));
    sdk->rewardedPlay = play;
    Steps(2);  // a loaded video
    ShowVideo();
    EXPECT_TRUE(UIManager::Instance().IsModalLoading);
    // The overlay goes after a second in any case, so a video that never reports leaves none.
    Steps(70);
    // 70 frames are about 1.17 seconds, past the overlay's one-second limit.
    EXPECT_TRUE(rewards.empty());
    EXPECT_FALSE(UIManager::Instance().IsModalLoading);
  }
  // The next call replaces the stored callback. A video that failed to play is not replaced
  // by itself, so one is asked for here.
  sdk->rewardedPlay = Play::RewardThenClose;
  ads.adNetwork->RequestRewardedVideo();
  Steps(1);
  // A separate vector tells the two callbacks apart: if the callback left from the unpaid plays
  // ran, rewards would no longer be empty.
  std::vector<int> second;
  ads.ShowRewardAVIAd([&](bool) { second.push_back(2); });
  Steps(2);
  EXPECT_TRUE(rewards.empty());
  EXPECT_EQ(second, (std::vector<int>{2}));
}

TEST_F(AdNetworkManagerTest, ALoadFailureAsksAgainOnLaterFramesWithoutRecursing) {
  sdk->rewardedLoad = Load::Failed;
  ShowVideo();  // uses up the loaded video; its close asks for the next, which fails
  Steps(2);
  // Counting starts once the failures are under way. The bounds of 4 and 6 around five frames
  // allow for where in a frame the retry falls, but not for a retry made inside the failure
  // itself.
  const int requests = sdk->rewardedRequests;
  Steps(5);
  // One new request a frame: each failure is answered a frame after its request.
  EXPECT_GE(sdk->rewardedRequests - requests, 4);
  EXPECT_LE(sdk->rewardedRequests - requests, 6);
  EXPECT_FALSE(ads.adNetwork->IsRewardedVideoReady());
}

TEST(AdNetworkManagerNoAds, KeepsEveryBannerAwayButStillPaysRewardedVideos) {
  engine::Runtime fresh;
  test::PopupRecorder popups{PopupType::PopupCommonInfo};
  AdNetworkManager& noAds = AdNetworkManager::Instance();
  auto quiet = std::make_shared<SimulatedMediationSdk>();
  // Set before AdNetworkInit, because starting the service would otherwise request a banner by
  // itself.
  noAds.SetNoAds();
  noAds.SetMediationSdk(quiet);
  noAds.AdNetworkInit();
  for (int i = 0; i < 3; ++i) fresh.Step();
  EXPECT_TRUE(quiet->initialized);
  EXPECT_EQ(quiet->bannerRequests, 0) << "not even the service's start makes one";
  noAds.InitBanner();
  noAds.CreateBanner();
  noAds.ShowBanner();
  // These two calls go to the adapter directly, so the zero count below shows that the block also
  // holds beneath the manager.
  noAds.adNetwork->CreateBanner();
  noAds.adNetwork->ShowBanner();
  for (int i = 0; i < 3; ++i) fresh.Step();
  EXPECT_EQ(quiet->bannerRequests, 0);
  EXPECT_FALSE(quiet->bannerVisible);
  EXPECT_FALSE(noAds.ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy::Game_Retry, true));
  std::vector<bool> paid;
  noAds.ShowRewardAVIAd([&](bool r) { paid.push_back(r); });
  fresh.Step();
  EXPECT_EQ(paid, (std::vector<bool>{true}));
}

// The interstitial pacing rule with the server's defaults (start level 30, 5 cleared levels,
// 180 seconds).
struct PacingCase {
  int level;
  int cleared;
  float secondsSinceLast;
  bool force;
  bool shown;
  int clearedAfter;
};

// Each row gets a new fixture, so the shown count and the recorded events start fresh.
class InterstitialPacing : public AdNetworkManagerTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(InterstitialPacing, FollowsTheLevelCountAndTimeRule) {
  const PacingCase& c = GetParam();
  Steps(static_cast<int>(200 * 60));  // the real-time clock well past the seconds asked for
  PlayerDataManager::Instance().CurrentLevelNo = c.level;
  // Places the last ad in the past instead of waiting. After about 200 seconds of frames, a value
  // of 180 puts it near second 20.
  ads.adCheckTime = engine::Time::RealSinceStart() - c.secondsSinceLast;
  ads.GameClearedCountForAD = c.cleared;
  const int shownBefore = sdk->interstitialShown;
  EXPECT_EQ(ads.ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy::Game_Retry, c.force), c.shown);
  EXPECT_EQ(ads.GameClearedCountForAD, c.clearedAfter);
  EXPECT_EQ(sdk->interstitialShown - shownBefore, c.shown ? 1 : 0);
  if (c.shown) {
    EXPECT_EQ(sink->Names(), (std::vector<std::string>{"INTERSTITIAL_AD_WATCHING_M"}));
    EXPECT_FLOAT_EQ(ads.adCheckTime, engine::Time::RealSinceStart()) << "the clock restarts";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, InterstitialPacing,
                         ::testing::Values(PacingCase{30, 9, 999, true, false, 0},  // at the start level: never
                                           PacingCase{31, 0, 0, true, true, 0},     // forced: at once
                                           PacingCase{31, 4, 179, false, false, 4},
                                           PacingCase{31, 5, 179, false, true, 0},  // the fifth cleared level
                                           PacingCase{31, 4, 180, false, true, 0},  // or 180 seconds
                                           PacingCase{12, 7, 500, false, false, 0}));

TEST_F(AdNetworkManagerTest, TheIntervalIsMeasuredOnTheRealTimeClock) {
  Steps(1);  // the player data has loaded
  ads.ResetAdTime();
  // With steps of 16,666 microseconds these 10,740 frames make 178.99 seconds. After 61 more,
  // 10,801 frames make 180.009, while 10,800 would stop at 179.993.
  Steps(179 * 60);
  PlayerDataManager::Instance().CurrentLevelNo = 40;
  EXPECT_FALSE(ads.ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy::Game_Retry, false));
  // A fixed step is a whole number of microseconds, a little under 1/60 s: one more frame passes 180.
  Steps(61);
  PlayerDataManager::Instance().CurrentLevelNo = 40;
  EXPECT_TRUE(ads.ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy::Game_Retry, false));
}

TEST(AdNetworkManagerBeforeStart, RewardedAndInterstitialAsksTakeTheNotReadyPath) {
  engine::Runtime fresh;
  test::PopupRecorder notice{PopupType::PopupCommonInfo};
  AdNetworkManager& early = AdNetworkManager::Instance();
  // The rest depends on AdNetworkInit not having run, so an adapter already present ends the test
  // here.
  ASSERT_EQ(early.adNetwork, nullptr);
  std::vector<bool> paid;
  early.ShowRewardAVIAd([&](bool r) { paid.push_back(r); });
  EXPECT_EQ(notice.Kinds(), (std::vector<PopupType>{PopupType::PopupCommonInfo}));
  PlayerDataManager::Instance().CurrentLevelNo = 40;
  // True means that the pacing rule let the request through, not that an ad appeared: there is no
  // adapter to show one.
  EXPECT_TRUE(early.ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy::Game_Retry, true));
  early.ShowInterstitalAd();
  early.DestoryBanner();
  fresh.Step();
  EXPECT_TRUE(paid.empty());
}

}  // namespace
}  // namespace game
