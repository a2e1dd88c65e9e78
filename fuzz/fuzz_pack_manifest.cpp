#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/pack/Pack.h"
#include "engine/pack/PackManifest.h"

// A manifest that reads must write and read back to the same packs, and its dependency walk must
// end; the same bytes read as a pack file must not crash either.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)engine::pack::Pack::Parse({data, size});
  auto manifest = engine::pack::PackManifest::Parse(text);
  if (!manifest) return 0;
  auto again = engine::pack::PackManifest::Parse(manifest->ToText());
  if (!again || again->GetAllPacks() != manifest->GetAllPacks()) std::abort();
  for (const auto& name : manifest->GetAllPacks()) {
    if (manifest->GetAllDependencies(name).size() >= manifest->GetAllPacks().size()) std::abort();
  }
  return 0;
}
