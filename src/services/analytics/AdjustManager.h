#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/analytics/AttributionService.h"

namespace game {

// Starts the attribution service once per process, when the lobby first shows.
class AdjustManager {
 public:
  // The service the start goes to; none: the start is skipped.
  static void SetService(std::shared_ptr<IAttributionService> service) { service_ = std::move(service); }
  static IAttributionService* Service() { return service_.get(); }

  static void InitAdJust_Release(const std::string& appToken, std::int64_t secretID, std::int64_t info1,
                                 std::int64_t info2, std::int64_t info3, std::int64_t info4);
  // The same in the sandbox with verbose logging; the game does not use it.
  static void InitAdJust_Dev(const std::string& appToken, std::int64_t secretID, std::int64_t info1,
                             std::int64_t info2, std::int64_t info3, std::int64_t info4);
  // With the build's app token and secret.
  static void InitFromBuildSettings();
  // A store purchase's revenue event; none without a service.
  static void TrackRevenue(const std::string& eventToken, double amount, const std::string& currency,
                           const std::string& transactionId);

 private:
  static void Start(AttributionConfig config);

  static inline std::shared_ptr<IAttributionService> service_;
};

}  // namespace game
