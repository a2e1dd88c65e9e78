#pragma once

#include <string>

#include "engine/codec/Json.h"
#include "engine/core/Result.h"

namespace engine {

// What `--report FILE` writes at exit.
struct RunReport {
  int frames = 0;
  double wallSeconds = 0;
  std::string exitReason;  // "frames", "quit", "signal" or "error"
  // Keys a tool adds after the engine's own (an object; empty adds nothing).
  Json extra = Json::object();
};

Status WriteReport(const std::string& path, const RunReport& report);

}  // namespace engine
