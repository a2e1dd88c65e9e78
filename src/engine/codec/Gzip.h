#pragma once

#include <cstddef>

#include "engine/codec/Bytes.h"
#include "engine/core/Result.h"

namespace engine::codec {

// Default cap on inflated output: server tables are a few MB; anything far larger is a bomb.
inline constexpr std::size_t DEFAULT_INFLATE_CAP = 64u * 1024u * 1024u;

// Inflates gzip (or zlib, auto-detected) data; fails past maxOutput bytes or on corrupt input.
Result<Bytes> GzipInflate(ByteView data, std::size_t maxOutput = DEFAULT_INFLATE_CAP);
Bytes GzipDeflate(ByteView data);
// True when data starts with the gzip magic bytes.
bool LooksGzipped(ByteView data);

}  // namespace engine::codec
