/*
 * Turns encoded pictures into RGBA images or textures, rasterises SVG to fit a box, predicts the
 * size that will give, and writes images out as PNG. Both decoding paths validate their input,
 * open an SDL stream over the caller's bytes, and hand the loaded surface to FromSurface, which
 * takes ownership of it and produces the Image. Apart from the yes-or-no size prediction, failures
 * travel back as Error values carrying text.
 */
#include <sys/stat.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

#include "engine/render/TextureIO.h"

namespace engine {

namespace {

void EnsureImageLib() {
  // A static local is initialised once, even when threads race, so this can be called ahead of
  // every SDL_image use.
  static const bool once = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }();
  (void)once;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
  // Widening each byte before the shift keeps a top byte of 0x80 or more out of the sign bit of an
  // int. Bytes 00 00 01 00 give 256.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// PNG keeps its size in the first chunk; refusing a huge one here avoids the allocation entirely.
Status CheckPngHeader(std::span<const std::uint8_t> bytes) {
  static const std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Anything without the PNG signature passes, so other formats still reach the decoder;
  // FromSurface checks their size after decoding.
  if (bytes.size() < 8 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0) return {};
  // Eight signature bytes, a four-byte chunk length and a four-byte chunk type put the width at
  // offset 16 and the height at 20, so 24 bytes must be present.
  if (bytes.size() < 24) return Error{"truncated PNG header"};
  std::uint32_t w = BigEndian32(bytes.data() + 16), h = BigEndian32(bytes.data() + 20);
  if (w == 0 || h == 0 || w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE) {
    return Error{"PNG size " + std::to_string(w) + "x" + std::to_string(h) + " is outside 1.." +
                 std::to_string(MAX_IMAGE_SIDE)};
  }
  return {};
}

// Frees the surface on every path, so callers must not touch it afterwards. A null surface means
// the load just failed, and the SDL_image error is read at once, before another call can replace
// it.
Result<Image> FromSurface(SDL_Surface* surface, const char* what) {
  if (!surface) return Error{std::string("cannot decode ") + what + ": " + IMG_GetError()};
  if (surface->w <= 0 || surface->h <= 0 || surface->w > MAX_IMAGE_SIDE || surface->h > MAX_IMAGE_SIDE) {
    // The size text is built first because the surface is gone after the free.
    std::string size = std::to_string(surface->w) + "x" + std::to_string(surface->h);
    SDL_FreeSurface(surface);
    return Error{std::string(what) + " size " + size + " is outside 1.." + std::to_string(MAX_IMAGE_SIDE)};
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return Error{std::string("cannot convert ") + what + ": " + SDL_GetError()};
  Image img(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  size_t row = static_cast<size_t>(rgba->w) * 4;
  // Source rows may be padded: a 3-pixel row holds 12 bytes of pixels, but pitch can be larger.
  for (int y = 0; y < rgba->h; ++y) std::memcpy(img.PixelAt(0, y), src + static_cast<ptrdiff_t>(y) * rgba->pitch, row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return img;
}

// The stream borrows the bytes without copying, so they must outlive it. Null covers both empty
// input and a length that SDL's int parameter cannot hold.
SDL_RWops* OpenBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

Result<Image> DecodeImage(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return Error{"no image bytes"};
  if (Status s = CheckPngHeader(bytes); !s) return Error{s.ErrorText()};
  SDL_RWops* rw = OpenBytes(bytes);
  if (!rw) return Error{"image too large to read"};
  EnsureImageLib();
  // The 1 tells SDL_image to close the stream itself, on failure too.
  return FromSurface(IMG_Load_RW(rw, 1), "image");
}

Result<TexturePtr> LoadTexture(std::span<const std::uint8_t> bytes, TextureFilter filter, std::string name) {
  Result<Image> img = DecodeImage(bytes);
  if (!img) {
    return Error{name.empty() ? img.ErrorText() : "texture '" + name + "': " + img.ErrorText()};
  }
  return Texture::Create(std::move(img).Value(), filter, std::move(name));
}

Result<Image> RasteriseSvg(std::span<const std::uint8_t> bytes, int width, int height) {
  if (bytes.empty()) return Error{"no SVG bytes"};
  if (width <= 0 || height <= 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) {
    return Error{"SVG size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1.." +
                 std::to_string(MAX_IMAGE_SIDE)};
  }
  SDL_RWops* rw = OpenBytes(bytes);
  if (!rw) return Error{"SVG too large to read"};
  EnsureImageLib();
  // SDL_image leaks nanosvg's parse of a document with no size, so text that is not SVG at all is
  // turned away before it gets that far.
  if (!IMG_isSVG(rw)) {
    SDL_RWclose(rw);
    return Error{"not an SVG document"};
  }
  // The format test restores the stream position, so loading starts from the beginning. Unlike the
  // load in DecodeImage, this call leaves the stream open for the caller to close.
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  return FromSurface(surface, "SVG");
}

namespace {

// The value of attribute `name` within the tag text, when it is a whole number of pixels.
bool PixelAttribute(std::string_view tag, std::string_view name, int& out) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    size_t end = at + name.size();
    // Requiring whitespace in front stops "stroke-width" from matching "width".
    bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    // Moving on before the checks means each continue resumes after this match, so the loop ends.
    at = end;
    if (!starts) continue;
    while (end < tag.size() && std::isspace(static_cast<unsigned char>(tag[end]))) ++end;
    if (end >= tag.size() || tag[end] != '=') continue;
    ++end;
    while (end < tag.size() && std::isspace(static_cast<unsigned char>(tag[end]))) ++end;
    // From here the attribute itself has been found, so a malformed value fails outright instead
    // of searching further.
    if (end >= tag.size() || (tag[end] != '"' && tag[end] != '\'')) return false;
    char quote = tag[end++];
    size_t close = tag.find(quote, end);
    if (close == std::string_view::npos) return false;
    std::string_view value = tag.substr(end, close - end);
    if (value.ends_with("px")) value.remove_suffix(2);
    // Five digits cap the value at 99999, well within int. "24px" yields 24, while "100%" and
    // "12.5" fail on a non-digit below.
    if (value.empty() || value.size() > 5) return false;
    int v = 0;
    for (char c : value) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    if (v <= 0) return false;
    out = v;
    return true;
  }
  return false;
}

}  // namespace

bool SvgRasterSize(std::span<const std::uint8_t> bytes, int width, int height, int& outWidth, int& outHeight) {
  if (width <= 0 || height <= 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) return false;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  size_t open = text.find("<svg");
  // Whitespace must follow "<svg", so a longer tag name is refused, and the length test keeps the
  // index in range.
  if (open == std::string_view::npos || open + 4 >= text.size() ||
      !std::isspace(static_cast<unsigned char>(text[open + 4]))) {
    return false;
  }
  size_t close = text.find('>', open);
  if (close == std::string_view::npos) return false;
  std::string_view tag = text.substr(open, close - open);
  int iw = 0, ih = 0;
  if (!PixelAttribute(tag, "width", iw) || !PixelAttribute(tag, "height", ih)) return false;
  // SDL_image's sizing, in its float arithmetic: the largest scale that fits, rounded up.
  const auto fw = static_cast<float>(iw), fh = static_cast<float>(ih);
  // A 64x3 drawing in a 32x32 box has scales 0.5 and about 10.67; taking 0.5 gives 32 by 1.5, and
  // the height rounds up to 2.
  const float scale = std::min(static_cast<float>(width) / fw, static_cast<float>(height) / fh);
  outWidth = static_cast<int>(std::ceil(fw * scale));
  outHeight = static_cast<int>(std::ceil(fh * scale));
  // Rounding up can pass the limit, so the results are checked again; the outputs are already
  // written even when this returns false.
  return outWidth >= 1 && outHeight >= 1 && outWidth <= MAX_IMAGE_SIDE && outHeight <= MAX_IMAGE_SIDE;
}

Status SavePng(const Image& image, const std::filesystem::path& path) {
  if (image.Empty()) return Error{"cannot save an empty image to " + path.string()};
  // The rename below would replace whatever stands at the path: a device node, a link, a fifo.
  struct stat standing {};
  // lstat looks at a link itself, not its target, so links are refused too. If it fails, as for a
  // new name, saving goes ahead.
  if (::lstat(path.c_str(), &standing) == 0 && !S_ISREG(standing.st_mode)) {
    return Error{"will not write " + path.string() + ": it is not a regular file (only a regular file or a new name is replaced)"};
  }
  EnsureImageLib();
  // SDL only reads the pixels here, but its API takes them as mutable.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return Error{std::string("cannot wrap pixels for ") + path.string() + ": " + SDL_GetError()};
  // Written beside the target and renamed, so a reader never sees half a picture.
  std::filesystem::path temp = path;
  // "a.png" becomes "a.png.part" in the same directory, which keeps the rename within one
  // directory.
  temp += ".part";
  int rc = IMG_SavePNG(s, temp.string().c_str());
  // The surface only borrowed the image's pixels, so this frees the wrapper and leaves the image
  // intact.
  SDL_FreeSurface(s);
  if (rc != 0) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return Error{"cannot write " + path.string() + ": " + IMG_GetError()};
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // The message is taken first because remove overwrites ec.
    std::string why = ec.message();
    std::filesystem::remove(temp, ec);
    return Error{"cannot write " + path.string() + ": " + why};
  }
  return {};
}

}  // namespace engine
