#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/platform/PlatformProfile.h"
#include "engine/platform/Window.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

enum class ScreenOrientation { Portrait, Landscape };

// The device as the game sees it: clipboard, links, identity, language, screen.
class Platform {
 public:
  static constexpr std::string_view DEVICE_ID_KEY = "platform.deviceId";
  static constexpr std::string_view LANGUAGE_KEY = "platform.language";
  static constexpr std::size_t MAX_URL_LENGTH = 4096;

  // `store` keeps the device id and the configured language; it must outlive the Platform.
  // Without a window the screen is the headless size.
  explicit Platform(KeyValueStore& store, Window* window = nullptr);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Through SDL (its video part is started on demand); when SDL video cannot start, the text is
  // kept inside the process so copy and paste still work in the game.
  std::string Clipboard();
  Status SetClipboard(std::string_view text);

  // Opens a web or mail link in the system's handler. Addresses come from server data, so anything
  // but an http(s) link with a host or a mailto with an address is refused.
  Status OpenUrl(std::string_view url);
  static bool IsOpenableUrl(std::string_view url);
  using UrlOpener = std::function<Status(const std::string& url)>;
  // Replaces the system handler (tests, headless runs); nullptr restores it.
  void SetUrlOpener(UrlOpener opener);

  // A random UUID (version 4), made on first use and kept in the store from then on.
  std::string DeviceId();
  static bool IsUuidV4(std::string_view text);

  // The configured language code, else the one of $LANG ("ko_KR.UTF-8" → "ko").
  std::string Language();
  // Empty clears the configured value.
  void SetLanguage(std::string_view code);
  // "en" for "C", "POSIX", an empty or unreadable value.
  static std::string LanguageFromLocale(std::string_view locale);

  // Desktops do not vibrate.
  void Vibrate(int /*milliseconds*/ = 0) {}

  static const PlatformProfile& Profile() { return PlatformProfile::Current(); }

  void SetWindow(Window* window) { window_ = window; }
  Window* GetWindow() const { return window_; }
  // The window's size in pixels, else the headless size.
  PixelSize ScreenSize() const;
  void SetHeadlessScreenSize(PixelSize size) { headlessSize_ = size; }
  void SetFullscreen(bool fullscreen);
  bool Fullscreen() const;
  // Portrait unless the screen is wider than tall.
  ScreenOrientation Orientation() const;

 private:
  bool EnsureVideo();
  static Status SystemOpenUrl(const std::string& url);

  KeyValueStore& store_;
  Window* window_;
  UrlOpener opener_;
  std::string deviceId_;
  std::string localClipboard_;
  PixelSize headlessSize_{720, 1280};
  bool headlessFullscreen_ = false;
  bool videoStarted_ = false;
  bool videoFailed_ = false;
};

}  // namespace engine
