/*
 * Checks both ends of the country lookup: the configured host and key before a request address is
 * built, and the reply before its country code is used.
 */
#include "data/player/LocationData.h"

#include <cctype>

#include "engine/net/UrlPolicy.h"

namespace game {
namespace {

bool IsHostName(std::string_view host) {
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (char c : host) {
    const auto u = static_cast<unsigned char>(c);
    // The colon lets a host carry a port, while a slash, question mark or space fails here.
    if (!std::isalnum(u) && c != '.' && c != '-' && c != ':') return false;
  }
  return true;
}

bool IsKeyText(std::string_view key) {
  for (char c : key) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return !key.empty();
}

}  // namespace

std::optional<LocationData> LocationData::FromReply(std::string_view text) {
  auto parsed = engine::codec::ParseJson(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  LocationData data;
  FromJson(*parsed, data);
  std::string& code = data.countryCode;
  if (code.size() != 2) return std::nullopt;
  for (char& c : code) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalpha(u)) return std::nullopt;
    // A reply of "in" becomes "IN", the form that checkCountryAD compares with.
    c = static_cast<char>(std::toupper(u));
  }
  return data;
}

GeolocationSettings& GeolocationSettings::Current() {
  static GeolocationSettings settings;
  return settings;
}

std::optional<std::string> GeolocationSettings::LookupUrl() const {
  if (!IsHostName(host) || !IsKeyText(apiKey)) return std::nullopt;
  std::string url = "https://" + host + "/json/?fields=49155&key=" + apiKey;
  // The finished address must also pass the engine's own policy, not just the two text checks.
  if (!engine::IsAcceptedUrl(url)) return std::nullopt;
  return url;
}

}  // namespace game
