#include "services/analytics/AttributionService.h"

namespace game {

void LocalAttributionService::Start(const AttributionConfig& config) {
  if (log_ == nullptr) return;
  std::vector<AppEventParameter> params;
  params.push_back(AppEventParameter::Text(
      "environment", config.environment == AttributionConfig::Environment::Production ? "production" : "sandbox"));
  params.push_back(AppEventParameter::Text("app_token_set", config.appToken.empty() ? "NO" : "YES"));
  for (const auto& [name, value] : config.sessionCallbackParameters) {
    params.push_back(AppEventParameter::Text(name, value));
  }
  log_->LogEvent("ATTRIBUTION_START", params);
}

}  // namespace game
