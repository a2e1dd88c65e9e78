/*
 * Drives the adapter without the manager, polling UpdateCheckState by hand. The simulated service
 * reports during a frame step, the adapter holds the result, and a poll hands it over once and
 * then returns to None. Polling also sends the follow-up requests, so the tests read request
 * counts between the step and the poll.
 */
#include "services/ads/AdNetworkMoPub.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "services/ads/SimulatedMediationSdk.h"

namespace game {
namespace {

class AdNetworkMoPubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    adapter.Init();
    rt.Step();  // started
    rt.Step();  // loaded
  }

  engine::Runtime rt;
  std::shared_ptr<SimulatedMediationSdk> sdk = std::make_shared<SimulatedMediationSdk>();
  // Takes sdk in its initializer, so it has to stay declared after it.
  AdNetworkMoPub adapter{sdk};
};

TEST_F(AdNetworkMoPubTest, RewardThenCloseIsRewardedOnceThenNone) {
  adapter.ShowRewardedVideo();
  EXPECT_EQ(adapter.UpdateCheckState(), AdNetworkState::None) << "nothing inside the frame that asked";
  rt.Step();
  // Read after the step but before the poll, which shows that UpdateCheckState itself asks for the
  // next video.
  const int requests = sdk->rewardedRequests;
  EXPECT_EQ(adapter.UpdateCheckState(), AdNetworkState::Rewarded);
  EXPECT_EQ(sdk->rewardedRequests, requests + 1);
  EXPECT_EQ(adapter.UpdateCheckState(), AdNetworkState::None);
}

TEST_F(AdNetworkMoPubTest, ACloseWithoutTheRewardIsClosed) {
  sdk->rewardedPlay = SimulatedMediationSdk::RewardedPlay::CloseEarly;
  adapter.ShowRewardedVideo();
  rt.Step();
  EXPECT_EQ(adapter.UpdateCheckState(), AdNetworkState::Closed);
  EXPECT_EQ(adapter.UpdateCheckState(), AdNetworkState::None);
}

TEST_F(AdNetworkMoPubTest, ARewardedOutcomeComesBeforeAPendingInterstitialRequest) {
  ASSERT_TRUE(adapter.IsInterstitialReady());
  adapter.ShowInterstitial();
  adapter.ShowRewardedVideo();
  rt.Step();  // the interstitial dismissed and the video rewarded and closed, in one frame
  // The dismissal waits in this flag until a poll has no video outcome to return.
  ASSERT_TRUE(adapter.readyInterstitalClosed);
  const int interstitials = sdk->interstitialRequests;
  EXPECT_EQ(adapter.UpdateCheckState(), AdNetworkState::Rewarded);
  EXPECT_EQ(sdk->interstitialRequests, interstitials);
  EXPECT_EQ(adapter.UpdateCheckState(), AdNetworkState::None);
  EXPECT_EQ(sdk->interstitialRequests, interstitials + 1) << "asked again on the following poll";
}

TEST_F(AdNetworkMoPubTest, AnInterstitialThatIsNotLoadedShowsAndReportsNothing) {
  // The fixture's interstitial is already loaded, so this setting applies to its replacement.
  sdk->interstitialLoad = SimulatedMediationSdk::LoadAnswer::NoAnswer;
  adapter.ShowInterstitial();  // the loaded one
  rt.Step();
  adapter.UpdateCheckState();  // asks again; no answer comes
  const int shown = sdk->interstitialShown;
  adapter.ShowInterstitial();
  rt.Step();
  EXPECT_EQ(sdk->interstitialShown, shown);
  EXPECT_FALSE(adapter.readyInterstitalClosed);
  EXPECT_EQ(adapter.UpdateCheckState(), AdNetworkState::None);
}

TEST(AdNetworkMoPubRevenue, AnImpressionBecomesTheAdRevenueRecord) {
  MediationImpressionData impression;
  impression.currency = "USD";
  impression.publisherRevenue = 0.25;
  impression.adGroupPriority = 3;
  impression.adUnitId = "unit";
  impression.networkName = "Net";
  SingularAdData record = AdNetworkMoPub::AdRevenueRecord(impression);
  EXPECT_EQ(record.adPlatform, "Mopub");
  EXPECT_EQ(record.currency, "USD");
  EXPECT_DOUBLE_EQ(record.revenue, 0.25);
  EXPECT_EQ(record.adGroupPriority, "3");
  EXPECT_EQ(record.adUnitId, "unit");
  EXPECT_EQ(record.networkName, "Net");
  // A missing priority becomes an empty text, which keeps it distinct from a real priority of 0.
  impression.adGroupPriority.reset();
  EXPECT_EQ(AdNetworkMoPub::AdRevenueRecord(impression).adGroupPriority, "");
}

}  // namespace
}  // namespace game
