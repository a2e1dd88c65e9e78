/*
 * Hands links to the engine platform's opener, turning a failure into a log line and false; links
 * from server replies pass the URL policy first.
 */
#include "services/device/DeviceLinks.h"

#include "engine/core/Log.h"
#include "engine/net/UrlPolicy.h"
#include "engine/platform/Platform.h"
#include "engine/storage/MemorySettings.h"

namespace game {

engine::Platform& DeviceLinks::Platform() {
  // The links need no saved state of their own.
  static engine::MemorySettings store;
  // The platform is constructed from the store, so the store is declared first: function statics
  // are destroyed in reverse order, and the store outlives its user.
  static engine::Platform platform(store);
  return platform;
}

bool DeviceLinks::Open(const std::string& url) {
  if (auto opened = Platform().OpenUrl(url); !opened) {
    engine::LogWarning("link not opened: " + url + ": " + opened.ErrorText());
    return false;
  }
  return true;
}

bool DeviceLinks::OpenFromReply(const std::string& url) {
  if (auto accepted = engine::CheckUrl(url); !accepted.Ok()) {
    engine::LogWarning("link refused: " + accepted.ErrorText());
    return false;
  }
  return Open(url);
}

}  // namespace game
