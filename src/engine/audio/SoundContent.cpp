#include "engine/audio/SoundContent.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/audio/PlaceholderSound.h"
#include "engine/core/Log.h"
#include "engine/core/StringHash.h"
#include "engine/scene/Content.h"

namespace engine {

namespace {

using ClipLengths = std::unordered_map<std::string, double, StringHash, std::equal_to<>>;

// One root's lengths, effects and music apart (a clip may be both and be found differently).
struct RootLengths {
  ClipLengths effects;
  ClipLengths music;
};

struct Cache {
  std::map<std::string, RootLengths, std::less<>> byRoot;
  std::set<std::string, std::less<>> warned;
  // The content root, built again only when its stamp moves; `current` is its entry in `byRoot`
  // (null until asked), so a play asks one map with the clip's own name.
  std::string root;
  std::uint64_t rootStamp = 0;
  RootLengths* current = nullptr;
};

Cache& C() {
  static Cache c;
  return c;
}

// The bytes a measurement reads, from memory or from a file in windows, so that a clip's length
// costs its header (and an Ogg stream's last page) instead of its whole file.
class SpanBytes {
 public:
  explicit SpanBytes(std::span<const std::uint8_t> b) : b_(b) {}
  std::uint64_t Size() const { return b_.size(); }
  // `n` bytes from `at`; callers check `at + n <= Size()` first.
  const std::uint8_t* At(std::uint64_t at, std::size_t /*n*/) { return b_.data() + at; }

 private:
  std::span<const std::uint8_t> b_;
};

class FileBytes {
 public:
  explicit FileBytes(std::string path) : path_(std::move(path)) {
    Content::ByteRange first = Content::LoadRange(path_, 0, FIRST_WINDOW);
    size_ = first.fileSize;
    window_ = std::move(first.bytes);
    if (window_.size() != std::min<std::uint64_t>(size_, FIRST_WINDOW)) failed_ = true;
  }
  std::uint64_t Size() const { return size_; }
  bool Failed() const { return failed_; }
  const std::uint8_t* At(std::uint64_t at, std::size_t n) {
    if (at < windowAt_ || at + n > windowAt_ + window_.size()) {
      const std::size_t want = std::max(n, WINDOW);
      std::uint64_t from = at;
      if (at < windowAt_) {
        // Reading backwards (the search for an Ogg stream's last page): `at` near the window's
        // end, with room left for a page header read forward from it.
        const std::uint64_t end = std::min<std::uint64_t>(size_, at + n + 512);
        from = end > want ? end - want : 0;
      }
      Content::ByteRange r = Content::LoadRange(path_, from, want);
      if (r.fileSize != size_ || r.bytes.size() < at + n - from) {
        // The file changed or failed under us: what is read is zeros, and the result is thrown away.
        failed_ = true;
        zeros_.assign(n, 0);
        return zeros_.data();
      }
      windowAt_ = from;
      window_ = std::move(r.bytes);
    }
    return window_.data() + (at - windowAt_);
  }

