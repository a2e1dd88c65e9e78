/*
 * Forwards ad requests to a Java plug-in by method name and turns the plug-in's text messages into
 * flags and events. LoadPlugins must come first, since it creates the component and asks for the
 * plug-in object. After that the static calls go out through PluginCall, while OnAdEvent updates
 * the shared load flags that ShowInterstitial and Refresh check.
 */
#include "services/ads/AmazonAdsManager.h"

#include "services/device/NativeBridge.h"

namespace game {

namespace {

void PluginCall(const std::string& method, std::vector<NativeArg> args = {}) {
  NativeBridge::Get().CallStatic(AmazonAdsManager::PLUGIN_CLASS, method, std::move(args));
}

}  // namespace

void AmazonAdsManager::LoadPlugins(const std::string& appKey, bool testMode) {
  // A repeated call keeps the existing component but still sends "getInstance" and "init" again.
  if (!Instance) {
    engine::Entity& e = engine::Entity::Create("AmazonAdsManager");
    e.MarkPersistent();
    Instance = &e.AddComponent<AmazonAdsManager>();
  }
  NativeBridge::Get().CallStatic(PLUGIN_CLASS, "getInstance");
  plugin = true;
  PluginCall("init", {appKey, testMode});
}

void AmazonAdsManager::CreateBanner(AdPosition adPosition, float bannerRefreshTime) {
  // Only stored here; the period takes effect when the next "banner_success" starts the refresh
  // routine.
  bannerRefreshTimeSec = bannerRefreshTime;
  PluginCall("createBanner", {static_cast<std::int32_t>(adPosition)});
}

// The plug-in has one method for both directions, and its argument says whether to hide, so
// showing passes false.
void AmazonAdsManager::ShowBanner() { PluginCall("hideBanner", {false}); }

void AmazonAdsManager::HideBanner() { PluginCall("hideBanner", {true}); }

void AmazonAdsManager::DestoryBanner() { PluginCall("destroyBanner"); }

void AmazonAdsManager::RequestInterstitial() {
  // Cleared before asking, so ShowInterstitial does nothing until "interstitial_success" arrives
  // for a load.
  interstitialLoaded = false;
  PluginCall("requestInterstital");
}

void AmazonAdsManager::ShowInterstitial() {
  if (interstitialLoaded) PluginCall("showInterstitial");
}

void AmazonAdsManager::Refresh() {
  if (bannerLoaded) PluginCall("refresh");
}

// Waits before the first refresh, so with 60 seconds a banner loaded at 0 is refreshed at 60, 120
// and so on. The loop has no end of its own; after a failed load it keeps ticking, but Refresh
// skips the call while bannerLoaded is false.
engine::Routine AmazonAdsManager::RefreshEvery(float seconds) {
  for (;;) {
    co_await engine::Seconds{seconds};
    Refresh();
  }
}

void AmazonAdsManager::OnAdEvent(const std::string& strMessage) {
  const std::function<void()>* picked = nullptr;
  if (strMessage == "banner_success") {
    bannerLoaded = true;
    // Stops the earlier refresh loop first; otherwise each further "banner_success" would add
    // another loop and the refreshes would multiply.
    StopAllRoutines();
    StartRoutine(RefreshEvery(bannerRefreshTimeSec));
    picked = &OnBannerLoadedEvent;
  } else if (strMessage == "banner_failed") {
    bannerLoaded = false;
    picked = &OnBannerFailedEvent;
  } else if (strMessage == "interstitial_success") {
    interstitialLoaded = true;
    picked = &OnInterstitialLoadedEvent;
  } else if (strMessage == "interstitial_failed") {
    interstitialLoaded = false;
    picked = &OnInterstitialFailedEvent;
  } else if (strMessage == "interstitial_dismissed") {
    picked = &OnInterstitialDismissedEvent;
  }
  // Runs after the flags are updated, so a handler that requests a new interstitial at once has
  // its cleared flag left alone. An unknown message leaves picked null and changes nothing.
  if (picked != nullptr && *picked) (*picked)();
}

void AmazonAdsManager::Reset() {
  if (AmazonAdsManager* m = Instance.Get()) engine::Object::Destroy(&m->GetEntity());
  Instance = {};
  OnBannerLoadedEvent = OnBannerFailedEvent = OnInterstitialLoadedEvent = OnInterstitialFailedEvent =
      OnInterstitialDismissedEvent = nullptr;
  interstitialLoaded = bannerLoaded = plugin = false;
  bannerRefreshTimeSec = 60;
}

}  // namespace game
