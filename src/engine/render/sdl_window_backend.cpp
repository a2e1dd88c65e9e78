#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/SdlWindowBackend.h"

namespace engine {

Result<std::unique_ptr<SdlWindowBackend>> SdlWindowBackend::Create(void* sdlWindow) {
  auto* window = static_cast<SDL_Window*>(sdlWindow);
  if (!window) return Error{"no window to draw into"};
  bool accelerated = true;
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!r) {
    LogInfo(std::string("accelerated renderer unavailable (") + SDL_GetError() + "); using the software renderer");
    accelerated = false;
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) return Error{std::string("cannot create a renderer for the window: ") + SDL_GetError()};
  std::unique_ptr<SdlWindowBackend> backend(new SdlWindowBackend());
  backend->window_ = window;
  backend->accelerated_ = accelerated;
  backend->AttachRenderer(r);
  return backend;
}

SdlWindowBackend::~SdlWindowBackend() { AttachRenderer(nullptr); }

void SdlWindowBackend::BeginFrame(int width, int height) {
  auto* r = static_cast<SDL_Renderer*>(SdlRenderer());
  if (r && width > 0 && height > 0) {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(r, &ow, &oh) == 0 && ow > 0 && oh > 0) {
      SDL_RenderSetScale(r, static_cast<float>(ow) / static_cast<float>(width),
                         static_cast<float>(oh) / static_cast<float>(height));
    }
  }
  SdlRenderBackend::BeginFrame(width, height);
}

void SdlWindowBackend::EndFrame() {
  auto* r = static_cast<SDL_Renderer*>(SdlRenderer());
  if (!r) return;
  SDL_RenderFlush(r);
  if (captureNext_) {
    captureNext_ = false;
    int ow = 0, oh = 0;
    hasCapture_ = false;
    if (SDL_GetRendererOutputSize(r, &ow, &oh) == 0 && ow > 0 && oh > 0) {
      Image img(ow, oh);
      // Read the whole output, not the scaled viewport, so a capture is always the window's pixels.
      SDL_RenderSetClipRect(r, nullptr);
      if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), ow * 4) == 0) {
        capture_ = std::move(img);
        hasCapture_ = true;
      } else {
        LogWarning(std::string("cannot read the window's pixels: ") + SDL_GetError());
      }
    }
  }
  SDL_RenderPresent(r);
}

bool SdlWindowBackend::ReadPixels(Image& out) {
  if (!hasCapture_) return false;
  out = capture_;
  return true;
}

}  // namespace engine
