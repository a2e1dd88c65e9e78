#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {

namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

std::optional<RectInt> Intersect(RectInt a, RectInt b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return RectInt{x0, y0, x1 - x0, y1 - y0};
}

// Whether a textured draw has an edge that is upright on the screen while the picture runs across
// it: a picture turned a quarter. SDL's software renderer copies two triangles that make an
// upright rectangle as one rectangle, which mirrors a picture but never turns it, so such a
// picture came out mirrored along its diagonal.
bool QuarterTurned(std::span<const Vertex> vertices, std::span<const int> indices, size_t indexCount) {
  for (size_t t = 0; t + 2 < indexCount; t += 3) {
    for (size_t e = 0; e < 3; ++e) {
      const auto a = static_cast<size_t>(indices[t + e]);
      const auto b = static_cast<size_t>(indices[t + (e + 1) % 3]);
      if (a >= vertices.size() || b >= vertices.size()) return false;
      const Vec2 d = vertices[b].position - vertices[a].position;
      const Vec2 uv = vertices[b].uv - vertices[a].uv;
      if ((d.y == 0 && d.x != 0 && uv.x == 0 && uv.y != 0) || (d.x == 0 && d.y != 0 && uv.y == 0 && uv.x != 0)) {
        return true;
      }
    }
  }
  return false;
}

// One quad of a draw (two triangles sharing an edge) that a single copy of a texture rectangle,
// or a filled rectangle, draws as SDL's triangle blitter would.
struct QuadCopy {
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Color color{};
};

