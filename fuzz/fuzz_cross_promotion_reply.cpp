#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/device/VQCrossPromotion.h"

// The cross-promotion server's info reply: a record or an error, and a file name it names is
// used only when it is a plain name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto reply = game::VQCPData::Parse(text);
  if (!reply.Ok()) return 0;
  for (auto kind : {game::VQXPMSource::Icon, game::VQXPMSource::Banner, game::VQXPMSource::Popup}) {
    const std::string& name = reply->FileName(kind);
    if (game::VQCrossPromotion::IsSafeFileName(name) &&
        (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "..")) {
      std::abort();
    }
  }
  return 0;
}
