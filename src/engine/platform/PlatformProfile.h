#pragma once

#include <functional>
#include <string>

namespace engine {

// What kind of device the game runs on; mobile-only behaviour checks it rather than the OS.
struct PlatformProfile {
  std::string name = "desktop";
  bool backKey = true;  // Escape (or a phone's back button) acts as the back key
  bool multiTouch = false;
  bool isMobile = false;
  bool vibration = false;
  bool fixedOrientation = false;  // the screen never rotates under the game

  static PlatformProfile Desktop() { return {}; }
  static PlatformProfile Mobile() { return {"mobile", true, false, true, true, true}; }

  // The process-wide profile (desktop until set).
  static const PlatformProfile& Current();
  // Tells every listener, in the order they were added.
  static void SetCurrent(PlatformProfile profile);

  using Listener = std::function<void(const PlatformProfile&)>;
  // Called at once with the current profile and after every change, so a module that follows the
  // profile (input's back key) cannot miss one. Returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

}  // namespace engine