SDL_Color ColorBytes(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

bool SameBytes(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The first and last pixel (exclusive) whose centres lie in [lo, hi): the rasteriser's fill rule.
void CoveredPixels(float lo, float hi, float& first, float& end) {
  first = std::ceil(lo - 0.5f);
  end = std::ceil(hi - 0.5f);
}

// Whether SDL_RenderGeometry on the software renderer copies this pair of triangles as one
// rectangle itself: an upright quad of one colour whose triangles share its top-left to
// bottom-right diagonal (SDL's top-down pixels) and whose texture runs the same way. Such pairs
// keep going to SDL as they are, so they draw exactly as before.
bool SdlCopiesItself(const SDL_FPoint p[4], const SDL_FPoint uv[4], bool textured) {
  // Corners 1 and 2 hold the shared diagonal, 0 and 3 the other corners; SDL compares exactly.
  const SDL_FPoint a = p[1], b = p[2];
  if (a.x == b.x || a.y == b.y || (a.x < b.x) != (a.y < b.y)) return false;
  const bool corners = (p[0].x == a.x && p[0].y == b.y && p[3].x == b.x && p[3].y == a.y) ||
                       (p[0].x == b.x && p[0].y == a.y && p[3].x == a.x && p[3].y == b.y);
  if (!corners) return false;
  if (!textured) return true;
  for (int k = 0; k < 4; ++k) {
    if (!(uv[k].x >= 0 && uv[k].x <= 1)) return false;
  }
  // SDL copies the texture rectangle's corners to the screen rectangle's: a picture turned a
  // quarter (u running up or down the screen) would come out mirrored along its diagonal, so that
  // one is drawn here, turned.
  const bool acrossX = p[0].y == a.y;  // the edge from corner 1 to corner 0 runs along x
  return acrossX ? uv[0].y == uv[1].y : uv[0].x == uv[1].x;
}

// The quad made by triangles t and t + 3 of `indices`, in SDL's top-down pixels, as a copy; false
// when the pair is no plain quad: not two triangles sharing one edge, not a rectangle (turned by
// any angle), not of one colour, or with texture coordinates that do not run along its edges.
// The source rectangle follows SDL's triangle blitter, which spreads a quad's texels from the
// first to the last one included (so the last row and column of the texture rectangle are
// reached only at the far edge): a copy of one texel less, scaled over the same place, draws the
// same pixels.
bool AsQuadCopy(std::span<const Vertex> vertices, std::span<const int> indices, size_t t, float screenH,
                int texW, int texH, bool textured, bool& sdlCopiesItself, QuadCopy& out) {
  int tri[2][3];
  for (int k = 0; k < 6; ++k) {
    const int i = indices[t + static_cast<size_t>(k)];
    if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
    tri[k / 3][k % 3] = i;
  }
  // Corners: 0 is the first triangle's own, 1 and 2 the shared edge, 3 the second's own.
  int corner[4] = {-1, -1, -1, -1};
  int shared = 0;
  for (int a : tri[0]) {
    bool inSecond = a == tri[1][0] || a == tri[1][1] || a == tri[1][2];
    if (inSecond) {
      if (shared == 2) return false;
      corner[1 + shared++] = a;
    } else {
      if (corner[0] != -1) return false;
      corner[0] = a;
    }
  }
  if (shared != 2 || corner[1] == corner[2]) return false;
  for (int b : tri[1]) {
    if (b != corner[1] && b != corner[2]) corner[3] = b;
  }
  if (corner[3] == -1 || corner[3] == corner[0]) return false;
  SDL_FPoint p[4], uv[4];
  const SDL_Color color = ColorBytes(vertices[static_cast<size_t>(corner[0])].color);
  for (int k = 0; k < 4; ++k) {
    const Vertex& v = vertices[static_cast<size_t>(corner[k])];
    p[k] = {v.position.x, screenH - v.position.y};
    uv[k] = {v.uv.x, v.uv.y};
    if (!SameBytes(ColorBytes(v.color), color)) return false;
  }
  sdlCopiesItself = SdlCopiesItself(p, uv, textured);
  if (sdlCopiesItself) return true;
  // A rectangle: both diagonals (0-3 and 1-2) share their midpoint and their length.
  const float cx = (p[0].x + p[3].x) * 0.5f, cy = (p[0].y + p[3].y) * 0.5f;
  const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
  const float e2x = p[2].x - p[0].x, e2y = p[2].y - p[0].y;
  const float len1 = std::sqrt(e1x * e1x + e1y * e1y), len2 = std::sqrt(e2x * e2x + e2y * e2y);
  if (!(len1 > 0) || !(len2 > 0)) return false;
  const float tolerance = 1e-3f * std::max(1.0f, std::max(len1, len2));
  if (std::fabs((p[1].x + p[2].x) * 0.5f - cx) > tolerance || std::fabs((p[1].y + p[2].y) * 0.5f - cy) > tolerance) {
    return false;
  }
  if (std::fabs(e1x * e2x + e1y * e2y) > tolerance * std::max(len1, len2)) return false;
  out.color = color;
  if (!textured) {
    // A filled rectangle: only upright ones, as the pixels whose centres it covers.
    const bool upright = (std::fabs(e1y) <= tolerance && std::fabs(e2x) <= tolerance) ||
                         (std::fabs(e1x) <= tolerance && std::fabs(e2y) <= tolerance);
    if (!upright) return false;
    float x0, x1, y0, y1;
    CoveredPixels(std::min({p[0].x, p[1].x, p[2].x}), std::max({p[0].x, p[1].x, p[2].x}), x0, x1);
    CoveredPixels(std::min({p[0].y, p[1].y, p[2].y}), std::max({p[0].y, p[1].y, p[2].y}), y0, y1);
    out.dst = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return true;
  }
  // Texture points as the triangle blitter takes them: whole texels, truncated.
  int s[4][2];
  for (int k = 0; k < 4; ++k) {
    s[k][0] = textured ? static_cast<int>(uv[k].x * static_cast<float>(texW)) : 0;
    s[k][1] = textured ? static_cast<int>(uv[k].y * static_cast<float>(texH)) : 0;
  }
  // Along one edge from corner 0 only u changes, along the other only v.
  bool uAlongFirst;
  if (s[1][1] == s[0][1] && s[2][0] == s[0][0]) {
    uAlongFirst = true;
  } else if (s[1][0] == s[0][0] && s[2][1] == s[0][1]) {
    uAlongFirst = false;
  } else {
    return false;
  }
  if (s[3][0] != s[1][0] + s[2][0] - s[0][0] || s[3][1] != s[1][1] + s[2][1] - s[0][1]) return false;
  const int uFirst = uAlongFirst ? 1 : 2, vFirst = uAlongFirst ? 2 : 1;
  const int du = s[uFirst][0] - s[0][0], dv = s[vFirst][1] - s[0][1];
  const int u0 = std::min(s[0][0], s[uFirst][0]), v0 = std::min(s[0][1], s[vFirst][1]);
  if (textured && (u0 < 0 || v0 < 0 || u0 + std::abs(du) > texW || v0 + std::abs(dv) > texH)) return false;
  out.src = {u0, v0, std::max(1, std::abs(du) - 1), std::max(1, std::abs(dv) - 1)};
  // The picture's own axes on the screen (u to the right, v down in the image).
  const float lenU = uAlongFirst ? len1 : len2, lenV = uAlongFirst ? len2 : len1;
  const float uSign = du < 0 ? -1.0f : 1.0f, vSign = dv < 0 ? -1.0f : 1.0f;
  const float ux = (uAlongFirst ? e1x : e2x) * uSign / lenU, uy = (uAlongFirst ? e1y : e2y) * uSign / lenU;
  const float vx = (uAlongFirst ? e2x : e1x) * vSign / lenV, vy = (uAlongFirst ? e2y : e1y) * vSign / lenV;
  // A copy turned by the angle (clockwise on SDL's screen) has its v axis a quarter clockwise of
  // its u axis; a mirrored one the other way, which a flip of one axis before turning gives.
  constexpr double DEGREES = 180.0 / 3.14159265358979323846;
  if (ux * vy - uy * vx > 0) {
    out.flip = SDL_FLIP_NONE;
    out.angle = std::atan2(static_cast<double>(uy), static_cast<double>(ux)) * DEGREES;
  } else {
    // Mirrored: flip whichever axis leaves the smaller turn, so an upright mirror stays unturned.
    const double withV = std::atan2(static_cast<double>(uy), static_cast<double>(ux)) * DEGREES;
    const double withU = std::atan2(static_cast<double>(-uy), static_cast<double>(-ux)) * DEGREES;
    if (std::fabs(withV) <= std::fabs(withU)) {
      out.flip = SDL_FLIP_VERTICAL;
      out.angle = withV;
    } else {
      out.flip = SDL_FLIP_HORIZONTAL;
      out.angle = withU;
    }
  }
  // Quarter turns land on whole pixels: the covered pixels decide the place, as for the triangles.
  const double quarters = std::round(out.angle / 90.0);
  if (std::fabs(out.angle - quarters * 90.0) < 1e-3) {
    out.angle = quarters * 90.0;
    const bool across = static_cast<int>(std::fabs(quarters)) % 2 == 1;
    const float halfW = (across ? lenV : lenU) * 0.5f, halfH = (across ? lenU : lenV) * 0.5f;
    float x0, x1, y0, y1;
    CoveredPixels(cx - halfW, cx + halfW, x0, x1);
    CoveredPixels(cy - halfH, cy + halfH, y0, y1);
    if (x1 <= x0 || y1 <= y0) {
      out.dst = {};
      return true;
    }
    const float w = x1 - x0, h = y1 - y0;
    const float rw = across ? h : w, rh = across ? w : h;
    // SDL turns the rectangle about its centre; with sides of odd and even length that centre
    // falls between pixels, and the rectangle before the turn starts half a pixel earlier.
    out.dst = {std::floor((x0 + x1 - rw) * 0.5f), std::floor((y0 + y1 - rh) * 0.5f), rw, rh};
    return true;
  }
  // Turned by another angle, SDL scales the copy to the rectangle and then turns it about its
  // centre, each step to the nearest pixel: the picture may stand up to two pixels from where the
  // triangles put it along a slanted edge.
  out.dst = {cx - lenU * 0.5f, cy - lenV * 0.5f, lenU, lenV};
  return true;
}

}  // namespace

struct SdlRenderBackend::Impl {
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    int width = 0;
    int height = 0;
    // The same pixels sampled by the nearest texel, for copies that stand in for triangles (SDL's
    // triangle blitter never filters); made on first use.
    SDL_Texture* nearest = nullptr;
    std::uint64_t nearestVersion = 0;
    // Every texel of the nearest upload is opaque.
    bool nearestOpaque = false;
    void Destroy() {
      if (nearest) SDL_DestroyTexture(nearest);
      if (texture) SDL_DestroyTexture(texture);
      texture = nearest = nullptr;
    }
  };

  // A texture rectangle scaled once to the size a copy draws it at, as SDL's own copy scales it
  // (linear filtering) into a buffer it makes and frees on every draw; drawn from here pixel for
  // pixel, the same scaled picture blends the same way without that buffer.
  struct ScaledKey {
    std::uint64_t id = 0, version = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0, dw = 0, dh = 0;
    bool nearest = false;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledHash {
    size_t operator()(const ScaledKey& k) const {
      size_t h = std::hash<std::uint64_t>()(k.id) ^ (std::hash<std::uint64_t>()(k.version) << 1);
      for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, k.nearest ? 1 : 0}) h = h * 1000003u ^ static_cast<size_t>(v);
      return h;
    }
  };
  struct Scaled {
    SDL_Texture* texture = nullptr;  // null: asked for once, not made yet
    std::uint64_t lastFrame = 0;
    size_t bytes = 0;
  };
  // Kept while drawn in the last SCALED_KEEP_FRAMES frames, up to SCALED_BUDGET bytes; a size asked
  // for in one frame only (a picture growing or shrinking) is not kept.
  static constexpr std::uint64_t SCALED_KEEP_FRAMES = 30;
  static constexpr size_t SCALED_BUDGET = 48u << 20;

  SDL_Renderer* renderer = nullptr;
  // Lookup only; nothing iterates it into output, so hash order does not matter.
  std::unordered_map<std::uint64_t, Entry> cache;
  std::unordered_map<ScaledKey, Scaled, ScaledHash> scaled;
  size_t scaledBytes = 0;
  std::uint64_t frameNumber = 0;
  SDL_Rect visibleSdl{};
  std::vector<std::uint8_t> scaledPixels;
  int width = 0;
  int height = 0;
  RectInt viewport;
  std::optional<RectInt> clip;
  bool nothingVisible = false;
  std::vector<SDL_Vertex> scratch;
  std::vector<int> scratchIndices;
  int uploads = 0;
  int maxTextureSize = 0;
  int listenerId = 0;
  bool premultipliedChecked = false;
  bool premultipliedWorks = false;
  bool warnedGeometry = false;
  bool copyQuads = false;
  int copied = 0;
  int keptDraws = 0;

  ~Impl() { Drop(); }

  void Drop() {
    for (auto& [id, e] : cache) e.Destroy();
    cache.clear();
    DropScaled([](const ScaledKey&, const Scaled&) { return true; });
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }

  template <class Pred>
  void DropScaled(Pred drop) {
    for (auto it = scaled.begin(); it != scaled.end();) {
      if (drop(it->first, it->second)) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        scaledBytes -= it->second.bytes;
        it = scaled.erase(it);
      } else {
        ++it;
      }
    }
  }

  void Forget(std::uint64_t id) {
    DropScaled([id](const ScaledKey& k, const Scaled&) { return k.id == id; });
    auto it = cache.find(id);
    if (it == cache.end()) return;
    it->second.Destroy();
    cache.erase(it);
  }

  SDL_Rect Flip(RectInt r) const { return {r.x, height - (r.y + r.height), r.width, r.height}; }

  RectInt Full() const { return {0, 0, width, height}; }

  void ApplyClip() {
    if (!renderer) return;
    std::optional<RectInt> visible = Intersect(viewport, Full());
    if (visible && clip) visible = Intersect(*visible, *clip);
    nothingVisible = !visible.has_value();
    // SDL reads an empty clip rectangle as "no clipping", so an empty one skips the draws instead.
    if (nothingVisible) return;
    visibleSdl = Flip(*visible);
    if (*visible == Full()) {
      SDL_RenderSetClipRect(renderer, nullptr);
    } else {
      SDL_RenderSetClipRect(renderer, &visibleSdl);
    }
  }

  SDL_BlendMode ModeFor(BlendMode blend) {
    switch (blend) {
      case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
      case BlendMode::Premultiplied:
        return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
      case BlendMode::Alpha:
        break;
    }
    return SDL_BLENDMODE_BLEND;
  }

  void Geometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                BlendMode blend, const DrawTag& tag);
  void DrawWithCopies(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                      BlendMode blend, const DrawTag& tag);
  void SetBlend(SDL_Texture* tex, BlendMode blend);
  // The kept scaled picture for a quad that SDL copies itself, with where SDL would put it; null
  // when SDL's copy needs no buffer, or could clip it otherwise, or the size is new.
  SDL_Texture* FindScaled(const Texture& texture, std::span<const Vertex> vertices, std::span<const int> indices,
                          size_t t, SDL_Rect& dst, SDL_Color& color);
  // The texture rectangle scaled to dw x dh (linear, or by the nearest texel) as SDL scales it
  // into its buffer, once asked for on two frames; null until then.
  SDL_Texture* Kept(const Texture& texture, SDL_Rect src, int dw, int dh, bool nearest);

  // The texture's upload in its own filter, or (`nearest`) sampled by the nearest texel.
  SDL_Texture* Upload(const Texture& t, bool nearest = false, bool* opaque = nullptr) {
    const Image& img = t.Pixels();
    if (img.Empty()) return nullptr;
    if (maxTextureSize > 0 && (img.width > maxTextureSize || img.height > maxTextureSize)) {
      if (cache.find(t.Id()) == cache.end()) {
        LogWarning("texture '" + t.Name() + "' (" + std::to_string(img.width) + "x" + std::to_string(img.height) +
                   ") exceeds the renderer's limit of " + std::to_string(maxTextureSize) + " px; not drawn");
        cache[t.Id()] = {};
      }
      return nullptr;
    }
    auto it = cache.find(t.Id());
    if (it != cache.end() && (it->second.width != img.width || it->second.height != img.height)) {
      it->second.Destroy();
      cache.erase(it);
      it = cache.end();
    }
    if (it == cache.end()) it = cache.emplace(t.Id(), Entry{nullptr, 0, img.width, img.height}).first;
    Entry& e = it->second;
    const bool own = !nearest || t.Filter() == TextureFilter::Point;
    SDL_Texture*& tex = own ? e.texture : e.nearest;
    std::uint64_t& version = own ? e.version : e.nearestVersion;
    if (!tex) {
      tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
      if (!tex) {
        LogWarning("cannot create texture '" + t.Name() + "': " + SDL_GetError());
        return nullptr;
      }
      SDL_SetTextureScaleMode(tex, own && t.Filter() == TextureFilter::Linear ? SDL_ScaleModeLinear
                                                                              : SDL_ScaleModeNearest);
      version = 0;
    }
    if (version != t.Version()) {
      SDL_UpdateTexture(tex, nullptr, img.rgba.data(), img.width * 4);
      version = t.Version();
      ++uploads;
      if (!own) {
        e.nearestOpaque = true;
        for (size_t i = 3; i < img.rgba.size() && e.nearestOpaque; i += 4) e.nearestOpaque = img.rgba[i] == 255;
      }
    }
    if (opaque) *opaque = !own && e.nearestOpaque;
    return tex;
  }
};

