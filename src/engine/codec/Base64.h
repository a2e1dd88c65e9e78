#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/codec/Bytes.h"

namespace engine::codec {

// Standard alphabet with '=' padding.
std::string Base64Encode(ByteView data);
// Accepts padded or unpadded input and ignores ASCII whitespace; any other stray character fails.
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace engine::codec
