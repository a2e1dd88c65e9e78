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
  // A link a server reply named: it must pass the URL policy as a request's address does (HTTPS,
  // or plain HTTP to 127.0.0.1 only) before the browser is handed it.
  static bool OpenFromReply(const std::string& url);
};

}  // namespace game
