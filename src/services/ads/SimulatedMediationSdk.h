#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "services/ads/IMediationSdk.h"

namespace game {

class AdPlaceholderView;

// The ad mediation service of this build. No real service is linked: ads are local stand-ins a
// person can watch in the window and a test can script. Every answer comes on a later frame
// (through the main-thread queue), never from inside the call that asked, because a load failure
// is answered by a new request at once and an answer from inside the request would recurse.
//
// In the window a shown ad is a full-screen placeholder video (a panel saying it is a test ad, a
// countdown and Close; a rewarded one grants its reward when the countdown ends) and the banner
// is a 320 x 50 strip at the bottom. Headless, a shown ad ends on the next frame as scripted.
class SimulatedMediationSdk final : public IMediationSdk, public std::enable_shared_from_this<SimulatedMediationSdk> {
 public:
  enum class LoadAnswer { Loaded, Failed, NoAnswer };
  enum class RewardedPlay { RewardThenClose, CloseEarly, FailToPlay };

  static constexpr float BANNER_HEIGHT = 50;
  static constexpr int BANNER_WIDTH = 320;

  // The script.
  LoadAnswer rewardedLoad = LoadAnswer::Loaded;
  LoadAnswer interstitialLoad = LoadAnswer::Loaded;
  RewardedPlay rewardedPlay = RewardedPlay::RewardThenClose;
  // Every shown ad reports one impression of this revenue.
  double impressionRevenue = 0.0125;
  // Whether a shown ad is drawn for a person (the default where there is a window) or answered
  // on the next frame as scripted.
  bool showInWindow = false;
  float videoSeconds = 5;

  // What the adapter asked, for a look from outside.
  bool initialized = false;
  MediationSdkConfiguration configuration;
  std::vector<std::string> pluginAdUnits;
  int rewardedRequests = 0;
  int rewardedShown = 0;
  int interstitialRequests = 0;
  int interstitialShown = 0;
  int bannerRequests = 0;
  bool bannerLoaded = false;
  bool bannerVisible = false;

  SimulatedMediationSdk();
  ~SimulatedMediationSdk() override;

  void Initialize(const MediationSdkConfiguration& config) override;
  void SetCallbacks(MediationCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
  void LoadPluginsForAdUnits(const std::vector<std::string>& adUnitIds) override;
  int LogLevel() const override { return logLevel_; }
  void SetLogLevel(int level) override { logLevel_ = level; }

  void RequestBanner(const std::string& adUnitId, BannerPosition position, int maxWidth, int maxHeight) override;
  void ShowBanner(const std::string& adUnitId, bool visible) override;
  void DestroyBanner(const std::string& adUnitId) override;

  void RequestInterstitial(const std::string& adUnitId) override;
  bool IsInterstitialReady(const std::string& /*adUnitId*/) const override { return interstitialReady_; }
  void ShowInterstitial(const std::string& adUnitId) override;

  void RequestRewardedVideo(const std::string& adUnitId) override;
  bool HasRewardedVideo(const std::string& /*adUnitId*/) const override { return rewardedReady_; }
  void ShowRewardedVideo(const std::string& adUnitId) override;

  // The placeholder video on screen, if any.
  AdPlaceholderView* Placeholder() const;

 private:
  // Runs `fn` on a later frame, unless this service is gone by then.
  void Later(std::function<void(SimulatedMediationSdk&)> fn);
  // A load answered a frame later as the script says (or never).
  void AnswerLoad(LoadAnswer SimulatedMediationSdk::*answer, bool SimulatedMediationSdk::*ready,
                  std::function<void()> MediationCallbacks::*loaded,
                  std::function<void(const std::string&)> MediationCallbacks::*failed);
  void ReportImpression(const std::string& adUnitId);
  void ShowPlaceholder(bool rewarded, const std::string& adUnitId);
  void UpdateBannerStrip();

  MediationCallbacks callbacks_;
  int logLevel_ = 0;
  bool rewardedReady_ = false;
  bool interstitialReady_ = false;
  int impressions_ = 0;
  engine::Ref<AdPlaceholderView> placeholder_;
  engine::Ref<engine::Entity> bannerStrip_;
};

}  // namespace game
