/*
 * Draws frames on the CPU into an SDL surface in memory and copies the finished pixels out as an
 * Image. BeginFrame rebuilds the surface and its software renderer when the size changes, then
 * passes control to the base SDL backend. The renderer draws into the surface, so it is detached
 * before the surface is freed.
 */
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/SoftwareBackend.h"

namespace engine {

SoftwareBackend::SoftwareBackend() = default;

SoftwareBackend::~SoftwareBackend() {
  AttachRenderer(nullptr);
  if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
}

void SoftwareBackend::BeginFrame(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (!surface_ || width != surfaceWidth_ || height != surfaceHeight_) {
    AttachRenderer(nullptr);
    if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
    surface_ = nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
      LogError(std::string("software renderer unavailable: ") + SDL_GetError());
      if (s) SDL_FreeSurface(s);
      // A clamped size is at least 1, so zero here makes the next frame try again.
      surfaceWidth_ = surfaceHeight_ = 0;
    } else {
      surface_ = s;
      surfaceWidth_ = width;
      surfaceHeight_ = height;
      AttachRenderer(r);
    }
  }
  SdlRenderBackend::BeginFrame(width, height);
}

void SoftwareBackend::EndFrame() {
  if (auto* r = static_cast<SDL_Renderer*>(SdlRenderer())) SDL_RenderFlush(r);
}

bool SoftwareBackend::ReadPixels(Image& out) {
  auto* s = static_cast<SDL_Surface*>(surface_);
  if (!s) return false;
  // SDL batches draw calls; pending ones must land in the surface before it is copied.
  if (auto* r = static_cast<SDL_Renderer*>(SdlRenderer())) SDL_RenderFlush(r);
  out = Image(s->w, s->h);
  SDL_LockSurface(s);
  const auto* src = static_cast<const std::uint8_t*>(s->pixels);
  size_t row = static_cast<size_t>(s->w) * 4;
  // Copied row by row because pitch can exceed width * 4.
  for (int y = 0; y < s->h; ++y) std::memcpy(out.PixelAt(0, y), src + static_cast<ptrdiff_t>(y) * s->pitch, row);
  SDL_UnlockSurface(s);
  return true;
}

}  // namespace engine
