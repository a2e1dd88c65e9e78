#include "engine/audio/SoundContent.h"

#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "engine/audio/PlaceholderSound.h"
#include "engine/core/Log.h"
#include "engine/scene/Content.h"

namespace engine {

namespace {

struct Cache {
  std::map<std::string, double, std::less<>> seconds;  // key: root '\n' music flag clip
  std::set<std::string, std::less<>> warned;
};

Cache& C() {
  static Cache c;
  return c;
}

std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint64_t Le64(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint64_t>(Le32(b, at)) | static_cast<std::uint64_t>(Le32(b, at + 4)) << 32;
}
bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  std::size_t n = std::strlen(tag);
  return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

Result<double> WavSeconds(std::span<const std::uint8_t> b) {
  if (!Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return Error{"not a RIFF/WAVE file"};
  std::uint32_t rate = 0, blockAlign = 0;
  std::optional<std::uint64_t> dataBytes;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    std::uint64_t size = Le32(b, at + 4);
    std::size_t body = at + 8;
    if (Tag(b, at, "fmt ")) {
      if (size < 16 || body + 16 > b.size()) return Error{"truncated fmt chunk"};
      rate = Le32(b, body + 4);
      blockAlign = Le16(b, body + 12);
    } else if (Tag(b, at, "data")) {
      // A streamed or truncated file can claim more than it holds; what is there is what plays.
      dataBytes = std::min<std::uint64_t>(size, b.size() - body);
    }
    at = body + static_cast<std::size_t>(std::min<std::uint64_t>(size + (size & 1u), b.size()));
  }
  if (rate == 0 || blockAlign == 0) return Error{"missing or empty fmt chunk"};
  if (!dataBytes) return Error{"no data chunk"};
  return static_cast<double>(*dataBytes / blockAlign) / rate;
}

struct OggPage {
  std::size_t at = 0;
  std::uint64_t granule = 0;
  std::uint32_t serial = 0;
  std::size_t bodyAt = 0;
  std::size_t bodySize = 0;
};

std::optional<OggPage> ReadPage(std::span<const std::uint8_t> b, std::size_t at) {
  if (!Tag(b, at, "OggS") || at + 27 > b.size() || b[at + 4] != 0) return std::nullopt;
  std::size_t segments = b[at + 26];
  if (at + 27 + segments > b.size()) return std::nullopt;
  OggPage p;
  p.at = at;
  p.granule = Le64(b, at + 6);
  p.serial = Le32(b, at + 14);
  p.bodyAt = at + 27 + segments;
  for (std::size_t i = 0; i < segments; ++i) p.bodySize += b[at + 27 + i];
  if (p.bodyAt + p.bodySize > b.size()) return std::nullopt;
  return p;
}

Result<double> OggSeconds(std::span<const std::uint8_t> b) {
  auto first = ReadPage(b, 0);
  if (!first) return Error{"not an Ogg stream"};
  std::span<const std::uint8_t> head = b.subspan(first->bodyAt, first->bodySize);
  double rate = 0;
  std::uint64_t preSkip = 0;
  if (Tag(head, 0, "\x01vorbis") && head.size() >= 16) {
    rate = Le32(head, 12);
  } else if (Tag(head, 0, "OpusHead") && head.size() >= 12) {
    rate = 48000;  // Opus granules always count 48 kHz samples
    preSkip = Le16(head, 10);
  } else {
    return Error{"Ogg stream is neither Vorbis nor Opus"};
  }
  if (rate <= 0) return Error{"Vorbis header has no sample rate"};
  // The last page of the stream carries the total sample count; search back for it.
  for (std::size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
    auto page = ReadPage(b, at);
    if (page && page->serial == first->serial && page->granule != ~std::uint64_t{0}) {
      std::uint64_t samples = page->granule > preSkip ? page->granule - preSkip : 0;
      return static_cast<double>(samples) / rate;
    }
    if (at == 0) break;
  }
  return Error{"Ogg stream has no final page"};
}

}  // namespace

std::optional<ClipFile> SoundContent::Find(std::string_view clip) {
  if (clip.empty()) return std::nullopt;
  // Checked here once, so a bad name is reported once per clip instead of once per extension tried.
  if (!Content::IsSafePath("sound/" + std::string(clip))) {
    WarnBadClip(clip, "the name leaves the content folder");
    return std::nullopt;
  }
  for (auto [ext, format] : {std::pair{".wav", ClipFormat::Wav}, std::pair{".ogg", ClipFormat::Ogg}}) {
    std::string path = "sound/" + std::string(clip) + ext;
    if (!Content::Exists(path)) continue;
    ClipFile f;
    f.path = std::move(path);
    f.format = format;
    f.bytes = Content::LoadBytes(f.path);
    return f;
  }
  return std::nullopt;
}

Result<double> SoundContent::MeasureSeconds(std::span<const std::uint8_t> bytes, ClipFormat format) {
  return format == ClipFormat::Wav ? WavSeconds(bytes) : OggSeconds(bytes);
}

double SoundContent::ClipSeconds(std::string_view clip, bool music) {
  std::string key = Content::Root().string() + '\n' + (music ? 'm' : 'e') + std::string(clip);
  auto& cache = C().seconds;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  double seconds = PlaceholderSeconds(music);
  if (auto file = Find(clip)) {
    auto measured = MeasureSeconds(file->bytes, file->format);
    if (measured)
      seconds = *measured;
    else
      WarnBadClip(clip, file->path + ": " + measured.ErrorText());
  }
  cache.emplace(std::move(key), seconds);
  return seconds;
}

void SoundContent::WarnBadClip(std::string_view clip, std::string_view why) {
  auto& warned = C().warned;
  if (warned.find(clip) != warned.end()) return;
  warned.emplace(clip);
  LogWarning("sound '" + std::string(clip) + "' plays its placeholder: " + std::string(why));
}

void SoundContent::ReleaseCache() {
  C().seconds.clear();
  C().warned.clear();
}

}  // namespace engine
