#include "services/analytics/AnalyticsSink.h"

#include <fstream>
#include <type_traits>

#include "engine/codec/Json.h"

namespace game {

LocalAnalyticsSink::LocalAnalyticsSink(std::filesystem::path logFile) : logFile_(std::move(logFile)) {}

std::string LocalAnalyticsSink::ToJsonLine(const std::string& name, const std::vector<AppEventParameter>& parameters) {
  engine::Json params = engine::Json::object();
  for (const AppEventParameter& p : parameters) {
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  }
  engine::Json line = engine::Json::object();
  line["event"] = name;
  line["parameters"] = std::move(params);
  return engine::codec::DumpJson(line);
}

void LocalAnalyticsSink::LogEvent(const std::string& name, const std::vector<AppEventParameter>& parameters) {
  if (logFile_.empty()) {
    events_.push_back({name, parameters});
    return;
  }
  // Analytics never stops the game: a log that cannot be written loses the event.
  std::ofstream out(logFile_, std::ios::app);
  if (out) out << ToJsonLine(name, parameters) << '\n';
}

}  // namespace game