SdlRenderBackend::SdlRenderBackend() : impl_(std::make_unique<Impl>()) {
  Impl* impl = impl_.get();
  impl_->listenerId = Texture::AddDestroyListener([impl](std::uint64_t id) { impl->Forget(id); });
}

SdlRenderBackend::~SdlRenderBackend() { Texture::RemoveDestroyListener(impl_->listenerId); }

void SdlRenderBackend::AttachRenderer(void* sdlRenderer) {
  impl_->Drop();
  impl_->renderer = static_cast<SDL_Renderer*>(sdlRenderer);
  impl_->premultipliedChecked = false;
  impl_->maxTextureSize = 0;
  if (impl_->renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl_->renderer, &info) == 0) {
      // SDL reports 0 when the renderer has no limit.
      impl_->maxTextureSize = std::min(info.max_texture_width, info.max_texture_height);
      if (impl_->maxTextureSize <= 0) impl_->maxTextureSize = std::max(info.max_texture_width, info.max_texture_height);
    }
  }
}

void* SdlRenderBackend::SdlRenderer() const { return impl_->renderer; }
int SdlRenderBackend::FrameWidth() const { return impl_->width; }
int SdlRenderBackend::FrameHeight() const { return impl_->height; }
int SdlRenderBackend::MaxTextureSize() const { return impl_->maxTextureSize; }
int SdlRenderBackend::UploadCount() const { return impl_->uploads; }

