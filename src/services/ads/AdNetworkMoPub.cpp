/*
 * Adapts the mediation service to the game's ad interface. Init configures the service and
 * installs callbacks; once the service reports itself ready, the first banner, interstitial and
 * rewarded video are requested. Callbacks for closed ads and earned rewards just set flags, and
 * UpdateCheckState, polled by the manager, turns those flags into a result and loads the next ad.
 * The no-ads flag is read from the manager and holds back banners here, not interstitials or
 * rewarded videos.
 */
#include "services/ads/AdNetworkMoPub.h"

#include <utility>

#include "data/server/VorteGameSettings.h"
#include "engine/core/Log.h"
#include "services/ads/AdNetworkManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

bool NoAds() { return AdNetworkManager::Instance().NoAds; }

// Ids are stored under joined names: network "AdColony" with key "appId" looks up
// "AdColony.appId". An id that is not configured gives an empty string.
std::string NetworkId(const std::string& network, const std::string& key) {
  const auto& ids = VorteGameSettings::AdMediatedNetworkIds;
  const auto it = ids.find(network + "." + key);
  return it != ids.end() ? it->second : std::string();
}

MediatedNetworkConfig Network(std::string name, std::string adapterClass, std::vector<std::string> keys) {
  // The name is copied, not moved, because the loop below still needs it for each lookup.
  MediatedNetworkConfig config{name, std::move(adapterClass), {}};
  for (std::string& key : keys) {
    // Looked up before the key is moved into the pair on the next line.
    std::string value = NetworkId(name, key);
    config.values.emplace_back(std::move(key), std::move(value));
  }
  return config;
}

}  // namespace

// Each kind of ad has a list of one unit, since the plugin loading takes lists; the other calls
// use entry 0.
AdNetworkMoPub::AdNetworkMoPub(std::shared_ptr<IMediationSdk> sdk)
    : bannerAdUnits{VorteGameSettings::AdBannerUnitId},
      interstitialAdUnits{VorteGameSettings::AdInterstitialUnitId},
      rewardedVideoAdUnits{VorteGameSettings::AdRewardedUnitId},
      sdk_(std::move(sdk)) {}

// The callbacks capture this adapter, and the shared service may outlive it, so they are removed
// before the object goes.
AdNetworkMoPub::~AdNetworkMoPub() { sdk_->SetCallbacks({}); }

// Refreshes the cache from the service even though the method is const.
int AdNetworkMoPub::SdkLogLevel() const {
  CachedLogLevel = sdk_->LogLevel();
  return CachedLogLevel;
}

void AdNetworkMoPub::SetSdkLogLevel(int level) {
  sdk_->SetLogLevel(level);
  CachedLogLevel = level;
}

std::vector<MediatedNetworkConfig> AdNetworkMoPub::MediatedNetworks() {
  return {
      Network("AdColony", "", {"appId", "allZoneIds"}),
      Network("Facebook", "", {}),
      Network("Pangle", "PangleAdapterConfiguration", {"app_id"}),
      Network("InMobi", "InMobiAdapterConfiguration", {"accountid"}),
      Network("Mintegral", "MintegralAdapterConfiguration", {"appId", "appKey"}),
      Network("Fyber", "FyberAdapterConfiguration", {"appID"}),
  };
}

// Initialize runs before the callbacks are installed, so this order relies on the service
// reporting its initialisation later and not from inside that call.
void AdNetworkMoPub::Init() {
  MediationSdkConfiguration configuration;
  configuration.adUnitId = bannerAdUnits[0];
  configuration.mediatedNetworks = MediatedNetworks();
  sdk_->Initialize(configuration);
  sdk_->SetLogLevel(CachedLogLevel);
  sdk_->LoadPluginsForAdUnits(bannerAdUnits);
  sdk_->LoadPluginsForAdUnits(interstitialAdUnits);
  sdk_->LoadPluginsForAdUnits(rewardedVideoAdUnits);
  sdk_->SetCallbacks(Callbacks());
  // Read back so that the cache holds the level the service really uses, which may differ from the
  // one asked for.
  CachedLogLevel = sdk_->LogLevel();
}

