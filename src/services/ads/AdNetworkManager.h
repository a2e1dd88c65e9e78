#pragma once

#include <functional>
#include <memory>

#include "data/util/MonoSingleton.h"
#include "engine/routine/Routine.h"
#include "services/ads/IAdNetwork.h"
#include "services/ads/IMediationSdk.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/UIManager.h"

namespace game {

// The one entry through which the game shows ads: rewarded videos that pay through a callback,
// paced interstitials, a banner and a medium rectangle, and the no-ads flag a purchase sets. The
// network's outcomes are picked up by polling it once per frame.
class AdNetworkManager : public MonoSingleton<AdNetworkManager> {
 public:
  static constexpr float BANNER_HEIGHT = 120;
  // The loading overlay of a rewarded video goes away after this long in any case, so a video
  // that never reports back leaves no overlay.
  static constexpr float REWARDED_LOADING_SECONDS = 1;

  // The country rule of the player data sets it for the countries with their own handling.
  static inline bool SelectedInterstitialCountryAD = false;

  UiManagerEvent<> OnAdRemoveBanner;
  std::function<void(bool)> eventAdClose;
  std::shared_ptr<IAdNetwork> adNetwork;
  bool NoAds = false;
  bool isInit = false;
  // Unscaled real seconds since start-up at which the interstitial clock last restarted.
  float adCheckTime = 0;
  int GameClearedCountForAD = 0;

  // The mediation service AdNetworkInit hands the adapter; without one it makes the simulated
  // service of this build.
  void SetMediationSdk(std::shared_ptr<IMediationSdk> sdk) { pendingSdk_ = std::move(sdk); }

  void AdNetworkInit();
  // Shows a rewarded video when one is ready, else the not-ready notice and a new load. The
  // callback is kept and called with true only when the reward is earned, never with false.
  void ShowRewardAVIAd(std::function<void(bool)> callback);
  // True when an interstitial was due (and asked to show): only above the server's start level,
  // and then when forced, or after enough cleared levels, or after enough seconds.
  bool ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy adAccessedBy, bool force);
  void ShowInterstitalAd();
  void InitBanner();
  void CreateBanner();
  void ShowBanner();
  void HideBanner();
  void DestoryBanner();
  static float GetBannerHeight() { return BANNER_HEIGHT; }
  void SetNoAds();
  void SetNoAdsFalse();
  void ResetAdTime();
  void ShowMRect();
  void HideMRect();
  static bool IsSegmentationRewardReady() { return false; }
  void ShowSegmentationRewardVideo(std::function<void(bool)> /*callback*/) {}

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void HandleShowResult(AdNetworkState state);
  engine::Routine DelayLoading();
  void StoreNoAds(bool value);

  std::shared_ptr<IMediationSdk> pendingSdk_;
};

}  // namespace game
