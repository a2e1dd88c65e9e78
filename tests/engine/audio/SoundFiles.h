/*
 * Builds minimal WAV and Ogg data in memory for the audio tests and writes it to disk. The small
 * helpers append little-endian fields and four-letter tags, from which the larger builders are put
 * together.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {

using ByteVec = std::vector<std::uint8_t>;

// Bytes past the eighth are written as zero, because shifting a 64-bit value by 64 or more is
// undefined. The 12-byte bitrate field depends on this.
inline void PutLe(ByteVec& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(i < 8 ? v >> (8 * i) : 0));
}
inline void PutTag(ByteVec& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A 16-bit PCM WAV of silence. `claimedDataBytes` overrides the data chunk's size field (0: exact).
inline ByteVec MakeWav(int rate, int channels, int frames, std::uint32_t claimedDataBytes = 0) {
  std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
  ByteVec w;
  PutTag(w, "RIFF");
  // 36 is "WAVE" (4), the fmt chunk (24) and the data chunk's header (8).
  PutLe(w, 36 + dataBytes, 4);
  PutTag(w, "WAVE");
  PutTag(w, "fmt ");
  PutLe(w, 16, 4);
  PutLe(w, 1, 2);  // PCM
  PutLe(w, static_cast<std::uint64_t>(channels), 2);
  PutLe(w, static_cast<std::uint64_t>(rate), 4);
  PutLe(w, static_cast<std::uint64_t>(rate * channels * 2), 4);
  PutLe(w, static_cast<std::uint64_t>(channels * 2), 2);
  PutLe(w, 16, 2);
  PutTag(w, "data");
  PutLe(w, claimedDataBytes ? claimedDataBytes : dataBytes, 4);
  w.insert(w.end(), dataBytes, 0);
  return w;
}

// One Ogg page (the checksum is left zero; length readers do not need it).
inline ByteVec MakeOggPage(std::uint64_t granule, std::uint32_t serial, std::uint32_t sequence, const ByteVec& body) {
  ByteVec p;
  PutTag(p, "OggS");
  p.push_back(0);
  p.push_back(sequence == 0 ? 2 : 0);
  PutLe(p, granule, 8);
  PutLe(p, serial, 4);
  PutLe(p, sequence, 4);
  PutLe(p, 0, 4);
  std::vector<std::uint8_t> lacing;
  std::size_t left = body.size();
  // A packet ends at a lacing value below 255, so 300 bytes give 255, 45 and exactly 255 bytes
  // give 255, 0. The number of values must fit in one byte, which limits the body to 65024 bytes.
  do {
    auto n = static_cast<std::uint8_t>(left >= 255 ? 255 : left);
    lacing.push_back(n);
    left -= n;
  } while (lacing.back() == 255);
  p.push_back(static_cast<std::uint8_t>(lacing.size()));
  p.insert(p.end(), lacing.begin(), lacing.end());
  p.insert(p.end(), body.begin(), body.end());
  return p;
}

inline ByteVec VorbisIdHeader(std::uint32_t rate) {
  ByteVec h = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
  PutLe(h, 0, 4);  // version
  h.push_back(2);  // channels
  PutLe(h, rate, 4);
  PutLe(h, 0, 12);  // bitrates
  h.push_back(0xb8);
  h.push_back(1);
  return h;
}

inline void WriteFile(const std::filesystem::path& path, const ByteVec& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so the file can be read as soon as
  // the function returns. An existing file is replaced.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace test
