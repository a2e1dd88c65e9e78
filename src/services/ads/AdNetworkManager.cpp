/*
 * Decides when ads may show and passes the permitted requests to a network adapter. AdNetworkInit
 * must run first, since it loads the no-ads flag and makes the adapter; until then most calls do
 * nothing. Rewarded videos finish through polling: OnUpdate fetches an outcome from the adapter,
 * and HandleShowResult removes the loading overlay and pays the stored callback. Interstitials are
 * paced by a cleared-level count and a clock that restart together.
 */
#include "services/ads/AdNetworkManager.h"

#include "data/content/LocalizingStringManager.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "engine/storage/EncipheredSettings.h"
#include "engine/time/Time.h"
#include "services/ads/AdNetworkMoPub.h"
#include "services/ads/SimulatedMediationSdk.h"
#include "services/analytics/QBSingular.h"
#include "ui/framework/PopupManager.h"

namespace game {

namespace {

constexpr const char* NO_ADS_KEY = "NoAds";

float Now() { return engine::Time::RealSinceStart(); }

// Null while no App is current; callers then skip the stored setting.
engine::EncipheredSettings* AppSecureStore() {
  engine::App* app = engine::App::Current();
  return app != nullptr ? app->Secure() : nullptr;
}

}  // namespace

void AdNetworkManager::AdNetworkInit() {
  isInit = true;
  adCheckTime = Now();
  // Read before the adapter starts, because its initialisation callback consults NoAds before it
  // creates a banner.
  if (engine::EncipheredSettings* secure = AppSecureStore()) NoAds = secure->GetBool(NO_ADS_KEY, false);
  // Copied rather than moved out, so a repeated init hands over the same service.
  std::shared_ptr<IMediationSdk> sdk = pendingSdk_;
  if (!sdk) sdk = std::make_shared<SimulatedMediationSdk>();
  adNetwork = std::make_shared<AdNetworkMoPub>(std::move(sdk));
  adNetwork->Init();
}

// The adapter clears an outcome as it returns it, so each one must be handled here at once.
void AdNetworkManager::OnUpdate() {
  if (!isInit || !adNetwork) return;
  HandleShowResult(adNetwork->UpdateCheckState());
}

void AdNetworkManager::HandleShowResult(AdNetworkState state) {
  switch (state) {
    case AdNetworkState::Closed:
    case AdNetworkState::Failed:
      UIManager::Instance().HideLoading();
      break;
    case AdNetworkState::Rewarded:
      QBSingular::Instance().SendSingularEventRewardADCompleted();
      UIManager::Instance().HideLoading();
      if (eventAdClose) eventAdClose(true);
      break;
    case AdNetworkState::None:
      break;
  }
}

// The overlay goes up before the video is asked for, and DelayLoading bounds how long it stays.
void AdNetworkManager::ShowRewardAVIAd(std::function<void(bool)> callback) {
  if (adNetwork && adNetwork->IsRewardedVideoReady()) {
    UIManager::Instance().ShowLoading();
    adNetwork->ShowRewardedVideo();
    StartRoutine(DelayLoading());
  } else {
    const LocalizingStringManager& texts = LocalizingStringManager::Instance();
    PopupManager::Instance().OpenCommonPopup(PopupType::PopupCommonInfo, texts.GetLangValue("POPUP_UI_NOTICE_TITLE"),
                                             texts.GetLangValue("POPUP_AVI_AD_DISABLED"), {}, {}, {}, true, false);
    if (adNetwork) adNetwork->RequestRewardedVideo();
  }
  // Storing the callback after the show call is early enough, as outcomes are handled in OnUpdate.
  // It replaces the previous callback even when no video was ready.
  eventAdClose = std::move(callback);
}

// Hides the overlay without asking how the video stands; HandleShowResult may have hidden it
// already.
engine::Routine AdNetworkManager::DelayLoading() {
  co_await engine::Seconds{REWARDED_LOADING_SECONDS};
  UIManager::Instance().HideLoading();
}

bool AdNetworkManager::ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy adAccessedBy, bool force) {
  if (NoAds) return false;
  const ServerDataTable& server = ServerDataTable::Instance();
  // With a start level of 10, level 10 still shows nothing and clears the count; level 11 goes on
  // to the pacing test.
  if (server.AD_INT_START_LEVEL >= PlayerDataManager::Instance().CurrentLevelNo) {
    GameClearedCountForAD = 0;
    return false;
  }
  // Both limits must be unmet to hold the ad back. With limits of 3 clears and 120 seconds, 1
  // clear after 60 seconds is refused, while 3 clears after 10 seconds or 1 clear after 120
  // seconds pass.
  if (!force && GameClearedCountForAD < server.InterstitalGameClearCount &&
      Now() - adCheckTime < static_cast<float>(server.InterstitialGamePlayTime)) {
    return false;
  }
  QBSingular::Instance().SendSingularEventInterstitalADcompleted();
  GameClearedCountForAD = 0;
  adCheckTime = Now();
  AppEventManager::Instance().SendAppEventShowIntetstitialAD(adAccessedBy);
  // Before AdNetworkInit there is no adapter: the counters restart and nothing shows.
  if (adNetwork) adNetwork->ShowInterstitial();
  return true;
}

// Skips the level and pacing rules and leaves both counters alone. When nothing is loaded it
// starts a load, and showing takes another call.
void AdNetworkManager::ShowInterstitalAd() {
  if (NoAds || !adNetwork) return;
  if (adNetwork->IsInterstitialReady()) {
    adNetwork->ShowInterstitial();
  } else {
    adNetwork->RequestInterstitial();
  }
}

void AdNetworkManager::InitBanner() {
  if (!NoAds) CreateBanner();
}

void AdNetworkManager::CreateBanner() {
  if (!NoAds && adNetwork) adNetwork->CreateBanner();
}

void AdNetworkManager::ShowBanner() {
  if (!NoAds && adNetwork) adNetwork->ShowBanner();
}

// Has no NoAds test, so a banner already up can still be taken down once the flag is set.
void AdNetworkManager::HideBanner() {
  if (adNetwork) adNetwork->HideBanner();
}

// Subscribers are told after the adapter's banner is gone, and also when there is no adapter.
void AdNetworkManager::DestoryBanner() {
  if (adNetwork) adNetwork->DestroyBanner();
  if (OnAdRemoveBanner.HasSubscribers()) OnAdRemoveBanner.Raise();
}

// The flag takes effect in memory at once; it is saved under the key AdNetworkInit reads, provided
// an App is current.
void AdNetworkManager::StoreNoAds(bool value) {
  NoAds = value;
  if (engine::EncipheredSettings* secure = AppSecureStore()) secure->SetBool(NO_ADS_KEY, value);
}

void AdNetworkManager::SetNoAds() { StoreNoAds(true); }

void AdNetworkManager::SetNoAdsFalse() { StoreNoAds(false); }

void AdNetworkManager::ResetAdTime() {
  adCheckTime = Now();
  GameClearedCountForAD = 0;
}

void AdNetworkManager::ShowMRect() {
  if (adNetwork) adNetwork->ShowMRect();
}

void AdNetworkManager::HideMRect() {
  if (adNetwork) adNetwork->HideMRect();
}

// Goes straight to the adapter, so OnAdRemoveBanner is not raised as it would be by DestoryBanner.
void AdNetworkManager::OnDestroy() {
  if (adNetwork) adNetwork->DestroyBanner();
}

}  // namespace game