const char* SdlRenderBackend::RendererName() const {
  static SDL_RendererInfo info;
  if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "";
  return info.name;
}

void SdlRenderBackend::BeginFrame(int width, int height) {
  Impl& s = *impl_;
  if (++s.frameNumber % Impl::SCALED_KEEP_FRAMES == 0) {
    const std::uint64_t now = s.frameNumber;
    s.DropScaled([now](const Impl::ScaledKey&, const Impl::Scaled& e) {
      return e.lastFrame + Impl::SCALED_KEEP_FRAMES < now;
    });
  }
  impl_->width = std::max(0, width);
  impl_->height = std::max(0, height);
  impl_->viewport = impl_->Full();
  impl_->clip.reset();
  impl_->ApplyClip();
}

void SdlRenderBackend::Clear(Color color) {
  Impl& s = *impl_;
  if (!s.renderer) return;
  std::optional<RectInt> area = Intersect(s.viewport, s.Full());
  if (!area) return;
  SDL_SetRenderDrawColor(s.renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
  if (*area == s.Full()) {
    SDL_RenderSetClipRect(s.renderer, nullptr);
    SDL_RenderClear(s.renderer);
  } else {
    // SDL_RenderClear ignores the clip rectangle; a camera clears only its viewport.
    SDL_Rect r = s.Flip(*area);
    SDL_RenderSetClipRect(s.renderer, &r);
    SDL_RenderFillRect(s.renderer, &r);
  }
  s.ApplyClip();
}

void SdlRenderBackend::SetViewport(RectInt viewport) {
  if (impl_->viewport == viewport) return;
  impl_->viewport = viewport;
  impl_->ApplyClip();
}

void SdlRenderBackend::SetClip(std::optional<RectInt> clip) {
  if (impl_->clip == clip) return;
  impl_->clip = clip;
  impl_->ApplyClip();
}

void SdlRenderBackend::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                     std::span<const int> indices, BlendMode blend, const DrawTag& tag) {
  Impl& s = *impl_;
  size_t indexCount = indices.size() - indices.size() % 3;
  if (!s.renderer || s.nothingVisible || vertices.empty() || indexCount == 0) return;
  indices = indices.first(indexCount);
  if (s.copyQuads) {
    s.DrawWithCopies(texture, vertices, indices, blend, tag);
  } else {
    s.Geometry(texture, vertices, indices, blend, tag);
  }
}

