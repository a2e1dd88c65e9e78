#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/device/PopupVQGoogleFamiliesPolicy.h"

// The common server's age-gate answer: a record or an error, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)game::POPUP_SHOWN_STATUS::Parse(text);
  return 0;
}
