#pragma once

#include <cstdint>

namespace game {

// The outcome of the last ad shown, reported once and then None until the next one.
enum class AdNetworkState : std::int32_t { None = 0, Closed = 1, Failed = 2, Rewarded = 3 };

// The one ad network behind the ad facade. Its callbacks only record outcomes; the facade polls
// UpdateCheckState once per frame, so every outcome is handled on the main thread.
class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  virtual void Init() = 0;
  virtual void CreateBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  virtual void RequestInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void RequestRewardedVideo() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual bool IsRewardedVideoReady() = 0;
  virtual void ShowMRect() = 0;
  virtual void HideMRect() = 0;
  virtual AdNetworkState UpdateCheckState() = 0;
};

}  // namespace game