void SdlRenderBackend::Impl::Geometry(const Texture* texture, std::span<const Vertex> vertices,
                                      std::span<const int> indices, BlendMode blend, const DrawTag& tag) {
  SDL_Texture* tex = texture ? Upload(*texture) : nullptr;
  if (texture && !tex) return;
  const size_t indexCount = indices.size();
  auto h = static_cast<float>(height);
  const auto toSdl = [h](const Vertex& v) -> SDL_Vertex {
    return {{v.position.x, h - v.position.y},
            {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
            {v.uv.x, v.uv.y}};
  };
  if (tex && QuarterTurned(vertices, indices, indexCount)) {
    // Triangles that share no corner are never taken for a rectangle.
    scratch.resize(indexCount);
    scratchIndices.resize(indexCount);
    for (size_t i = 0; i < indexCount; ++i) {
      const auto k = static_cast<size_t>(indices[i]);
      if (k >= vertices.size()) return;
      scratch[i] = toSdl(vertices[k]);
      scratchIndices[i] = static_cast<int>(i);
    }
    indices = scratchIndices;
  } else {
    scratch.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) scratch[i] = toSdl(vertices[i]);
  }
  SetBlend(tex, blend);
  if (SDL_RenderGeometry(renderer, tex, scratch.data(), static_cast<int>(scratch.size()), indices.data(),
                         static_cast<int>(indexCount)) != 0 &&
      !warnedGeometry) {
    warnedGeometry = true;
    LogWarning("SDL_RenderGeometry failed for '" + tag.path + "': " + SDL_GetError());
  }
}

