#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/codec/Gzip.h"

// Inflate under a small cap: errors are fine, crashes are not. Whatever inflates must survive a
// deflate and inflate round trip.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t CAP = 256 * 1024;
  const auto inflated = engine::codec::GzipInflate({data, size}, CAP);
  if (!inflated) return 0;
  const auto again = engine::codec::GzipInflate(engine::codec::GzipDeflate(*inflated), CAP);
  if (!again || *again != *inflated) std::abort();
  return 0;
}
