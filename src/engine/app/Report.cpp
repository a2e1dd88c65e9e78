#include "engine/app/Report.h"


#include "engine/codec/Json.h"
#include "engine/storage/DataFolder.h"

namespace engine {

Status WriteReport(const std::string& path, const RunReport& report) {
  Json j = Json::object();
  j["frames"] = report.frames;
  j["wall_seconds"] = report.wallSeconds;
  j["exit_reason"] = report.exitReason;
  if (report.extra.is_object()) {
    for (const auto& [key, value] : report.extra.items()) j[key] = value;
  }
  // Whole or not at all, and on disk when the run ends: a tool reading the report after the
  // exit must never see half of it.
  if (Status written = WriteFileAtomically(path, j.dump(2) + "\n"); !written) {
    return Error{"cannot write the report: " + written.ErrorText()};
  }
  return {};
}

}  // namespace engine
