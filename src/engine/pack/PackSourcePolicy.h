#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine::pack {

// Which addresses packs may come from. An address is accepted when its origin (scheme, host and
// port) matches an allowed entry. Entries are written as origins: "https://cdn.example.com",
// "https://cdn.example.com:8443", or - for local servers and tests only, since nothing then
// protects the bytes on the way - "http://127.0.0.1:8080". Plain HTTP is accepted only where an
// entry names it exactly; an entry with no scheme means HTTPS. An empty list accepts nothing.
struct PackSourcePolicy {
  std::vector<std::string> allowedOrigins;

  // Success, or an error naming the address and why it is refused.
  Status Check(std::string_view url) const;

  // The origin of an address ("https://host" or "https://host:port", host in lower case), or an
  // error for an address that is not plain scheme://host[:port][/path]: user names, blanks,
  // backslashes and missing hosts are refused.
  static Result<std::string> OriginOf(std::string_view url);
};

}  // namespace engine::pack
