/*
 * Builds an attribution configuration and hands it to the service installed through SetService.
 * The release and dev starts share one builder for their common fields, then set their own
 * environment and log level before passing through Start. With no service installed, a start or a
 * revenue event is dropped and not queued, so SetService has to run first.
 */
#include "services/analytics/AdjustManager.h"

#include "data/player/PlayerDataManager.h"
#include "data/server/VorteGameSettings.h"

namespace game {

namespace {

AttributionConfig MakeConfig(const std::string& appToken, std::int64_t secretID, std::int64_t info1,
                             std::int64_t info2, std::int64_t info3, std::int64_t info4) {
  AttributionConfig config;
  config.appToken = appToken;
  config.secretId = secretID;
  config.info1 = info1;
  config.info2 = info2;
  config.info3 = info3;
  config.info4 = info4;
  config.launchDeferredDeeplink = true;
  config.eventBufferingEnabled = false;
  config.sendInBackground = false;
  // The device ID is read while the configuration is built, so it has to be available from
  // PlayerDataManager before either Init method runs.
  config.sessionCallbackParameters.emplace_back("user_id", PlayerDataManager::GetDeviceID());
  return config;
}

}  // namespace

void AdjustManager::Start(AttributionConfig config) {
  if (service_ != nullptr) service_->Start(config);
}

void AdjustManager::InitAdJust_Release(const std::string& appToken, std::int64_t secretID, std::int64_t info1,
                                       std::int64_t info2, std::int64_t info3, std::int64_t info4) {
  AttributionConfig config = MakeConfig(appToken, secretID, info1, info2, info3, info4);
  config.environment = AttributionConfig::Environment::Production;
  config.logLevel = AttributionConfig::LogLevel::Info;
  Start(std::move(config));
}

void AdjustManager::InitAdJust_Dev(const std::string& appToken, std::int64_t secretID, std::int64_t info1,
                                   std::int64_t info2, std::int64_t info3, std::int64_t info4) {
  AttributionConfig config = MakeConfig(appToken, secretID, info1, info2, info3, info4);
  config.environment = AttributionConfig::Environment::Sandbox;
  config.logLevel = AttributionConfig::LogLevel::Verbose;
  Start(std::move(config));
}

void AdjustManager::TrackRevenue(const std::string& eventToken, double amount, const std::string& currency,
                                 const std::string& transactionId) {
  if (service_ != nullptr) service_->TrackRevenue(eventToken, amount, currency, transactionId);
}

void AdjustManager::InitFromBuildSettings() {
  const auto& secret = VorteGameSettings::AdjustAppSecret;
  // The order of the secret's elements matters: element 0 goes in as secretID and elements 1 to 4
  // as info1 to info4, so the array needs at least five.
  InitAdJust_Release(VorteGameSettings::adjustAppToken, secret[0], secret[1], secret[2], secret[3], secret[4]);
}

}  // namespace game
