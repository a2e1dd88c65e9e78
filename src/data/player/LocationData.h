#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/codec/Json.h"

namespace game {

// The reply of the country lookup.
struct LocationData {
  std::string countryCode;

  // The record of a reply text; none unless it is a JSON object whose "countryCode" is a
  // two-letter code (the service answers failures with an object that has none).
  static std::optional<LocationData> FromReply(std::string_view text);
};
ENGINE_RECORD(LocationData, countryCode)

// Where the country lookup goes: build settings, filled by the start-up configuration. With no
// key no lookup is made and the country stays unknown. The key is a secret of the build: it is
// put in the request only and never written to a log.
struct GeolocationSettings {
  std::string host = "pro.ip-api.com";
  std::string apiKey;

  static GeolocationSettings& Current();

  // "https://<host>/json/?fields=49155&key=<key>", or none when there is no key or either value
  // holds anything that could change the address (a scheme, a path, a query, spaces). The
  // address is HTTPS whatever the host says.
  std::optional<std::string> LookupUrl() const;
};

}  // namespace game
