#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine::pack {

// Which addresses packs may come from. An address is accepted when the engine's URL policy
// accepts it (UrlPolicy.h: HTTPS, or plain HTTP to 127.0.0.1 only) and its origin (scheme, host
// and port) matches an allowed entry. Entries are written as origins: "https://cdn.example.com",
// "https://cdn.example.com:8443", or - for local servers and tests only - "http://127.0.0.1:8080".
// An entry with no scheme means HTTPS. An empty list accepts nothing.
struct PackSourcePolicy {
  std::vector<std::string> allowedOrigins;

  // Success, or an error naming the address and why it is refused.
  Status Check(std::string_view url) const;

  // The origin of an address ("https://host" or "https://host:port", host in lower case), or the
  // URL policy's error naming the address.
  static Result<std::string> OriginOf(std::string_view url);
};

}  // namespace engine::pack
