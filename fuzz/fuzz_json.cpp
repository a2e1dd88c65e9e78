#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/Json.h"

namespace {
struct Probe {
  int id = 0;
  std::string name;
  std::vector<Probe> children;
  std::vector<double> values;
};
ENGINE_RECORD(Probe, id, name, children, values)
}  // namespace

// Parse; anything accepted must dump and parse back to an equal tree, and read as a record.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto first = engine::codec::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!first) return 0;
  const auto second = engine::codec::ParseJson(engine::codec::DumpJson(*first));
  if (!second || *second != *first) std::abort();
  Probe probe;
  FromJson(*first, probe);
  return 0;
}
