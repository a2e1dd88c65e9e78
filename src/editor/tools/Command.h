#pragma once

#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace game {

// Runs a developer tool program. The program is started directly with its arguments, never
// through a shell, so no argument is ever read as shell syntax.
class Command {
 public:
  struct Finished {
    int exitCode = -1;
    std::string output;
  };

  // Starts `program` (looked up on PATH when it holds no "/") with `args`, waits for it and gives
  // its exit status and standard output; its error output is read and dropped. An error when it
  // cannot be started or does not end by itself (a signal).
  static engine::Result<Finished> Run(const std::string& program, const std::vector<std::string>& args);

  // The standard output of a run that ended with status 0; "" when anything failed.
  static std::string ExecuteCommand(const std::string& program, const std::vector<std::string>& args);
};

}  // namespace game
