#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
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

// A quad that SDL_RenderCopyEx draws as well as two triangles do: four corners of one rectangle
// (turned by any angle) in the order the sprite mesh writes them, one colour, and a texture
// rectangle of whole pixels laid along its edges.
struct PlainQuad {
  SDL_Rect src;
  SDL_FRect dst;
  double angle;
  SDL_RendererFlip flip;
  Color color;
};

bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool NearlyWhole(float v, int& out) {
  const float r = std::round(v);
  if (std::fabs(v - r) > 1e-3f) return false;
  out = static_cast<int>(r);
  return true;
}

std::optional<PlainQuad> AsPlainQuad(std::span<const Vertex> v, std::span<const int> idx, size_t indexCount,
                                     int texW, int texH, float screenH) {
  if (v.size() != 4 || indexCount != 6) return std::nullopt;
  int seen = 0;
  for (size_t i = 0; i < 6; ++i) {
    if (idx[i] < 0 || idx[i] > 3) return std::nullopt;
    seen |= 1 << idx[i];
  }
  if (seen != 0xF) return std::nullopt;
  // Two triangles covering the quad share a diagonal: 0-2 or 1-3.
  auto has = [&](size_t t, int a) { return idx[t] == a || idx[t + 1] == a || idx[t + 2] == a; };
  const bool diag02 = has(0, 0) && has(0, 2) && has(3, 0) && has(3, 2);
  const bool diag13 = has(0, 1) && has(0, 3) && has(3, 1) && has(3, 3);
  if (!diag02 && !diag13) return std::nullopt;
  for (int i = 1; i < 4; ++i) {
    if (!SameColor(v[static_cast<size_t>(i)].color, v[0].color)) return std::nullopt;
  }
  // Texture: v runs from corner 0 to 1, u from corner 0 to 3.
  if (v[1].uv.x != v[0].uv.x || v[3].uv.y != v[0].uv.y || v[2].uv.x != v[3].uv.x || v[2].uv.y != v[1].uv.y) {
    return std::nullopt;
  }
  if (v[3].uv.x == v[0].uv.x || v[1].uv.y == v[0].uv.y) return std::nullopt;
  int u0 = 0, u1 = 0, t0 = 0, t1 = 0;
  const float fw = static_cast<float>(texW), fh = static_cast<float>(texH);
  if (!NearlyWhole(std::min(v[0].uv.x, v[3].uv.x) * fw, u0) || !NearlyWhole(std::max(v[0].uv.x, v[3].uv.x) * fw, u1) ||
      !NearlyWhole(std::min(v[0].uv.y, v[1].uv.y) * fh, t0) || !NearlyWhole(std::max(v[0].uv.y, v[1].uv.y) * fh, t1)) {
    return std::nullopt;
  }
  if (u0 < 0 || t0 < 0 || u1 > texW || t1 > texH || u1 <= u0 || t1 <= t0) return std::nullopt;
  // Corners in SDL's top-down pixels.
  auto at = [&](size_t i) { return Vec2{v[i].position.x, screenH - v[i].position.y}; };
  const Vec2 p0 = at(0), p1 = at(1), p2 = at(2), p3 = at(3);
  const Vec2 alongV = p1 - p0, alongU = p3 - p0;
  const float lenU = alongU.Length(), lenV = alongV.Length();
  if (!(lenU > 0) || !(lenV > 0)) return std::nullopt;
  const Vec2 far = p0 + alongU + alongV;
  const float tolerance = 1e-3f * std::max(1.0f, std::max(lenU, lenV));
  if (std::fabs(far.x - p2.x) > tolerance || std::fabs(far.y - p2.y) > tolerance) return std::nullopt;
  if (std::fabs(alongU.x * alongV.x + alongU.y * alongV.y) > tolerance * std::max(lenU, lenV)) return std::nullopt;
  // The picture's own u and v axes on the screen.
  const Vec2 axisU = (v[3].uv.x > v[0].uv.x ? alongU : alongU * -1.0f) * (1.0f / lenU);
  const Vec2 axisV = (v[1].uv.y > v[0].uv.y ? alongV : alongV * -1.0f) * (1.0f / lenV);
  PlainQuad q;
  q.src = {u0, t0, u1 - u0, t1 - t0};
  const Vec2 centre = (p0 + p2) * 0.5f;
  q.dst = {centre.x - lenU * 0.5f, centre.y - lenV * 0.5f, lenU, lenV};
  q.angle = std::atan2(static_cast<double>(axisU.y), static_cast<double>(axisU.x)) * 180.0 / 3.14159265358979323846;
  // Turned by the angle, an unmirrored picture's v axis is u turned a quarter clockwise.
  const float cross = axisU.x * axisV.y - axisU.y * axisV.x;
  q.flip = cross > 0 ? SDL_FLIP_NONE : SDL_FLIP_VERTICAL;
  q.color = v[0].color;
  if (std::fabs(q.angle) < 1e-4) q.angle = 0;
  return q;
}

}  // namespace

