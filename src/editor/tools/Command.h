#pragma once

#include <string>
#include <vector>

namespace game {

// Runs a developer tool program. The program is started directly with its arguments, never
// through a shell, so no argument is ever read as shell syntax.
class Command {
 public:
  // Starts `program` (looked up on PATH when it holds no "/") with `args`, waits for it and
  // returns its standard output; its error output is read and dropped. "" when it cannot be
  // started or does not end normally with status 0.
  static std::string ExecuteCommand(const std::string& program, const std::vector<std::string>& args);
};

}  // namespace game
