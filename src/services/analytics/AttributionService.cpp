/*
 * Records attribution starts and revenue as one sink event each, reducing the tokens to YES or NO
 * flags, and does nothing when no sink was given.
 */
#include "services/analytics/AttributionService.h"

namespace game {

void LocalAttributionService::Start(const AttributionConfig& config) {
  if (log_ == nullptr) return;
  std::vector<AppEventParameter> params;
  params.push_back(AppEventParameter::Text(
      "environment", config.environment == AttributionConfig::Environment::Production ? "production" : "sandbox"));
  params.push_back(AppEventParameter::Text("app_token_set", config.appToken.empty() ? "NO" : "YES"));
  // These pairs are appended unchanged after the two fixed parameters, so a caller's names and
  // values appear in the event as given.
  for (const auto& [name, value] : config.sessionCallbackParameters) {
    params.push_back(AppEventParameter::Text(name, value));
  }
  log_->LogEvent("ATTRIBUTION_START", params);
}

void LocalAttributionService::TrackRevenue(const std::string& eventToken, double amount, const std::string& currency,
                                           const std::string& transactionId) {
  if (log_ == nullptr) return;
  // The amount goes in as a real number rather than text, and the currency is passed on as given.
  log_->LogEvent("ATTRIBUTION_REVENUE", {AppEventParameter::Text("event_token_set", eventToken.empty() ? "NO" : "YES"),
                                         AppEventParameter::Real("revenue", amount),
                                         AppEventParameter::Text("currency", currency),
                                         AppEventParameter::Text("transaction_id", transactionId)});
}

}  // namespace game