void SdlRenderBackend::Impl::SetBlend(SDL_Texture* tex, BlendMode blend) {
  SDL_BlendMode mode = ModeFor(blend);
  int status = tex ? SDL_SetTextureBlendMode(tex, mode) : SDL_SetRenderDrawBlendMode(renderer, mode);
  if (status != 0) {
    // The software renderer has no custom blend modes; premultiplied art then draws as plain alpha.
    mode = SDL_BLENDMODE_BLEND;
    if (tex) {
      SDL_SetTextureBlendMode(tex, mode);
    } else {
      SDL_SetRenderDrawBlendMode(renderer, mode);
    }
  }
}

void SdlRenderBackend::Impl::DrawWithCopies(const Texture* texture, std::span<const Vertex> vertices,
                                            std::span<const int> indices, BlendMode blend, const DrawTag& tag) {
  const int texW = texture ? texture->Width() : 0, texH = texture ? texture->Height() : 0;
  const auto h = static_cast<float>(height);
  // Triangles that are not plain quads keep their order among the copies: each run of them goes
  // to SDL_RenderGeometry before the next copy.
  size_t runStart = 0;
  const auto flushRun = [&](size_t runEnd) {
    if (runEnd > runStart) Geometry(texture, vertices, indices.subspan(runStart, runEnd - runStart), blend, tag);
  };
  size_t t = 0;
  for (; t + 6 <= indices.size(); t += 6) {
    QuadCopy q;
    bool sdlCopiesItself = false;
    if (!AsQuadCopy(vertices, indices, t, h, texW, texH, texture != nullptr, sdlCopiesItself, q)) continue;
    if (sdlCopiesItself) {
      SDL_Rect dst;
      SDL_Color color;
      SDL_Texture* kept = texture ? FindScaled(*texture, vertices, indices, t, dst, color) : nullptr;
      if (kept) {
        flushRun(t);
        runStart = t + 6;
        SetBlend(kept, blend);
        SDL_SetTextureColorMod(kept, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(kept, color.a);
        SDL_RenderCopy(renderer, kept, nullptr, &dst);
        ++keptDraws;
      }
      continue;
    }
    flushRun(t);
    runStart = t + 6;
    ++copied;
    if (q.dst.w <= 0 || q.dst.h <= 0) continue;
    if (!texture) {
      SetBlend(nullptr, blend);
      SDL_SetRenderDrawColor(renderer, q.color.r, q.color.g, q.color.b, q.color.a);
      SDL_RenderFillRectF(renderer, &q.dst);
      continue;
    }
    bool opaque = false;
    SDL_Texture* tex = Upload(*texture, /*nearest=*/true, &opaque);
    if (!tex) continue;
    if (opaque && q.color.a == 255 && blend != BlendMode::Additive) {
      // Blending an opaque texel over anything gives the texel itself: the plain copy is the same
      // picture, drawn without reading what lies under it.
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    } else {
      SetBlend(tex, blend);
    }
    SDL_SetTextureColorMod(tex, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(tex, q.color.a);
    if (q.angle == 0 && q.flip == SDL_FLIP_NONE) {
      // Across the window's edge SDL scales the whole copy into a buffer of its own before it
      // clips it; the same scaled picture, kept, is drawn instead.
      const SDL_Rect at{static_cast<int>(q.dst.x), static_cast<int>(q.dst.y), static_cast<int>(q.dst.w),
                        static_cast<int>(q.dst.h)};
      const bool acrossEdge = at.x < 0 || at.y < 0 || at.x + at.w > width || at.y + at.h > height;
      float scaleX = 1, scaleY = 1;
      if (acrossEdge) SDL_RenderGetScale(renderer, &scaleX, &scaleY);
      SDL_Texture* kept = acrossEdge && scaleX == 1 && scaleY == 1 && (at.w != q.src.w || at.h != q.src.h)
                              ? Kept(*texture, q.src, at.w, at.h, /*nearest=*/true)
                              : nullptr;
      if (kept) {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(tex, &mode);
        SDL_SetTextureBlendMode(kept, mode);
        SDL_SetTextureColorMod(kept, q.color.r, q.color.g, q.color.b);
        SDL_SetTextureAlphaMod(kept, q.color.a);
        SDL_RenderCopy(renderer, kept, nullptr, &at);
        ++keptDraws;
      } else {
        SDL_RenderCopyF(renderer, tex, &q.src, &q.dst);
      }
    } else {
      SDL_RenderCopyExF(renderer, tex, &q.src, &q.dst, q.angle, nullptr, q.flip);
    }
  }
  flushRun(indices.size());
}

SDL_Texture* SdlRenderBackend::Impl::FindScaled(const Texture& texture, std::span<const Vertex> vertices,
                                                std::span<const int> indices, size_t t, SDL_Rect& dst,
                                                SDL_Color& color) {
  if (texture.Filter() != TextureFilter::Linear) return nullptr;
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer, &scaleX, &scaleY);
  if (scaleX != 1 || scaleY != 1) return nullptr;
  // The pair's top-left and bottom-right corners on SDL's screen, which its shared edge joins.
  const auto h = static_cast<float>(height);
  const Vertex* a = nullptr;
  const Vertex* b = nullptr;
  for (size_t i = t; i < t + 3 && !b; ++i) {
    for (size_t j = t + 3; j < t + 6; ++j) {
      if (indices[i] != indices[j]) continue;
      const Vertex& v = vertices[static_cast<size_t>(indices[i])];
      if (!a) {
        a = &v;
      } else if (&v != a) {
        b = &v;
      }
      break;
    }
  }
  if (!a || !b) return nullptr;
  if (b->position.x < a->position.x) std::swap(a, b);
  // What SDL's software geometry hands to its copy, in its own arithmetic.
  const int texW = texture.Width(), texH = texture.Height();
  const float fw = static_cast<float>(texW), fh = static_cast<float>(texH);
  SDL_Rect src;
  src.x = static_cast<int>(a->uv.x * fw);
  src.y = static_cast<int>(a->uv.y * fh);
  src.w = static_cast<int>(b->uv.x * fw - static_cast<float>(src.x));
  src.h = static_cast<int>(b->uv.y * fh - static_cast<float>(src.y));
  if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > texW || src.y + src.h > texH) return nullptr;
  const float dx = a->position.x, dy = h - a->position.y;
  dst = {static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(b->position.x - dx),
         static_cast<int>((h - b->position.y) - dy)};
  if (dst.w <= 0 || dst.h <= 0 || (dst.w == src.w && dst.h == src.h)) return nullptr;
  const SDL_Rect full{0, 0, width, height};
  SDL_Rect onScreen;
  if (!SDL_IntersectRect(&dst, &full, &onScreen)) return nullptr;
  // Inside the window SDL scales only the part inside the clip rectangle, which samples the
  // picture elsewhere; across the window's edge it scales the whole first, as done here.
  const bool inside = onScreen.w == dst.w && onScreen.h == dst.h;
  SDL_Rect clipped;
  if (inside && !(SDL_IntersectRect(&dst, &visibleSdl, &clipped) && clipped.w == dst.w && clipped.h == dst.h)) {
    return nullptr;
  }
  color = ColorBytes(a->color);
  return Kept(texture, src, dst.w, dst.h, /*nearest=*/false);
}

