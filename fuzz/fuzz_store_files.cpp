#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "economy/shop/LocalStore.h"

// The local store's files: the first byte picks the catalogue (0) or the pending purchases (1).
// What the pending file gives, written back and read again, is the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] == 0) {
    (void)game::LocalStore::ReadCatalogue(text);
    return 0;
  }
  const auto pending = game::LocalStore::ParsePending(text);
  bool corrupt = true;
  const auto again = game::LocalStore::ParsePending(game::LocalStore::WritePending(pending), &corrupt);
  if (corrupt || again.size() != pending.size()) std::abort();
  for (std::size_t i = 0; i < again.size(); ++i) {
    if (again[i].productId != pending[i].productId || again[i].transactionId != pending[i].transactionId) std::abort();
  }
  return 0;
}
