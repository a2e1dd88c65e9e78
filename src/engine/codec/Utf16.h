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
// Code points of UTF-8 text; an ill-formed sequence becomes one U+FFFD and decoding goes on at
// the byte that broke it, so outside text never stops a line or reads past its end.
std::u32string DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t cp);

// Number of UTF-16 code units (what a C# string's Length would say).
std::size_t Utf16Length(std::string_view utf8);

}  // namespace engine::codec
