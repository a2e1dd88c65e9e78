/*
 * Answers ad requests from script fields by posting the replies to the main-thread queue. A
 * request sets a ready flag through AnswerLoad, and a show uses that flag up. The show then either
 * opens the placeholder view, whose callbacks lead back into the queue, or posts the scripted
 * ending directly. Later carries every reply, and each reply reads the callbacks in place when it
 * runs, so SetCallbacks also affects answers already queued.
 */
#include "services/ads/SimulatedMediationSdk.h"

#include <utility>

#include "engine/app/App.h"
#include "engine/core/MainThreadQueue.h"
#include "services/ads/AdPlaceholderView.h"
#include "services/device/LocalOverlay.h"

namespace game {

namespace {

// An unset callback is skipped, because calling an empty std::function would throw.
template <class F, class... A>
void Call(const F& callback, A&&... args) {
  if (callback) callback(std::forward<A>(args)...);
}

}  // namespace

SimulatedMediationSdk::SimulatedMediationSdk() {
  // Without a running app or a window the ads stay headless; the field can still be changed
  // afterwards.
  engine::App* app = engine::App::Current();
  showInWindow = app != nullptr && app->GetWindow() != nullptr;
}

SimulatedMediationSdk::~SimulatedMediationSdk() {
  // Destroys the view without going through Close, so no close is reported.
  if (AdPlaceholderView* view = placeholder_.Get()) engine::Object::Destroy(&view->GetEntity());
  if (engine::Entity* strip = bannerStrip_.Get()) engine::Object::Destroy(strip);
}

void SimulatedMediationSdk::Later(std::function<void(SimulatedMediationSdk&)> fn) {
  // The object must be owned by a shared_ptr: without an owner the weak pointer is empty, lock()
  // fails and no answer is ever delivered. Holding it weakly also keeps queued work from extending
  // the service's life.
  std::weak_ptr<SimulatedMediationSdk> weak = weak_from_this();
  engine::MainThreadQueue::Get().Post([weak, fn = std::move(fn)] {
    if (std::shared_ptr<SimulatedMediationSdk> self = weak.lock()) fn(*self);
  });
}

void SimulatedMediationSdk::Initialize(const MediationSdkConfiguration& config) {
  configuration = config;
  Later([](SimulatedMediationSdk& s) {
    s.initialized = true;
    Call(s.callbacks_.onSdkInitialized);
  });
}

void SimulatedMediationSdk::LoadPluginsForAdUnits(const std::vector<std::string>& adUnitIds) {
  pluginAdUnits.insert(pluginAdUnits.end(), adUnitIds.begin(), adUnitIds.end());
}

void SimulatedMediationSdk::RequestBanner(const std::string& /*adUnitId*/, BannerPosition /*position*/,
                                          int /*maxWidth*/, int /*maxHeight*/) {
  ++bannerRequests;
  Later([](SimulatedMediationSdk& s) {
    s.bannerLoaded = true;
    s.bannerVisible = true;
    s.UpdateBannerStrip();
    Call(s.callbacks_.onBannerLoaded, BANNER_HEIGHT);
  });
}

void SimulatedMediationSdk::ShowBanner(const std::string& /*adUnitId*/, bool visible) {
  // Showing a banner that has not loaded leaves it hidden; the load itself makes it visible when
  // it is answered.
  bannerVisible = bannerLoaded && visible;
  UpdateBannerStrip();
}

void SimulatedMediationSdk::DestroyBanner(const std::string& /*adUnitId*/) {
  bannerLoaded = false;
  bannerVisible = false;
  UpdateBannerStrip();
}

void SimulatedMediationSdk::UpdateBannerStrip() {
  if (!showInWindow) return;
  engine::Entity* strip = bannerStrip_.Get();
  // The strip is built the first time it is needed and afterwards only switched on and off. Hiding
  // a banner that was never drawn therefore creates nothing.
  if (strip == nullptr && bannerVisible) {
    engine::Entity& canvas = overlay::MakeCanvas("TestAdBanner", 250);
    engine::Entity& panel =
        overlay::MakePanel(canvas.GetTransform(), "Banner", {0.5f, 0}, {static_cast<float>(BANNER_WIDTH), BANNER_HEIGHT},
                           {0, BANNER_HEIGHT / 2}, engine::Color::FromBytes(240, 200, 60));
    overlay::MakeLabel(panel.GetTransform(), "Text", "Test banner", 28).color = engine::Color::FromBytes(40, 30, 10);
    bannerStrip_ = &canvas;
    strip = &canvas;
  }
  if (strip != nullptr) strip->SetActive(bannerVisible);
}

void SimulatedMediationSdk::RequestInterstitial(const std::string& /*adUnitId*/) {
  ++interstitialRequests;
  AnswerLoad(&SimulatedMediationSdk::interstitialLoad, &SimulatedMediationSdk::interstitialReady_,
             &MediationCallbacks::onInterstitialLoaded, &MediationCallbacks::onInterstitialFailed);
}

// Pointers to members let one body serve both formats: the caller names the script field, the
// ready flag and the two callbacks to use.
void SimulatedMediationSdk::AnswerLoad(LoadAnswer SimulatedMediationSdk::*answer, bool SimulatedMediationSdk::*ready,
                                       std::function<void()> MediationCallbacks::*loaded,
                                       std::function<void(const std::string&)> MediationCallbacks::*failed) {
  if (this->*answer == LoadAnswer::NoAnswer) return;
  Later([answer, ready, loaded, failed](SimulatedMediationSdk& s) {
    // The script is read again when the answer runs, so a field changed from Loaded to Failed
    // after the request makes that load fail. Ready is set before the callback, which may show the
    // ad or ask for another at once.
    s.*ready = s.*answer == LoadAnswer::Loaded;
    if (s.*ready) {
      Call(s.callbacks_.*loaded);
    } else {
      Call(s.callbacks_.*failed, std::string("no fill (simulated)"));
    }
  });
}

void SimulatedMediationSdk::ShowInterstitial(const std::string& adUnitId) {
  if (!interstitialReady_) return;
  // One load pays for one show; a second call before the next load returns above without any
  // callback.
  interstitialReady_ = false;
  ++interstitialShown;
  if (showInWindow) {
    ShowPlaceholder(false, adUnitId);
    return;
  }
  Later([adUnitId](SimulatedMediationSdk& s) {
    // ReportImpression queues its own callback, so the dismissal below is delivered first and the
    // impression follows.
    s.ReportImpression(adUnitId);
    Call(s.callbacks_.onInterstitialDismissed);
  });
}

void SimulatedMediationSdk::RequestRewardedVideo(const std::string& /*adUnitId*/) {
  ++rewardedRequests;
  AnswerLoad(&SimulatedMediationSdk::rewardedLoad, &SimulatedMediationSdk::rewardedReady_,
             &MediationCallbacks::onRewardedVideoLoaded, &MediationCallbacks::onRewardedVideoFailed);
}

void SimulatedMediationSdk::ShowRewardedVideo(const std::string& adUnitId) {
  const bool ready = rewardedReady_;
  // Cleared even when the script makes playback fail, so another attempt needs a new load. A video
  // that was not ready is answered with the same failed-to-play callback, and neither case counts
  // as shown.
  rewardedReady_ = false;
  if (!ready || rewardedPlay == RewardedPlay::FailToPlay) {
    Later([](SimulatedMediationSdk& s) { Call(s.callbacks_.onRewardedVideoFailedToPlay); });
    return;
  }
  ++rewardedShown;
  if (showInWindow) {
    ShowPlaceholder(true, adUnitId);
    return;
  }
  Later([adUnitId](SimulatedMediationSdk& s) {
    s.ReportImpression(adUnitId);
    // The reward comes before the close, so a listener already knows of it when the ad ends.
    // CloseEarly sends only the close.
    if (s.rewardedPlay == RewardedPlay::RewardThenClose) Call(s.callbacks_.onRewardedVideoReward);
    Call(s.callbacks_.onRewardedVideoClosed);
  });
}

// Here the reward follows the countdown instead of rewardedPlay, which ShowRewardedVideo has
// checked only for FailToPlay. Both callbacks go through Later, so listeners never run inside the
// view's own update or click, and a reward earned before the close is queued ahead of it.
void SimulatedMediationSdk::ShowPlaceholder(bool rewarded, const std::string& adUnitId) {
  std::weak_ptr<SimulatedMediationSdk> weak = weak_from_this();
  auto onReward = [weak] {
    if (auto self = weak.lock()) self->Later([](SimulatedMediationSdk& s) { Call(s.callbacks_.onRewardedVideoReward); });
  };
  auto onClose = [weak, rewarded] {
    if (auto self = weak.lock()) {
      self->Later([rewarded](SimulatedMediationSdk& s) {
        Call(rewarded ? s.callbacks_.onRewardedVideoClosed : s.callbacks_.onInterstitialDismissed);
      });
    }
  };
  placeholder_ = &AdPlaceholderView::Show(rewarded, videoSeconds, onReward, onClose);
  ReportImpression(adUnitId);
}

void SimulatedMediationSdk::ReportImpression(const std::string& adUnitId) {
  MediationImpressionData data;
  data.currency = "USD";
  data.publisherRevenue = impressionRevenue;
  data.adGroupId = "local-group";
  data.adGroupName = "Local test ads";
  data.adGroupType = "local";
  data.adGroupPriority = 1;
  data.adUnitId = adUnitId;
  data.adUnitName = "local test unit";
  // Incremented before use, so the first identifier is "local-1" and no two impressions of one
  // service share a number.
  data.impressionId = "local-" + std::to_string(++impressions_);
  data.networkName = "Simulated";
  Later([data](SimulatedMediationSdk& s) { Call(s.callbacks_.onImpressionTracked, data); });
}

AdPlaceholderView* SimulatedMediationSdk::Placeholder() const { return placeholder_.Get(); }

}  // namespace game
