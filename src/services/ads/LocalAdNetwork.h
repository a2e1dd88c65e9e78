#pragma once

#include "services/ads/IAdNetwork.h"

namespace game {

// The ad network of this build: the ad mediation service is not part of it, so ads are
// scripted. Readiness and the outcome of each shown rewarded video are settable; a shown video
// reports its outcome at the next poll, as the network's callbacks would.
class LocalAdNetwork final : public IAdNetwork {
 public:
  // Scripted behaviour.
  bool rewardedVideoReady = false;
  bool interstitialReady = false;
  // What a shown rewarded video ends with.
  AdNetworkState rewardedOutcome = AdNetworkState::Rewarded;
  // A requested video becomes ready at once.
  bool loadOnRequest = false;

  // What happened, for a look from outside.
  bool initialized = false;
  bool bannerCreated = false;
  bool bannerShown = false;
  bool mRectShown = false;
  int rewardedRequests = 0;
  int rewardedShown = 0;
  int interstitialRequests = 0;
  int interstitialShown = 0;

  void Init() override { initialized = true; }
  void CreateBanner() override { bannerCreated = true; }
  void ShowBanner() override {
    if (bannerCreated) bannerShown = true;
  }
  void HideBanner() override { bannerShown = false; }
  void DestroyBanner() override {
    bannerCreated = false;
    bannerShown = false;
  }
  void RequestInterstitial() override;
  void ShowInterstitial() override;
  bool IsInterstitialReady() override { return interstitialReady; }
  void RequestRewardedVideo() override;
  void ShowRewardedVideo() override;
  bool IsRewardedVideoReady() override { return rewardedVideoReady; }
  void ShowMRect() override { mRectShown = true; }
  void HideMRect() override { mRectShown = false; }
  AdNetworkState UpdateCheckState() override;

 private:
  AdNetworkState pending_ = AdNetworkState::None;
};

}  // namespace game
