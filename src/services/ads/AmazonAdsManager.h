#pragma once

#include <functional>
#include <string>

#include "engine/core/Entity.h"
#include "engine/routine/Routine.h"

namespace game {

// A thin wrapper over the maker's Android plug-in for Amazon's ad network; the ad facade does not
// use it. Its calls go through the native bridge, and the plug-in's messages come back through
// OnAdEvent.
class AmazonAdsManager : public engine::Component {
 public:
  enum class AdPosition { TopLeft = 0, TopCenter = 1, TopRight = 2, Centered = 3, BottomLeft = 4, BottomCenter = 5,
                          BottomRight = 6 };
  static constexpr const char* PLUGIN_CLASS = "com.brenvolt.plugins.AmazonAdsPlugin";

  static inline engine::Ref<AmazonAdsManager> Instance;
  static inline std::function<void()> OnBannerLoadedEvent;
  static inline std::function<void()> OnBannerFailedEvent;
  static inline std::function<void()> OnInterstitialLoadedEvent;
  static inline std::function<void()> OnInterstitialFailedEvent;
  static inline std::function<void()> OnInterstitialDismissedEvent;
  static inline bool interstitialLoaded = false;
  static inline bool bannerLoaded = false;
  static inline float bannerRefreshTimeSec = 60;
  // Whether the plug-in object was obtained ("getInstance").
  static inline bool plugin = false;

  static void LoadPlugins(const std::string& appKey, bool testMode);
  static void CreateBanner(AdPosition adPosition, float bannerRefreshTime);
  static void ShowBanner();
  static void HideBanner();
  static void DestoryBanner();
  static void RequestInterstitial();
  static void ShowInterstitial();
  static bool IsInterstitialReady() { return interstitialLoaded; }

  void Refresh();
  // A message from the plug-in.
  void OnAdEvent(const std::string& strMessage);

  static void Reset();

 private:
  engine::Routine RefreshEvery(float seconds);
};

}  // namespace game
