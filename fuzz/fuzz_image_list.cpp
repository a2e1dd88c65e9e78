#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/device/VQCrossPromotion.h"

// The stored list of cached image files: only plain names survive, and the written form reads
// back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::LocalImageFiles files = game::LocalImageFiles::Parse(text);
  for (auto* list : {&files.listIcon, &files.listPopup, &files.listBanner}) {
    for (const auto& name : *list) {
      if (!game::VQCrossPromotion::IsSafeFileName(name)) std::abort();
    }
  }
  const game::LocalImageFiles again = game::LocalImageFiles::Parse(files.Dump());
  if (again.listIcon != files.listIcon || again.listPopup != files.listPopup || again.listBanner != files.listBanner) {
    std::abort();
  }
  return 0;
}
