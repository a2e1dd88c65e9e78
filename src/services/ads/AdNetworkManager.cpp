#include "services/ads/AdNetworkManager.h"

#include "engine/app/App.h"
#include "engine/storage/EncipheredSettings.h"
#include "engine/time/Time.h"
#include "services/ads/LocalAdNetwork.h"
#include "services/analytics/QBSingular.h"
#include "ui/framework/PopupManager.h"

namespace game {

namespace {

constexpr const char* NO_ADS_KEY = "NoAds";

float Now() { return engine::Time::RealSinceStart(); }

engine::EncipheredSettings* SecureStore() {
  engine::App* app = engine::App::Current();
  return app != nullptr ? app->Secure() : nullptr;
}

}  // namespace

void AdNetworkManager::AdNetworkInit() {
  isInit = true;
  adCheckTime = Now();
  if (engine::EncipheredSettings* secure = SecureStore()) NoAds = secure->GetBool(NO_ADS_KEY, false);
  adNetwork = pendingNetwork_ ? pendingNetwork_ : std::make_shared<LocalAdNetwork>();
  adNetwork->Init();
}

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
      UIManager::Instance().HideLoading();
      QBSingular::Instance().SendSingularEventRewardADCompleted();
      if (eventAdClose) eventAdClose(true);
      break;
    case AdNetworkState::None:
      break;
  }
}

void AdNetworkManager::ShowRewardAVIAd(std::function<void(bool)> callback) {
  if (adNetwork && adNetwork->IsRewardedVideoReady()) {
    UIManager::Instance().ShowLoading();
    adNetwork->ShowRewardedVideo();
    StartRoutine(DelayLoading());
  } else {
    // The texts are the localised ones of "POPUP_UI_NOTICE_TITLE" and "POPUP_AVI_AD_DISABLED";
    // an empty text keeps the template's own.
    PopupManager::Instance().OpenCommonPopup(PopupType::PopupCommonInfo, "", "", {}, {}, {}, true, false);
    if (adNetwork) adNetwork->RequestRewardedVideo();
  }
  eventAdClose = std::move(callback);
}

engine::Routine AdNetworkManager::DelayLoading() {
  co_await engine::Seconds{REWARDED_LOADING_SECONDS};
  UIManager::Instance().HideLoading();
}

bool AdNetworkManager::ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy adAccessedBy, bool force,
                                                    const InterstitialPacing& pacing) {
  if (NoAds) return false;
  if (pacing.startLevel >= pacing.currentLevel) {
    GameClearedCountForAD = 0;
    return false;
  }
  if (!force && GameClearedCountForAD < pacing.clearCount &&
      Now() - adCheckTime < static_cast<float>(pacing.playTimeSeconds)) {
    return false;
  }
  GameClearedCountForAD = 0;
  adCheckTime = Now();
  AppEventManager::Instance().SendAppEventShowIntetstitialAD(adAccessedBy);
  QBSingular::Instance().SendSingularEventInterstitalADcompleted();
  if (adNetwork) adNetwork->ShowInterstitial();
  return true;
}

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

void AdNetworkManager::HideBanner() {
  if (adNetwork) adNetwork->HideBanner();
}

void AdNetworkManager::DestoryBanner() {
  if (adNetwork) adNetwork->DestroyBanner();
  if (OnAdRemoveBanner.HasSubscribers()) OnAdRemoveBanner.Raise();
}

void AdNetworkManager::StoreNoAds(bool value) {
  NoAds = value;
  if (engine::EncipheredSettings* secure = SecureStore()) secure->SetBool(NO_ADS_KEY, value);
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

void AdNetworkManager::OnDestroy() {
  if (adNetwork) adNetwork->DestroyBanner();
}

}  // namespace game
