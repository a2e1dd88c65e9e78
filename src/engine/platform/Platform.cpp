/*
 * Gives the game its device services without touching SDL directly. Links pass a filter and then
 * go to a replaceable opener or the system one. The device id and the chosen language live in the
 * key-value store, which is read first and falls back to a fresh UUID or to $LANG. Screen
 * questions go to the window when one is set, else to headless values kept here.
 */
#include "engine/platform/Platform.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/codec/Crypto.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Sixteen random bytes become 32 hex digits with four dashes. The two masked bytes carry the
// version and variant, so the result passes IsUuidV4: a b[6] of 0xab turns into 0x4b and puts '4'
// at text index 14, a b[8] of 0xff turns into 0xbf and puts 'b' at index 19.
std::string NewUuidV4() {
  codec::Bytes b = codec::RandomBytes(16);
  b.resize(16);
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += digits[b[i] >> 4];
    out += digits[b[i] & 0x0f];
  }
  return out;
}

}  // namespace

Platform::Platform(KeyValueStore& store, Window* window) : store_(store), window_(window) {}

bool Platform::IsOpenableUrl(std::string_view url) {
  if (url.empty() || url.size() > MAX_URL_LENGTH) return false;
  for (char ch : url) {
    // Unsigned, so that bytes of UTF-8 text from 0x80 up do not turn negative and count as
    // controls.
    auto c = static_cast<unsigned char>(ch);
    // Controls and spaces would split or hide the address on its way to the system handler.
    if (c <= 0x20 || c == 0x7f || ch == '"' || ch == '<' || ch == '>' || ch == '\\' || ch == '`') return false;
  }
  auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme = Lower(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") return !rest.empty();
  if (scheme != "http" && scheme != "https") return false;
  if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
  char hostStart = rest[2];
  return hostStart != '/' && hostStart != '?' && hostStart != '#';
}

Status Platform::OpenUrl(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    // Cut to 200 characters so a huge address cannot flood the log.
    LogWarning("link refused (only http, https and mailto open): '" + std::string(url.substr(0, 200)) + "'");
    return Error{"refused link"};
  }
  std::string u(url);
  return opener_ ? opener_(u) : SystemOpenUrl(u);
}

void Platform::SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

bool Platform::IsUuidV4(std::string_view t) {
  if (t.size() != 36) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // The dashes of the 8-4-4-4-12 grouping; the other 32 positions must be hex digits of either
    // case.
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? t[i] != '-' : !IsHex(t[i])) return false;
  }
  char variant = static_cast<char>(std::tolower(static_cast<unsigned char>(t[19])));
  return t[14] == '4' && (variant == '8' || variant == '9' || variant == 'a' || variant == 'b');
}

std::string Platform::DeviceId() {
  // The store is read until an id is known; later calls answer from the member.
  if (!deviceId_.empty()) return deviceId_;
  std::string stored = store_.GetText(DEVICE_ID_KEY);
  if (IsUuidV4(stored)) return deviceId_ = stored;
  if (!stored.empty()) LogWarning("stored device id is not a UUID; a new one replaces it");
  deviceId_ = NewUuidV4();
  store_.SetText(DEVICE_ID_KEY, deviceId_);
  // Other devices' records are keyed by it, so it must survive a power loss from the first run.
  store_.Flush();
  return deviceId_;
}

std::string Platform::Language() {
  std::string configured = store_.GetText(LANGUAGE_KEY);
  if (!configured.empty()) return configured;
  const char* lang = std::getenv("LANG");
  return LanguageFromLocale(lang ? lang : "");
}

void Platform::SetLanguage(std::string_view code) {
  if (code.empty())
    store_.Remove(LANGUAGE_KEY);
  else
    store_.SetText(LANGUAGE_KEY, code);
}

std::string Platform::LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::string code = Lower(locale.substr(0, locale.find_first_of("_.@-")));
  // Codes have two or three letters: "pt-BR" is cut to "pt" and kept, "C.UTF-8" leaves the single
  // letter "c" and gives "en".
  bool letters = code.size() >= 2 && code.size() <= 3;
  for (char c : code) letters = letters && c >= 'a' && c <= 'z';
  return letters ? code : "en";
}

PixelSize Platform::ScreenSize() const { return window_ ? window_->DrawableSize() : headlessSize_; }

void Platform::SetFullscreen(bool fullscreen) {
  if (window_)
    window_->SetFullscreen(fullscreen);
  else
    headlessFullscreen_ = fullscreen;
}

bool Platform::Fullscreen() const { return window_ ? window_->Fullscreen() : headlessFullscreen_; }

ScreenOrientation Platform::Orientation() const {
  PixelSize s = ScreenSize();
  // A square screen, say 720 by 720, counts as portrait.
  return s.width > s.height ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

}  // namespace engine