struct SdlRenderBackend::Impl {
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    int width = 0;
    int height = 0;
  };

  SDL_Renderer* renderer = nullptr;
  // Lookup only; nothing iterates it into output, so hash order does not matter.
  std::unordered_map<std::uint64_t, Entry> cache;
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
  bool copyPlainQuads = false;

  ~Impl() { Drop(); }

  void Drop() {
    for (auto& [id, e] : cache) {
      if (e.texture) SDL_DestroyTexture(e.texture);
    }
    cache.clear();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }

  void Forget(std::uint64_t id) {
    auto it = cache.find(id);
    if (it == cache.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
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
    if (*visible == Full()) {
      SDL_RenderSetClipRect(renderer, nullptr);
    } else {
      SDL_Rect r = Flip(*visible);
      SDL_RenderSetClipRect(renderer, &r);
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

  SDL_Texture* Upload(const Texture& t) {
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
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      cache.erase(it);
      it = cache.end();
    }
    if (it == cache.end()) {
      SDL_Texture* tex =
          SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
      if (!tex) {
        LogWarning("cannot create texture '" + t.Name() + "': " + SDL_GetError());
        return nullptr;
      }
      SDL_SetTextureScaleMode(tex, t.Filter() == TextureFilter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      it = cache.emplace(t.Id(), Entry{tex, 0, img.width, img.height}).first;
    }
    Entry& e = it->second;
    if (e.version != t.Version()) {
      SDL_UpdateTexture(e.texture, nullptr, img.rgba.data(), img.width * 4);
      e.version = t.Version();
      ++uploads;
    }
    return e.texture;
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
  SDL_Texture* tex = texture ? s.Upload(*texture) : nullptr;
  if (texture && !tex) return;
  auto h = static_cast<float>(s.height);
  if (tex && s.copyPlainQuads) {
    if (std::optional<PlainQuad> q = AsPlainQuad(vertices, indices, indexCount, texture->Width(), texture->Height(), h)) {
      SDL_BlendMode mode = s.ModeFor(blend);
      if (SDL_SetTextureBlendMode(tex, mode) != 0) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(tex, ToByte(q->color.r), ToByte(q->color.g), ToByte(q->color.b));
      SDL_SetTextureAlphaMod(tex, ToByte(q->color.a));
      if (q->angle == 0 && q->flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(s.renderer, tex, &q->src, &q->dst);
      } else {
        SDL_RenderCopyExF(s.renderer, tex, &q->src, &q->dst, q->angle, nullptr, q->flip);
      }
      // Triangles carry their colour in the vertices; the texture's own stays neutral for them.
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      return;
    }
  }
  const auto toSdl = [h](const Vertex& v) -> SDL_Vertex {
    return {{v.position.x, h - v.position.y},
            {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
            {v.uv.x, v.uv.y}};
  };
  if (tex && QuarterTurned(vertices, indices, indexCount)) {
    // Triangles that share no corner are never taken for a rectangle.
    s.scratch.resize(indexCount);
    s.scratchIndices.resize(indexCount);
    for (size_t i = 0; i < indexCount; ++i) {
      const auto k = static_cast<size_t>(indices[i]);
      if (k >= vertices.size()) return;
      s.scratch[i] = toSdl(vertices[k]);
      s.scratchIndices[i] = static_cast<int>(i);
    }
    indices = s.scratchIndices;
  } else {
    s.scratch.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) s.scratch[i] = toSdl(vertices[i]);
  }
  SDL_BlendMode mode = s.ModeFor(blend);
  int status = tex ? SDL_SetTextureBlendMode(tex, mode) : SDL_SetRenderDrawBlendMode(s.renderer, mode);
  if (status != 0) {
    // The software renderer has no custom blend modes; premultiplied art then draws as plain alpha.
    mode = SDL_BLENDMODE_BLEND;
    if (tex) {
      SDL_SetTextureBlendMode(tex, mode);
    } else {
      SDL_SetRenderDrawBlendMode(s.renderer, mode);
    }
  }
  if (SDL_RenderGeometry(s.renderer, tex, s.scratch.data(), static_cast<int>(s.scratch.size()), indices.data(),
                         static_cast<int>(indexCount)) != 0 &&
      !s.warnedGeometry) {
    s.warnedGeometry = true;
    LogWarning("SDL_RenderGeometry failed for '" + tag.path + "': " + SDL_GetError());
  }
}

void SdlRenderBackend::SetCopyPlainQuads(bool on) { impl_->copyPlainQuads = on; }

void SdlRenderBackend::ForgetTexture(std::uint64_t textureId) { impl_->Forget(textureId); }

}  // namespace engine
