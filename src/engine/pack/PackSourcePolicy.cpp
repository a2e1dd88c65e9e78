#include "engine/pack/PackSourcePolicy.h"

#include <string>

#include "engine/net/UrlPolicy.h"

namespace engine::pack {

Result<std::string> PackSourcePolicy::OriginOf(std::string_view url) {
  auto accepted = CheckUrl(url);
  if (!accepted) return Error{accepted.ErrorText()};
  std::string origin = accepted->scheme + "://" + accepted->host;
  // The default port is the same origin as no port.
  const int defaultPort = accepted->scheme == "https" ? 443 : 80;
  if (accepted->port != defaultPort) origin += ":" + std::to_string(accepted->port);
  return origin;
}

Status PackSourcePolicy::Check(std::string_view url) const {
  auto origin = OriginOf(url);
  if (!origin) return Error{"pack " + origin.ErrorText()};
  for (const std::string& entry : allowedOrigins) {
    std::string written = entry;
    if (written.find("://") == std::string::npos) written = "https://" + written;
    while (!written.empty() && written.back() == '/') written.pop_back();
    // An entry that the URL policy refuses matches nothing, and the later entries are still tried.
    auto allowed = OriginOf(written);
    if (allowed && *allowed == *origin) return Status::Success();
  }
  return Error{"pack address refused: the host of \"" + std::string(url) + "\" is not in the allowed list"};
}

}  // namespace engine::pack
