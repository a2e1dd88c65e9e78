#pragma once

#include "engine/render/SdlRenderBackend.h"

namespace engine {

// Draws with SDL's software renderer into a surface of the frame's size: real pixels with no video
// subsystem, for headless tests and screenshots.
class SoftwareBackend final : public SdlRenderBackend {
 public:
  SoftwareBackend();
  ~SoftwareBackend() override;

  // A new size makes a new surface (and re-uploads textures on their next use).
  void BeginFrame(int width, int height) override;
  void EndFrame() override;
  bool ReadPixels(Image& out) override;

 private:
  void* surface_ = nullptr;  // SDL_Surface
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
};

}  // namespace engine