SDL_Texture* SdlRenderBackend::Impl::Kept(const Texture& texture, SDL_Rect src, int dw, int dh, bool nearest) {
  const ScaledKey key{texture.Id(), texture.Version(), src.x, src.y, src.w, src.h, dw, dh, nearest};
  auto it = scaled.find(key);
  if (it == scaled.end()) {
    scaled.emplace(key, Scaled{nullptr, frameNumber, 0});
    return nullptr;
  }
  Scaled& e = it->second;
  if (e.texture) {
    e.lastFrame = frameNumber;
    return e.texture;
  }
  // Kept once a size is asked for again on a later frame.
  const size_t bytes = static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4;
  if (e.lastFrame == frameNumber || scaledBytes + bytes > SCALED_BUDGET) {
    e.lastFrame = frameNumber;
    return nullptr;
  }
  const Image& img = texture.Pixels();
  const int texW = texture.Width(), texH = texture.Height();
  if (img.width != texW || img.height != texH) return nullptr;
  scaledPixels.resize(bytes);
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.rgba.data()), texW, texH, 32,
                                                         texW * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(scaledPixels.data(), dw, dh, 32, dw * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* made = nullptr;
  if (from && to &&
      (nearest ? SDL_SoftStretch(from, &src, to, nullptr) : SDL_SoftStretchLinear(from, &src, to, nullptr)) == 0) {
    made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, dw, dh);
    if (made) SDL_UpdateTexture(made, nullptr, scaledPixels.data(), dw * 4);
  }
  if (from) SDL_FreeSurface(from);
  if (to) SDL_FreeSurface(to);
  e.lastFrame = frameNumber;
  if (!made) return nullptr;
  e.texture = made;
  e.bytes = bytes;
  scaledBytes += bytes;
  return made;
}

void SdlRenderBackend::SetCopyQuads(bool on) { impl_->copyQuads = on; }
int SdlRenderBackend::CopiedQuadCount() const { return impl_->copied; }
int SdlRenderBackend::KeptScaledDrawCount() const { return impl_->keptDraws; }

void SdlRenderBackend::ForgetTexture(std::uint64_t textureId) { impl_->Forget(textureId); }

}  // namespace engine
