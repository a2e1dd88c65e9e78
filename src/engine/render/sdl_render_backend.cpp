#include <SDL.h>

#include <algorithm>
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

void SdlRenderBackend::ForgetTexture(std::uint64_t textureId) { impl_->Forget(textureId); }

}  // namespace engine
