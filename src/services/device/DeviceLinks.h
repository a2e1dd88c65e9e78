#pragma once

#include <string>

namespace engine {
class Platform;
}  // namespace engine

namespace game {

// The device's browser and store: every link the game opens (the store page, the help page) goes
// through the engine platform's link check and handler, and tests record them with its
// SetUrlOpener.
class DeviceLinks {
 public:
  static engine::Platform& Platform();
  // False, with a log line naming the address, when the link is refused or not opened.
  static bool Open(const std::string& url);
};

}  // namespace game
