#include "services/analytics/FirebaseHandler.h"

#include "data/player/PlayerDataManager.h"
#include "data/server/GlobalSetting.h"
#include "engine/core/MainThreadQueue.h"
#include "services/analytics/AppEventCommonParameters.h"
#include "services/analytics/AppEventManager.h"

namespace game {

namespace {

constexpr int SESSION_TIMEOUT_SECONDS = 30 * 60;

}  // namespace

void FirebaseHandler::OnStart() {
  platformName_ = AppEventCommonParameters::GetPlatformName(static_cast<int>(GlobalSetting::storeMarket));
  deviceId_ = PlayerDataManager::GetDeviceID();
  self_ = this;
  service_ = AppEventManager::Instance().SinkShared();
  if (service_ == nullptr) return;
  // The handler is a process-lived hidden object, so the continuation may hold on to it.
  service_->CheckAndFixDependenciesAsync([this](DependencyStatus status) {
    dependencyStatus.store(status, std::memory_order_release);
    if (status == DependencyStatus::Available) InitializeFirebase();
  });
}

void FirebaseHandler::InitializeFirebase() {
  if (service_ == nullptr) return;
  service_->SetAnalyticsCollectionEnabled(true);
  service_->SetUserProperty("sign_up_method", platformName_);
  service_->SetUserId(deviceId_);
  service_->SetSessionTimeoutDuration(SESSION_TIMEOUT_SECONDS);
  firebaseInitialized.store(true, std::memory_order_release);
  // Events are logged on the main thread only, and this may be the check's worker thread.
  engine::MainThreadQueue::Get().Post([handler = self_] {
    if (FirebaseHandler* h = handler.Get()) h->AnalyticsLogin();
  });
}

void FirebaseHandler::AnalyticsLogin() {
  if (service_ != nullptr) service_->LogEvent("login", {});
}

}  // namespace game