 private:
  static constexpr std::size_t WINDOW = 64 * 1024;
  // A WAV's header and an Ogg stream's first page fit in this. Reading (and zeroing) a whole
  // window for them cost a clip's first play more than the rest of its plays together, and a
  // buffer this small is no large request, which would have the allocator sweep its free lists.
  static constexpr std::size_t FIRST_WINDOW = 512;
  std::string path_;
  std::uint64_t size_ = 0;
  std::uint64_t windowAt_ = 0;
  std::vector<std::uint8_t> window_;
  std::vector<std::uint8_t> zeros_;
  bool failed_ = false;
};

template <class Bytes>
std::uint8_t U8(Bytes& b, std::uint64_t at) {
  return *b.At(at, 1);
}
template <class Bytes>
std::uint32_t Le32(Bytes& b, std::uint64_t at) {
  const std::uint8_t* p = b.At(at, 4);
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
template <class Bytes>
std::uint16_t Le16(Bytes& b, std::uint64_t at) {
  const std::uint8_t* p = b.At(at, 2);
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
template <class Bytes>
std::uint64_t Le64(Bytes& b, std::uint64_t at) {
  return static_cast<std::uint64_t>(Le32(b, at)) | static_cast<std::uint64_t>(Le32(b, at + 4)) << 32;
}
template <class Bytes>
bool Tag(Bytes& b, std::uint64_t at, const char* tag) {
  std::size_t n = std::strlen(tag);
  return at + n <= b.Size() && std::memcmp(b.At(at, n), tag, n) == 0;
}

template <class Bytes>
Result<double> WavSeconds(Bytes& b) {
  if (!Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return Error{"not a RIFF/WAVE file"};
  std::uint32_t rate = 0, blockAlign = 0;
  std::optional<std::uint64_t> dataBytes;
  std::uint64_t at = 12;
  while (at + 8 <= b.Size()) {
    std::uint64_t size = Le32(b, at + 4);
    std::uint64_t body = at + 8;
    if (Tag(b, at, "fmt ")) {
      if (size < 16 || body + 16 > b.Size()) return Error{"truncated fmt chunk"};
      rate = Le32(b, body + 4);
      blockAlign = Le16(b, body + 12);
    } else if (Tag(b, at, "data")) {
      // A streamed or truncated file can claim more than it holds; what is there is what plays.
      dataBytes = std::min<std::uint64_t>(size, b.Size() - body);
    }
    at = body + std::min<std::uint64_t>(size + (size & 1u), b.Size());
  }
  if (rate == 0 || blockAlign == 0) return Error{"missing or empty fmt chunk"};
  if (!dataBytes) return Error{"no data chunk"};
  return static_cast<double>(*dataBytes / blockAlign) / rate;
}

struct OggPage {
  std::uint64_t at = 0;
  std::uint64_t granule = 0;
  std::uint32_t serial = 0;
  std::uint64_t bodyAt = 0;
  std::uint64_t bodySize = 0;
};

template <class Bytes>
std::optional<OggPage> ReadPage(Bytes& b, std::uint64_t at) {
  if (!Tag(b, at, "OggS") || at + 27 > b.Size() || U8(b, at + 4) != 0) return std::nullopt;
  std::size_t segments = U8(b, at + 26);
  if (at + 27 + segments > b.Size()) return std::nullopt;
  OggPage p;
  p.at = at;
  p.granule = Le64(b, at + 6);
  p.serial = Le32(b, at + 14);
  p.bodyAt = at + 27 + segments;
  const std::uint8_t* lacing = b.At(at + 27, segments);
  for (std::size_t i = 0; i < segments; ++i) p.bodySize += lacing[i];
  if (p.bodyAt + p.bodySize > b.Size()) return std::nullopt;
  return p;
}

template <class Bytes>
Result<double> OggSeconds(Bytes& b) {
  auto first = ReadPage(b, 0);
  if (!first) return Error{"not an Ogg stream"};
  // The identification header is all this reads of the first page's body.
  std::vector<std::uint8_t> headBytes;
  if (first->bodySize > 0) {
    const std::uint8_t* p = b.At(first->bodyAt, static_cast<std::size_t>(first->bodySize));
    headBytes.assign(p, p + first->bodySize);
  }
  SpanBytes head{headBytes};
  double rate = 0;
  std::uint64_t preSkip = 0;
  if (Tag(head, 0, "\x01vorbis") && head.Size() >= 16) {
    rate = Le32(head, 12);
  } else if (Tag(head, 0, "OpusHead") && head.Size() >= 12) {
    rate = 48000;  // Opus granules always count 48 kHz samples
    preSkip = Le16(head, 10);
  } else {
    return Error{"Ogg stream is neither Vorbis nor Opus"};
  }
  if (rate <= 0) return Error{"Vorbis header has no sample rate"};
  // The last page of the stream carries the total sample count; search back for it.
  for (std::uint64_t at = b.Size() >= 27 ? b.Size() - 27 : 0;; --at) {
    auto page = ReadPage(b, at);
    if (page && page->serial == first->serial && page->granule != ~std::uint64_t{0}) {
      std::uint64_t samples = page->granule > preSkip ? page->granule - preSkip : 0;
      return static_cast<double>(samples) / rate;
    }
    if (at == 0) break;
  }
  return Error{"Ogg stream has no final page"};
}

template <class Bytes>
Result<double> Measure(Bytes& b, ClipFormat format) {
  return format == ClipFormat::Wav ? WavSeconds(b) : OggSeconds(b);
}

// Where a clip's file is, without reading it: nullopt when there is none or the name is refused
// (warned once).
std::optional<std::pair<std::string, ClipFormat>> Locate(std::string_view clip) {
  if (clip.empty()) return std::nullopt;
  // Checked here once, so a bad name is reported once per clip instead of once per extension tried.
  if (!Content::IsSafePath("sound/" + std::string(clip))) {
    SoundContent::WarnBadClip(clip, "the name leaves the content folder");
    return std::nullopt;
  }
  for (auto [ext, format] : {std::pair{".wav", ClipFormat::Wav}, std::pair{".ogg", ClipFormat::Ogg}}) {
    std::string path = "sound/" + std::string(clip) + ext;
    if (Content::Exists(path)) return std::pair{std::move(path), format};
  }
  return std::nullopt;
}

}  // namespace

std::optional<ClipFile> SoundContent::Find(std::string_view clip) {
  auto where = Locate(clip);
  if (!where) return std::nullopt;
  ClipFile f;
  f.path = std::move(where->first);
  f.format = where->second;
  f.bytes = Content::LoadBytes(f.path);
  return f;
}

Result<double> SoundContent::MeasureSeconds(std::span<const std::uint8_t> bytes, ClipFormat format) {
  SpanBytes b{bytes};
  return Measure(b, format);
}

Result<double> SoundContent::MeasureFileSeconds(const std::string& relPath, ClipFormat format) {
  FileBytes b{relPath};
  Result<double> measured = Measure(b, format);
  if (!b.Failed()) return measured;
  // A file that cannot be read as it stands measures as the whole read of it does.
  std::vector<std::uint8_t> whole = Content::LoadBytes(relPath);
  return MeasureSeconds(whole, format);
}

double SoundContent::ClipSeconds(std::string_view clip, bool music) {
  Cache& c = C();
  if (std::uint64_t stamp = Content::RootStamp(); stamp != c.rootStamp) {
    c.root = Content::Root().string();
    c.rootStamp = stamp;
    c.current = nullptr;
  }
  if (!c.current) c.current = &c.byRoot[c.root];
#ifndef NDEBUG
  // The kept entry must be the one the root's text finds, and that text the root as it stands.
  auto kept = c.byRoot.find(c.root);
  if (kept == c.byRoot.end() || &kept->second != c.current || c.root != Content::Root().string()) {
    LogError("the sound lengths kept for a content root are not that root's");
    std::abort();
  }
#endif
  ClipLengths& cache = music ? c.current->music : c.current->effects;
  if (auto it = cache.find(clip); it != cache.end()) return it->second;
  double seconds = PlaceholderSeconds(music);
  if (auto where = Locate(clip)) {
    auto measured = MeasureFileSeconds(where->first, where->second);
    if (measured)
      seconds = *measured;
    else
      WarnBadClip(clip, where->first + ": " + measured.ErrorText());
  }
  cache.emplace(std::string(clip), seconds);
  return seconds;
}

void SoundContent::WarnBadClip(std::string_view clip, std::string_view why) {
  auto& warned = C().warned;
  if (warned.find(clip) != warned.end()) return;
  warned.emplace(clip);
  LogWarning("sound '" + std::string(clip) + "' plays its placeholder: " + std::string(why));
}

void SoundContent::ReleaseCache() {
  C().current = nullptr;
  C().byRoot.clear();
  C().warned.clear();
}

}  // namespace engine
