#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/codec/Bytes.h"

namespace engine::codec {

// UTF-8 ↔ UTF-16LE. Invalid sequences become U+FFFD on encode; an odd byte count or a lone
// surrogate on decode becomes U+FFFD too, so text from outside never fails to convert.
Bytes Utf8ToUtf16Le(std::string_view utf8);
std::string Utf16LeToUtf8(ByteView utf16le);
// Number of UTF-16 code units (what a C# string's Length would say).
std::size_t Utf16Length(std::string_view utf8);

}  // namespace engine::codec
