#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/analytics/AnalyticsSink.h"

namespace game {

// How the attribution service is started.
struct AttributionConfig {
  enum class Environment { Production, Sandbox };
  enum class LogLevel { Verbose, Info };

  std::string appToken;
  Environment environment = Environment::Production;
  LogLevel logLevel = LogLevel::Info;
  bool launchDeferredDeeplink = true;
  bool eventBufferingEnabled = false;
  bool sendInBackground = false;
  // The app secret: an id and four numbers.
  std::int64_t secretId = 0;
  std::int64_t info1 = 0, info2 = 0, info3 = 0, info4 = 0;
  std::vector<std::pair<std::string, std::string>> sessionCallbackParameters;
};

// The platform's attribution service.
class IAttributionService {
 public:
  virtual ~IAttributionService() = default;
  virtual void Start(const AttributionConfig& config) = 0;
  // A store purchase's revenue: the event token, the amount in the ISO currency, and the store's
  // transaction id (never a receipt).
  virtual void TrackRevenue(const std::string& eventToken, double amount, const std::string& currency,
                            const std::string& transactionId) = 0;
};

// No attribution service is on the device: its start and each revenue event are written to the
// event log, one event each, without the app token, the secret or the event token, which never
// appear in a log.
class LocalAttributionService final : public IAttributionService {
 public:
  explicit LocalAttributionService(std::shared_ptr<IAnalyticsSink> log) : log_(std::move(log)) {}
  void Start(const AttributionConfig& config) override;
  void TrackRevenue(const std::string& eventToken, double amount, const std::string& currency,
                    const std::string& transactionId) override;

 private:
  std::shared_ptr<IAnalyticsSink> log_;
};

}  // namespace game
