#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/net/UrlPolicy.h"

// The URL policy: any bytes give an accepted address or a refusal, never a crash; what is
// accepted keeps the policy's promises. A second line is tried as a redirect from the first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string_view first = input.substr(0, newline);
  auto accepted = engine::CheckUrl(first);
  if (!accepted) return 0;
  const auto keepsPromises = [](const engine::AcceptedUrl& u) {
    if (u.host.empty() || u.port <= 0 || u.port > 65535) return false;
    return u.scheme == "https" || (u.scheme == "http" && u.host == "127.0.0.1");
  };
  if (!keepsPromises(*accepted)) std::abort();
  if (newline == std::string_view::npos) return 0;
  auto target = engine::CheckRedirect(*accepted, input.substr(newline + 1));
  if (!target) return 0;
  if (!keepsPromises(*target)) std::abort();
  if (accepted->scheme == "https" && target->scheme != "https") std::abort();
  // The address a redirect resolves to is itself one the policy accepts.
  if (!engine::CheckUrl(target->url)) std::abort();
  return 0;
}
