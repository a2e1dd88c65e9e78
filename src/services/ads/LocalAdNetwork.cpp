/*
 * Plays scripted ads by moving readiness flags and counters, and leaves each outcome in pending_
 * for UpdateCheckState to collect.
 */
#include "services/ads/LocalAdNetwork.h"

namespace game {

void LocalAdNetwork::RequestInterstitial() {
  ++interstitialRequests;
  if (loadOnRequest) interstitialReady = true;
}

void LocalAdNetwork::ShowInterstitial() {
  if (!interstitialReady) return;
  ++interstitialShown;
  interstitialReady = false;
  pending_ = AdNetworkState::Closed;
}

void LocalAdNetwork::RequestRewardedVideo() {
  ++rewardedRequests;
  if (loadOnRequest) rewardedVideoReady = true;
}

void LocalAdNetwork::ShowRewardedVideo() {
  if (!rewardedVideoReady) {
    // Unlike an interstitial, a video that is not ready still reports an outcome.
    pending_ = AdNetworkState::Failed;
    return;
  }
  ++rewardedShown;
  // A watched video is used up; the next needs a new load.
  rewardedVideoReady = false;
  pending_ = rewardedOutcome;
}

AdNetworkState LocalAdNetwork::UpdateCheckState() {
  // Taking the outcome clears it, so a second poll returns None; there is one slot, and a newer
  // outcome replaces an uncollected one.
  const AdNetworkState state = pending_;
  pending_ = AdNetworkState::None;
  return state;
}

}  // namespace game
