#pragma once

#include <string>

#include "engine/core/Result.h"

namespace engine {

// What `--report FILE` writes at exit.
struct RunReport {
  int frames = 0;
  double wallSeconds = 0;
  std::string exitReason;  // "frames", "quit", "signal" or "error"
};

Status WriteReport(const std::string& path, const RunReport& report);

}  // namespace engine
