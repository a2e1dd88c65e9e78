#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// One mediated network as the mediation service is told of it at start: its name, the service's
// adapter-configuration class for it (empty where the service needs none) and its identifiers.
struct MediatedNetworkConfig {
  std::string name;
  std::string adapterConfigurationClass;
  std::vector<std::pair<std::string, std::string>> values;
};

struct MediationSdkConfiguration {
  std::string adUnitId;
  std::vector<MediatedNetworkConfig> mediatedNetworks;
  int logLevel = 0;
};

// What the service tells of one tracked impression.
struct MediationImpressionData {
  std::string currency;
  double publisherRevenue = 0;
  std::string adGroupId;
  std::string adGroupName;
  std::string adGroupType;
  std::optional<int> adGroupPriority;
  std::string adUnitId;
  std::string adUnitName;
  std::string impressionId;
  std::string networkName;
};

// The service's callbacks. It delivers each on the main thread, on a frame after the call that
// caused it, never from inside that call.
struct MediationCallbacks {
  std::function<void()> onSdkInitialized;
  std::function<void(float height)> onBannerLoaded;
  std::function<void()> onInterstitialLoaded;
  std::function<void(const std::string& error)> onInterstitialFailed;
  std::function<void()> onInterstitialDismissed;
  std::function<void()> onRewardedVideoLoaded;
  std::function<void(const std::string& error)> onRewardedVideoFailed;
  std::function<void()> onRewardedVideoFailedToPlay;
  std::function<void()> onRewardedVideoClosed;
  std::function<void()> onRewardedVideoReward;
  std::function<void(const MediationImpressionData&)> onImpressionTracked;
};

// The ad mediation service as the ad adapter drives it: one ad unit per format, named by its id.
class IMediationSdk {
 public:
  enum class BannerPosition { BottomCenter };

  virtual ~IMediationSdk() = default;
  virtual void Initialize(const MediationSdkConfiguration& configuration) = 0;
  virtual void SetCallbacks(MediationCallbacks callbacks) = 0;
  virtual void LoadPluginsForAdUnits(const std::vector<std::string>& adUnitIds) = 0;
  virtual int LogLevel() const = 0;
  virtual void SetLogLevel(int level) = 0;

  virtual void RequestBanner(const std::string& adUnitId, BannerPosition position, int maxWidth, int maxHeight) = 0;
  virtual void ShowBanner(const std::string& adUnitId, bool visible) = 0;
  virtual void DestroyBanner(const std::string& adUnitId) = 0;

  virtual void RequestInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;

  virtual void RequestRewardedVideo(const std::string& adUnitId) = 0;
  virtual bool HasRewardedVideo(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedVideo(const std::string& adUnitId) = 0;
};

}  // namespace game
