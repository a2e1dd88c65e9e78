#include "services/analytics/AnalyticsInstall.h"

#include <memory>

#include "services/analytics/AdjustManager.h"
#include "services/analytics/AnalyticsSink.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AttributionService.h"
#include "services/analytics/FirebaseHandler.h"

namespace game {

namespace {

constexpr std::string_view EVENT_LOG_NAME = "events.jsonl";

}  // namespace

void InstallAnalytics(const std::filesystem::path& dataDir) {
  auto log = std::make_shared<LocalAnalyticsSink>(dataDir.empty() ? std::filesystem::path()
                                                                  : dataDir / std::string(EVENT_LOG_NAME));
  AppEventManager::Instance().SetSink(log);
  AdjustManager::SetService(std::make_shared<LocalAttributionService>(log));
  // Started with the game, so its check is done before the first event of the start-up.
  FirebaseHandler::Instance();
}

}  // namespace game
