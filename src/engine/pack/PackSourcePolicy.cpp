#include "engine/pack/PackSourcePolicy.h"

#include <algorithm>
#include <cctype>

namespace engine::pack {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return out;
}

}  // namespace

Result<std::string> PackSourcePolicy::OriginOf(std::string_view url) {
  const std::string address(url);
  const auto sep = url.find("://");
  if (sep == std::string_view::npos) return Error{"\"" + address + "\" has no scheme"};
  const std::string scheme = Lower(url.substr(0, sep));
  if (scheme != "https" && scheme != "http") return Error{"\"" + address + "\" is neither https nor http"};
  std::string_view rest = url.substr(sep + 3);
  const auto end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  if (authority.empty()) return Error{"\"" + address + "\" has no host"};
  for (char c : url) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == '\\' || c == '\0') {
      return Error{"\"" + address + "\" holds a blank or a backslash"};
    }
  }
  if (authority.find('@') != std::string_view::npos) return Error{"\"" + address + "\" carries a user name"};
  std::string_view host = authority;
  std::string_view port;
  if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return Error{"\"" + address + "\" has a bad port"};
    }
  }
  if (host.empty() || host.front() == '.' || host.back() == '.') return Error{"\"" + address + "\" has no host"};
  for (char c : host) {
    const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    if (!ok) return Error{"\"" + address + "\" has a bad host"};
  }
  std::string origin = scheme + "://" + Lower(host);
  // The default port is the same origin as no port.
  const bool defaultPort = (scheme == "https" && port == "443") || (scheme == "http" && port == "80");
  if (!port.empty() && !defaultPort) origin += ":" + std::string(port);
  return origin;
}

Status PackSourcePolicy::Check(std::string_view url) const {
  auto origin = OriginOf(url);
  if (!origin) return Error{"pack address refused: " + origin.ErrorText()};
  for (const std::string& entry : allowedOrigins) {
    std::string written = entry;
    if (written.find("://") == std::string::npos) written = "https://" + written;
    while (!written.empty() && written.back() == '/') written.pop_back();
    auto allowed = OriginOf(written);
    if (allowed && *allowed == *origin) return Status::Success();
  }
  if (origin->starts_with("http://")) {
    return Error{"pack address refused: \"" + std::string(url) + "\" is not HTTPS"};
  }
  return Error{"pack address refused: the host of \"" + std::string(url) + "\" is not in the allowed list"};
}

}  // namespace engine::pack
