#pragma once

#include <string>

namespace game {

// Device utilities of the game's Android plug-ins. Off Android each is a no-op with its default,
// except the two the settings popup's copy-device-id control needs: on the desktop the clipboard
// call writes the engine's clipboard and the toast shows a short in-game toast.
class AndroidNativeUtils {
 public:
  static constexpr const char* UTILS_CLASS = "com.brenvolt.androidutils.AndroidNativeUtils";
  static constexpr const char* TOAST_CLASS = "com.brenvolt.androidutils.Util";

  static void Initialize() {}
  static void CheckFBPushOpen();
  static void SendToFacebookPushToken(const std::string& token);
  static void ShowToast(const std::string& message);
  static int GetMediaVolume();
  static std::string GetPackageName();
  static void SetTextToClipboard(const std::string& text);

  // The desktop clipboard's text, as the next paste would read it.
  static std::string DesktopClipboard();
};

}  // namespace game
