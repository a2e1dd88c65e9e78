/*
 * Offers a few device services through one interface on Android and desktop. Apart from
 * DesktopClipboard, the calls look at the bridge's isAndroid flag: when it is set they go to a
 * static method through NativeBridge. Otherwise the toast and the clipboard have local
 * replacements, the two queries return 0 or an empty text, and the push calls do nothing. The
 * desktop toast is built at first use and then reused.
 */
#include "services/device/AndroidNativeUtils.h"

#include "engine/core/Object.h"
#include "engine/storage/MemorySettings.h"
#include "engine/platform/Platform.h"
#include "engine/routine/Routine.h"
#include "services/device/LocalOverlay.h"
#include "services/device/NativeBridge.h"

namespace game {

namespace {

bool OnAndroid() { return NativeBridge::Get().isAndroid; }

// The desktop's clipboard. Its store only holds the device id the platform object could make,
// which nothing here reads; the game's own device id lives in the player data.
engine::Platform& DesktopPlatform() {
  // The store is declared first because the platform is built from it; statics are destroyed in
  // reverse order, so it also outlives the platform.
  static engine::MemorySettings store;
  static engine::Platform platform(store);
  return platform;
}

constexpr float TOAST_SECONDS = 2;

// A short line near the bottom of the screen, as an Android toast looks; a new one replaces the
// one showing.
class DesktopToast : public engine::Component {
 public:
  engine::Ref<engine::Text> label;

  void Show(const std::string& message) {
    if (engine::Text* t = label.Get()) t->text = message;
    // Stops the previous message's timer; otherwise a toast shown one second after another would
    // vanish after one second instead of two.
    StopAllRoutines();
    StartRoutine(HideLater());
  }

 private:
  engine::Routine HideLater() {
    co_await engine::RealSeconds{TOAST_SECONDS};
    // Deactivating keeps the object, so Toast can hand it out again.
    GetEntity().SetActive(false);
  }
};

engine::Ref<DesktopToast>& ToastRef() {
  static engine::Ref<DesktopToast> toast;
  return toast;
}

DesktopToast& Toast() {
  // The overlay is built again only when the reference no longer yields a toast.
  if (DesktopToast* existing = ToastRef().Get()) return *existing;
  engine::Entity& canvas = overlay::MakeCanvas("DesktopToast", 200);
  engine::Entity& panel = overlay::MakePanel(canvas.GetTransform(), "Toast", {0.5f, 0}, {560, 80}, {0, 200},
                                             engine::Color::FromBytes(30, 30, 30, 220));
  auto& toast = canvas.AddComponent<DesktopToast>();
  toast.label = &overlay::MakeLabel(panel.GetTransform(), "Message", "", 30);
  ToastRef() = &toast;
  return toast;
}

}  // namespace

void AndroidNativeUtils::CheckFBPushOpen() {
  if (OnAndroid()) NativeBridge::Get().CallStatic(UTILS_CLASS, "ResumeEvent");
}

void AndroidNativeUtils::SendToFacebookPushToken(const std::string& token) {
  if (OnAndroid()) NativeBridge::Get().CallStatic(UTILS_CLASS, "SendToFacebookPushToken", {token});
}

void AndroidNativeUtils::ShowToast(const std::string& message) {
  if (OnAndroid()) {
    NativeBridge::Get().CallStatic(TOAST_CLASS, "showToast", {message});
    return;
  }
  DesktopToast& toast = Toast();
  // An earlier toast may have left the object inactive, so it is switched on before the new text
  // and timer are set.
  toast.GetEntity().SetActive(true);
  toast.Show(message);
}

int AndroidNativeUtils::GetMediaVolume() {
  return OnAndroid() ? NativeBridge::Get().CallStaticInt(UTILS_CLASS, "getMediaVolume") : 0;
}

std::string AndroidNativeUtils::GetPackageName() {
  return OnAndroid() ? NativeBridge::Get().CallStaticText(UTILS_CLASS, "GetPackageName") : std::string();
}

void AndroidNativeUtils::SetTextToClipboard(const std::string& text) {
  if (OnAndroid()) {
    NativeBridge::Get().CallStatic(UTILS_CLASS, "SetTextToClipboard", {text});
    return;
  }
  (void)DesktopPlatform().SetClipboard(text);
}

// Reads the same static platform that SetTextToClipboard writes to on desktop.
std::string AndroidNativeUtils::DesktopClipboard() { return DesktopPlatform().Clipboard(); }

}  // namespace game
