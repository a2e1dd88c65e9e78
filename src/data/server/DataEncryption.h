#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace game {

// The table cache's cipher: AES-256 in ECB mode with PKCS#7 padding, as standard Base64 text.
// Bit-exact with the files earlier builds wrote, so its key is a build setting every build keeps.
class DataEncryption {
 public:
  static std::string EncryptString(std::string_view text);
  // "" for an empty text; no text (nullopt) for a length that is not a multiple of 4; an error
  // for bad Base64 or a failed deciphering (bad padding, another key).
  static engine::Result<std::optional<std::string>> DecryptString(std::string_view text);
  // The build's key: 32 ASCII characters.
  static std::string_view Key();
};

}  // namespace game
