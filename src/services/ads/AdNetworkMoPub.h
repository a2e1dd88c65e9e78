#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/ads/IAdNetwork.h"
#include "services/ads/IMediationSdk.h"
#include "services/analytics/QBSingular.h"

namespace game {

// The ad network over the ad mediation service: one unit each for the banner, the interstitial
// and the rewarded video, kept loaded by a new request after every close and load failure. The
// service's callbacks only set flags; UpdateCheckState turns them into one outcome per frame.
class AdNetworkMoPub final : public IAdNetwork {
 public:
  static constexpr int BANNER_MAX_WIDTH = 320;
  static constexpr int BANNER_MAX_HEIGHT = 50;

  bool readyRewardedVideoClosed = false;
  bool readyRewardedVideoReward = false;
  bool readyInterstitalClosed = false;
  std::vector<std::string> bannerAdUnits;
  std::vector<std::string> interstitialAdUnits;
  std::vector<std::string> rewardedVideoAdUnits;
  static inline int CachedLogLevel = 0;

  explicit AdNetworkMoPub(std::shared_ptr<IMediationSdk> sdk);
  // The service may outlive the adapter; its callbacks must not reach a gone one.
  ~AdNetworkMoPub() override;
  AdNetworkMoPub(const AdNetworkMoPub&) = delete;
  AdNetworkMoPub& operator=(const AdNetworkMoPub&) = delete;

  // The service's log level, read (and cached) or set (and cached).
  int SdkLogLevel() const;
  void SetSdkLogLevel(int level);

  void Init() override;
  void CreateBanner() override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  void RequestInterstitial() override;
  void ShowInterstitial() override;
  bool IsInterstitialReady() override;
  void RequestRewardedVideo() override;
  void ShowRewardedVideo() override;
  bool IsRewardedVideoReady() override;
  void ShowMRect() override {}
  void HideMRect() override {}
  AdNetworkState UpdateCheckState() override;

  // The six mediated networks with their identifiers from the build settings, in the order the
  // service is told of them.
  static std::vector<MediatedNetworkConfig> MediatedNetworks();
  // The ad-revenue record of one tracked impression.
  static SingularAdData AdRevenueRecord(const MediationImpressionData& impression);

  IMediationSdk& Sdk() const { return *sdk_; }

 private:
  MediationCallbacks Callbacks();

  std::shared_ptr<IMediationSdk> sdk_;
};

}  // namespace game
