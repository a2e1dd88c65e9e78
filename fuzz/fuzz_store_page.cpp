#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/device/MarketVersionChecker.h"

// The store page's version reading with the shipped pattern: bounded work whatever the page,
// a version without spaces, and a comparison that never fails.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  static const std::string pattern = game::MarketVersionChecker().AndroidRegex;
  const std::string version = game::MarketVersionChecker::ReadStoreVersion(page, pattern);
  if (version.find(' ') != std::string::npos) std::abort();
  (void)game::MarketVersionChecker::Compare("1.2.3", version);
  return 0;
}
