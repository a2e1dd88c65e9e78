#include "engine/codec/Gzip.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace engine::codec {
namespace {

// gzip framing; adding 16 more (47) lets inflate tell gzip from zlib by the header.
constexpr int GZIP_WINDOW_BITS = 31;
constexpr int AUTO_DETECT_WINDOW_BITS = 47;
// zlib counts in 32-bit uInt; bigger inputs are fed in pieces.
constexpr std::size_t MAX_FEED = 1u << 30;
constexpr std::size_t CHUNK = 64 * 1024;

std::string ZlibReason(const z_stream& zs, int rc) {
  if (zs.msg != nullptr) return zs.msg;
  switch (rc) {
    case Z_NEED_DICT:
      return "needs a preset dictionary";
    case Z_MEM_ERROR:
      return "out of memory";
    case Z_STREAM_ERROR:
      return "bad stream state";
    default:
      return "zlib error " + std::to_string(rc);
  }
}

// Grows out to hold `more` bytes without reserving past cap, so a bomb never gets
// more memory than the caller allowed.
void Append(Bytes& out, const std::uint8_t* data, std::size_t more, std::size_t cap) {
  const std::size_t needed = out.size() + more;
  if (needed > out.capacity()) out.reserve(std::min(cap, std::max(needed, out.capacity() * 2)));
  out.insert(out.end(), data, data + more);
}

}  // namespace

Result<Bytes> GzipInflate(ByteView data, std::size_t maxOutput) {
  z_stream zs{};
  if (inflateInit2(&zs, AUTO_DETECT_WINDOW_BITS) != Z_OK) return Error{"gzip: zlib failed to start"};
  struct End {
    z_stream* zs;
    ~End() { inflateEnd(zs); }
  } end{&zs};

  Bytes out;
  out.reserve(std::min(maxOutput, data.size() * 4));
  std::array<std::uint8_t, CHUNK> chunk;
  std::size_t fed = 0;
  const auto inputOffset = [&] { return fed - zs.avail_in; };

  for (;;) {
    if (zs.avail_in == 0 && fed < data.size()) {
      const std::size_t piece = std::min(MAX_FEED, data.size() - fed);
      zs.next_in = data.data() + fed;
      zs.avail_in = static_cast<uInt>(piece);
      fed += piece;
    }
    zs.next_out = chunk.data();
    zs.avail_out = static_cast<uInt>(chunk.size());
    const int rc = inflate(&zs, Z_NO_FLUSH);
    const std::size_t produced = chunk.size() - zs.avail_out;
    if (produced > maxOutput - out.size()) {
      return Error{"gzip: inflated data exceeds the cap of " + std::to_string(maxOutput) + " bytes"};
    }
    Append(out, chunk.data(), produced, maxOutput);

    if (rc == Z_STREAM_END) {
      const std::size_t rest = data.size() - inputOffset();
      if (rest == 0) return out;
      // Concatenated gzip members make one file, as gunzip reads them.
      if (!LooksGzipped(data.subspan(inputOffset()))) {
        return Error{"gzip: unexpected data after the stream at byte " + std::to_string(inputOffset())};
      }
      inflateReset(&zs);
      continue;
    }
    if (rc == Z_OK) continue;
    // Each round offers fresh output space and all the input there is, so no progress means
    // the stream wants bytes that are not there.
    if (rc == Z_BUF_ERROR) return Error{"gzip: data truncated at byte " + std::to_string(data.size())};
    return Error{"gzip: corrupt data at byte " + std::to_string(inputOffset()) + " (" + ZlibReason(zs, rc) + ")"};
  }
}

Bytes GzipDeflate(ByteView data) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return {};
  }
  Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())));
  std::size_t fed = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    if (zs.avail_in == 0 && fed < data.size()) {
      const std::size_t piece = std::min(MAX_FEED, data.size() - fed);
      zs.next_in = data.data() + fed;
      zs.avail_in = static_cast<uInt>(piece);
      fed += piece;
    }
    if (out.size() - zs.total_out < CHUNK) out.resize(out.size() + CHUNK);
    zs.next_out = out.data() + zs.total_out;
    zs.avail_out = static_cast<uInt>(std::min(MAX_FEED, out.size() - zs.total_out));
    rc = deflate(&zs, fed == data.size() ? Z_FINISH : Z_NO_FLUSH);
    if (rc == Z_STREAM_ERROR) break;
  }
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

bool LooksGzipped(ByteView data) { return data.size() >= 2 && data[0] == 0x1f && data[1] == 0x8b; }

}  // namespace engine::codec