MediationCallbacks AdNetworkMoPub::Callbacks() {
  MediationCallbacks c;
  // Loading starts here and not in Init, as the service must be ready first. The interstitial and
  // the rewarded video are loaded whatever NoAds says.
  c.onSdkInitialized = [this] {
    if (!NoAds()) CreateBanner();
    RequestInterstitial();
    RequestRewardedVideo();
  };
  // The scene is looked up when the load finishes, because the player may have changed scenes
  // since the request.
  c.onBannerLoaded = [this](float /*height*/) {
    engine::LogInfo("BannerView HandleAdLoaded event received");
    // No banner over a level or over the level editor.
    const SceneType scene = SceneControlManager::Instance().CurrentSceneType;
    if (scene == SceneType::Game || scene == SceneType::MapTool) {
      HideBanner();
    } else {
      ShowBanner();
    }
  };
  c.onInterstitialLoaded = [] { engine::LogInfo("Interstitial HandleAdLoaded event received"); };
  // A failed load sets the same flag as a dismissed ad, so the next poll without a rewarded close
  // asks for another.
  c.onInterstitialFailed = [this](const std::string& error) {
    engine::LogInfo("Interstitial HandleFailedToReceiveAd event received with message: " + error);
    readyInterstitalClosed = true;
  };
  c.onInterstitialDismissed = [this] {
    engine::LogInfo("Interstitial HandleAdClosed event received");
    readyInterstitalClosed = true;
  };
  c.onRewardedVideoLoaded = [] {};
  // A failed load asks again at once; the service answers on a later frame, so this never recurses.
  c.onRewardedVideoFailed = [this](const std::string& /*error*/) { RequestRewardedVideo(); };
  c.onRewardedVideoFailedToPlay = [] {};
  // Closing and earning are noted separately; the reward flag is held until UpdateCheckState sees
  // the close, so payment waits for the video to end.
  c.onRewardedVideoClosed = [this] { readyRewardedVideoClosed = true; };
  c.onRewardedVideoReward = [this] { readyRewardedVideoReward = true; };
  c.onImpressionTracked = [](const MediationImpressionData& impression) {
    QBSingular::Instance().AdRevenue(AdRevenueRecord(impression));
  };
  return c;
}

SingularAdData AdNetworkMoPub::AdRevenueRecord(const MediationImpressionData& impression) {
  SingularAdData data;
  data.adPlatform = "Mopub";
  data.currency = impression.currency;
  data.revenue = impression.publisherRevenue;
  data.adGroupId = impression.adGroupId;
  data.adGroupName = impression.adGroupName;
  data.adGroupType = impression.adGroupType;
  // The priority is optional; without one the record keeps its default.
  if (impression.adGroupPriority) data.adGroupPriority = std::to_string(*impression.adGroupPriority);
  data.adUnitId = impression.adUnitId;
  data.adUnitName = impression.adUnitName;
  data.impressionId = impression.impressionId;
  data.networkName = impression.networkName;
  return data;
}

// The old banner is destroyed before a new one is requested, so repeated calls do not leave two on
// the same unit.
void AdNetworkMoPub::CreateBanner() {
  if (NoAds()) return;
  sdk_->DestroyBanner(bannerAdUnits[0]);
  sdk_->RequestBanner(bannerAdUnits[0], IMediationSdk::BannerPosition::BottomCenter, BANNER_MAX_WIDTH,
                      BANNER_MAX_HEIGHT);
}

void AdNetworkMoPub::ShowBanner() {
  if (!NoAds()) sdk_->ShowBanner(bannerAdUnits[0], true);
}

// Hiding is allowed even with NoAds set, unlike showing.
void AdNetworkMoPub::HideBanner() { sdk_->ShowBanner(bannerAdUnits[0], false); }

void AdNetworkMoPub::DestroyBanner() { sdk_->DestroyBanner(bannerAdUnits[0]); }

void AdNetworkMoPub::RequestInterstitial() { sdk_->RequestInterstitial(interstitialAdUnits[0]); }

// Does nothing when no ad is loaded, and starts no load either; reloading is left to
// UpdateCheckState.
void AdNetworkMoPub::ShowInterstitial() {
  if (!sdk_->IsInterstitialReady(interstitialAdUnits[0])) return;
  readyInterstitalClosed = false;
  sdk_->ShowInterstitial(interstitialAdUnits[0]);
}

bool AdNetworkMoPub::IsInterstitialReady() { return sdk_->IsInterstitialReady(interstitialAdUnits[0]); }

void AdNetworkMoPub::RequestRewardedVideo() { sdk_->RequestRewardedVideo(rewardedVideoAdUnits[0]); }

// Both flags are cleared before the show, so a leftover close or reward from an earlier video
// cannot be taken for this one's.
void AdNetworkMoPub::ShowRewardedVideo() {
  readyRewardedVideoClosed = false;
  readyRewardedVideoReward = false;
  sdk_->ShowRewardedVideo(rewardedVideoAdUnits[0]);
}

bool AdNetworkMoPub::IsRewardedVideoReady() { return sdk_->HasRewardedVideo(rewardedVideoAdUnits[0]); }

// Returns a rewarded outcome once and clears its flags. A rewarded close goes first: if an
// interstitial closed in the same frame, this call returns Rewarded or Closed, and the next one
// reloads the interstitial and returns None.
AdNetworkState AdNetworkMoPub::UpdateCheckState() {
  if (!readyRewardedVideoClosed) {
    if (readyInterstitalClosed) {
      RequestInterstitial();
      readyInterstitalClosed = false;
    }
    return AdNetworkState::None;
  }
  readyRewardedVideoClosed = false;
  // Closed and rewarded both set gives Rewarded; closed alone gives Closed, so a video left early
  // pays nothing. Either way the next video is requested.
  if (readyRewardedVideoReward) {
    readyRewardedVideoReward = false;
    RequestRewardedVideo();
    return AdNetworkState::Rewarded;
  }
  RequestRewardedVideo();
  return AdNetworkState::Closed;
}

}  // namespace game
