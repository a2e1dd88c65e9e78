/*
 * Measures and draws single lines of text with SDL_ttf, borrowing glyphs from a fallback font
 * where the main one lacks them. Lay splits a line into runs of one font each and works out the
 * shared size and baseline; MeasureLine reports that size and RenderLine draws into an image of
 * the same size. Font files are opened on demand, once per pixel size, and stay open as long as
 * their owner lives.
 */
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <system_error>

#include "engine/codec/Utf16.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* SYSTEM_FONT_DIR = "/usr/share/fonts/truetype/dejavu";
constexpr const char* FALLBACK_FILE = "wqy-microhei.ttc";
constexpr const char* SYSTEM_FALLBACK_DIR = "/usr/share/fonts/truetype/wqy";

// The outcome of the first call is kept for the whole process, so a failed start is logged once
// and not tried again.
bool EnsureTtf() {
  static const bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    LogError(std::string("SDL_ttf failed to start: ") + TTF_GetError());
    return false;
  }();
  return ok;
}

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, Font::MAX_PIXEL_SIZE); }

// One font file opened once per pixel size.
class FontFile {
 public:
  explicit FontFile(std::string path) : path_(std::move(path)) {}
  ~FontFile() {
    for (auto& [size, font] : sizes_) {
      if (font) TTF_CloseFont(font);
    }
  }
  // A copy would hold the same TTF_Font pointers and close them a second time.
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  // The returned font belongs to this object and must not be closed by the caller; null means it
  // could not be opened.
  TTF_Font* At(int pixelSize) {
    if (!EnsureTtf()) return nullptr;
    auto it = sizes_.find(pixelSize);
    if (it != sizes_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(path_.c_str(), pixelSize, 0);
    if (!font)
      LogWarning("cannot open font '" + path_ + "' at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
    // Failures are stored as null too, so a bad size warns once instead of on each call.
    sizes_[pixelSize] = font;
    return font;
  }

 private:
  std::string path_;
  std::map<int, TTF_Font*> sizes_;
};

// The path is looked up on the first call and the result kept, even when it is null, so a later
// change of GAME_FONT_DIR has no effect here.
FontFile* Fallback() {
  static std::unique_ptr<FontFile> file = []() -> std::unique_ptr<FontFile> {
    std::string path = Font::FallbackPath();
    if (path.empty()) return nullptr;
    return std::make_unique<FontFile>(path);
  }();
  return file.get();
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  // The error_code overload turns a path that cannot be examined into false instead of an
  // exception.
  return fs::is_regular_file(p, ec);
}

// A stretch of text drawn with one font.
struct Run {
  TTF_Font* font = nullptr;
  std::string text;
};

struct Layout {
  std::vector<Run> runs;
  std::vector<int> widths;
  int width = 0;
  int ascent = 0;
  int descent = 0;  // below the baseline, positive
};

}  // namespace

struct Font::Impl {
  FontFile main;
  explicit Impl(std::string path) : main(std::move(path)) {}

  // Splits the text where the main font lacks a glyph that the fallback has.
  Layout Lay(std::string_view utf8, int pixelSize) {
    Layout lay;
    TTF_Font* primary = main.At(pixelSize);
    if (!primary) return lay;
    FontFile* fb = Fallback();
    TTF_Font* secondary = fb ? fb->At(pixelSize) : nullptr;
    for (char32_t cp : codec::DecodeUtf8(utf8)) {
      TTF_Font* f = primary;
      // Control characters stay with the main font, and so does a character that neither font has,
      // so a line is not split without gain.
      if (secondary && cp >= 0x20 && !TTF_GlyphIsProvided32(primary, cp) && TTF_GlyphIsProvided32(secondary, cp)) {
        f = secondary;
      }
      // Neighbouring characters with the same font share a run: two Latin letters, one fallback
      // character and another Latin letter make three runs.
      if (lay.runs.empty() || lay.runs.back().font != f) lay.runs.push_back({f, {}});
      codec::AppendUtf8(lay.runs.back().text, cp);
    }
    lay.ascent = TTF_FontAscent(primary);
    lay.descent = TTF_FontHeight(primary) - lay.ascent;
    for (const Run& r : lay.runs) {
      int w = 0, h = 0;
      if (TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h) != 0) w = 0;
      lay.widths.push_back(w);
      lay.width += w;
      int a = TTF_FontAscent(r.font);
      lay.ascent = std::max(lay.ascent, a);
      lay.descent = std::max(lay.descent, TTF_FontHeight(r.font) - a);
    }
    return lay;
  }
};

Font::Font(std::string path) : path_(path), impl_(std::make_unique<Impl>(std::move(path))) {}
Font::~Font() = default;

