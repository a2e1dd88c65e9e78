#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// An address the URL policy accepted, in the parts libcurl read from it.
struct AcceptedUrl {
  std::string url;     // the text as given
  std::string scheme;  // "https" or "http", lower case
  std::string host;    // lower case
  int port = 0;        // the scheme's default when none is written
};

// The address without its query and fragment, for messages: a query may carry a key.
std::string WithoutQuery(std::string_view url);

// Redirects a request may take before it counts as an error.
constexpr int MAX_REDIRECT_HOPS = 5;

// The one rule for every address the game sends a request to, whether it came from the build
// settings, a table or a server reply. libcurl's own URL parser reads it, so the policy sees the
// host the transport would connect to: "http://127.0.0.1:80@evil.example/" is a user name on
// evil.example, not the loopback address.
//   - HTTPS with a host;
//   - plain HTTP only to the host 127.0.0.1 exactly (local servers and tests);
//   - never a user name, password or login options;
//   - nothing else (other schemes, blanks, control characters, backslashes).
// The error names the address (without its query) and why it is refused.
Result<AcceptedUrl> CheckUrl(std::string_view url);
inline bool IsAcceptedUrl(std::string_view url) { return CheckUrl(url).Ok(); }

// Where a redirect from `from` to `location` (absolute or relative to `from`) leads, if it may be
// followed: the target must pass CheckUrl, and HTTPS never leads down to plain HTTP.
Result<AcceptedUrl> CheckRedirect(const AcceptedUrl& from, std::string_view location);

}  // namespace engine
