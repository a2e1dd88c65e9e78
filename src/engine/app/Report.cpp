#include "engine/app/Report.h"

#include <fstream>

#include "engine/codec/Json.h"

namespace engine {

Status WriteReport(const std::string& path, const RunReport& report) {
  Json j = Json::object();
  j["frames"] = report.frames;
  j["wall_seconds"] = report.wallSeconds;
  j["exit_reason"] = report.exitReason;
  if (report.extra.is_object()) {
    for (const auto& [key, value] : report.extra.items()) j[key] = value;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return Error{"cannot write the report to " + path};
  out << j.dump(2) << "\n";
  out.close();
  if (!out) return Error{"cannot write the report to " + path};
  return {};
}

}  // namespace engine
