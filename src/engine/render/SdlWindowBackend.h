#pragma once

#include <memory>

#include "engine/core/Result.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {

// Draws into a window made by the platform module. An accelerated renderer without vsync is tried
// first (frames are paced by the app); when that fails, as it does under SDL_VIDEODRIVER=dummy,
// the software renderer on the window surface is used.
class SdlWindowBackend final : public SdlRenderBackend {
 public:
  // `sdlWindow` is an SDL_Window*; the window must outlive the backend.
  static Result<std::unique_ptr<SdlWindowBackend>> Create(void* sdlWindow);
  ~SdlWindowBackend() override;

  // The frame is drawn at width x height and scaled to the window's drawable size.
  void BeginFrame(int width, int height) override;
  // Presents the frame.
  void EndFrame() override;
  // Pixels of the last frame drawn after CaptureNextFrame (read just before presenting, since a
  // presented back buffer is undefined); false when none was captured.
  bool ReadPixels(Image& out) override;
  void CaptureNextFrame() { captureNext_ = true; }
  bool Accelerated() const { return accelerated_; }

 private:
  SdlWindowBackend() = default;
  void* window_ = nullptr;
  bool accelerated_ = false;
  bool captureNext_ = false;
  bool hasCapture_ = false;
  Image capture_;
};

}  // namespace engine