std::vector<fs::path> Font::SearchDirs() {
  std::vector<fs::path> dirs;
  // The environment's directory goes first so that its fonts win over the system's; an empty value
  // counts as unset.
  if (const char* env = std::getenv("GAME_FONT_DIR"); env && *env) dirs.emplace_back(env);
  dirs.emplace_back(SYSTEM_FONT_DIR);
  return dirs;
}

std::string Font::FallbackPath() {
  std::vector<fs::path> candidates;
  if (const char* env = std::getenv("GAME_FONT_DIR"); env && *env) candidates.push_back(fs::path(env) / FALLBACK_FILE);
  candidates.push_back(fs::path(SYSTEM_FALLBACK_DIR) / FALLBACK_FILE);
  for (const auto& c : candidates) {
    if (IsFile(c)) return c.string();
  }
  return {};
}

Result<std::shared_ptr<Font>> Font::Default(bool bold) {
  // One slot for each weight. Failures are not stored, so a later call searches again.
  static std::shared_ptr<Font> cache[2];
  std::shared_ptr<Font>& slot = cache[bold ? 1 : 0];
  if (slot) return slot;
  const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::string searched;
  for (const auto& dir : SearchDirs()) {
    fs::path p = dir / file;
    if (IsFile(p)) {
      auto loaded = Load(p.string());
      // A file that exists but fails to load ends the search with its error; later directories are
      // not tried.
      if (!loaded) return loaded;
      slot = loaded.Value();
      return slot;
    }
    if (!searched.empty()) searched += ", ";
    searched += dir.string();
  }
  return Error{std::string("font ") + file + " not found; searched " + searched +
               " (install fonts-dejavu-core or set GAME_FONT_DIR)"};
}

Result<std::shared_ptr<Font>> Font::Load(const std::string& path) {
  if (!IsFile(path)) return Error{"font file not found: '" + path + "'"};
  if (!EnsureTtf()) return Error{std::string("SDL_ttf failed to start: ") + TTF_GetError()};
  // FontFile opens nothing until a size is asked for, so this trial open reports an unusable file
  // here rather than at the first draw.
  TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 16, 0);
  if (!probe) return Error{"cannot open font '" + path + "': " + TTF_GetError()};
  TTF_CloseFont(probe);
  return std::make_shared<Font>(path);
}

int Font::LineHeight(int pixelSize) {
  TTF_Font* f = impl_->main.At(ClampSize(pixelSize));
  return f ? TTF_FontLineSkip(f) : 0;
}

int Font::Ascent(int pixelSize) {
  TTF_Font* f = impl_->main.At(ClampSize(pixelSize));
  return f ? TTF_FontAscent(f) : 0;
}

Vec2 Font::MeasureLine(std::string_view utf8, int pixelSize) {
  pixelSize = ClampSize(pixelSize);
  // An empty line has no width but keeps a line's height, so blank lines still take up room.
  // RenderLine gives an empty image for the same text.
  if (utf8.empty()) return {0, static_cast<float>(LineHeight(pixelSize))};
  Layout lay = impl_->Lay(utf8, pixelSize);
  return {static_cast<float>(lay.width), static_cast<float>(lay.ascent + lay.descent)};
}

// The result is white, with the glyph coverage in alpha.
Image Font::RenderLine(std::string_view utf8, int pixelSize) {
  pixelSize = ClampSize(pixelSize);
  if (utf8.empty()) return {};
  Layout lay = impl_->Lay(utf8, pixelSize);
  if (lay.width <= 0 || lay.ascent + lay.descent <= 0) return {};
  Image out(lay.width, lay.ascent + lay.descent, Color{1, 1, 1, 0});
  int x = 0;
  for (size_t i = 0; i < lay.runs.size(); ++i) {
    const Run& run = lay.runs[i];
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (glyphs) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(glyphs);
      if (rgba) {
        // Lines up the baselines: a run with ascent 12 in a line with ascent 15 starts at row 3.
        int top = lay.ascent - TTF_FontAscent(run.font);
        SDL_LockSurface(rgba);
        const auto* base = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y) {
          int oy = top + y;
          if (oy < 0 || oy >= out.height) continue;
          // Rows are stepped by pitch, since SDL may pad them beyond four bytes a pixel.
          const std::uint8_t* row = base + static_cast<ptrdiff_t>(y) * rgba->pitch;
          for (int px = 0; px < rgba->w; ++px) {
            int ox = x + px;
            if (ox < 0 || ox >= out.width) continue;
            std::uint8_t& a = out.PixelAt(ox, oy)[3];
            // Where runs overlap the stronger alpha stays, so the clear edge of one run does not
            // wipe out part of the glyph before it.
            a = std::max(a, row[px * 4 + 3]);
          }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
      }
    }
    // The measured width is added even if the run could not be drawn, which keeps the following
    // runs in the places that MeasureLine counted on.
    x += lay.widths[i];
  }
  return out;
}

}  // namespace engine
