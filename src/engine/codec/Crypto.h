#pragma once

#include <cstddef>
#include <optional>

#include "engine/codec/Bytes.h"

namespace engine::codec {

// Cryptographically strong random bytes.
Bytes RandomBytes(std::size_t count);

Bytes Sha256(ByteView data);
Bytes HmacSha256(ByteView key, ByteView data);

// Equality that takes the same time wherever the inputs differ (for MAC checks).
bool ConstantTimeEqual(ByteView a, ByteView b);

// AES with PKCS#7 padding. The key length picks AES-128/192/256 (16, 24 or 32 bytes);
// a wrong key or IV length, or a bad padding on decrypt, gives nullopt.
std::optional<Bytes> AesCbcEncrypt(ByteView key, ByteView iv16, ByteView plain);
std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv16, ByteView cipher);
std::optional<Bytes> AesEcbEncrypt(ByteView key, ByteView plain);
std::optional<Bytes> AesEcbDecrypt(ByteView key, ByteView cipher);

}  // namespace engine::codec
