#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/player/LocationData.h"

// The country lookup's reply: a record with a two-letter upper-case code, or none.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto location = game::LocationData::FromReply(text);
  if (!location) return 0;
  if (location->countryCode.size() != 2) std::abort();
  for (char c : location->countryCode) {
    if (!std::isupper(static_cast<unsigned char>(c))) std::abort();
  }
  return 0;
}
