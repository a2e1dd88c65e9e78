#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;

// Draws one frame: every camera by depth, each with the renderers it sees in sort order, then the
// overlay canvases in screen pixels. One per Runtime.
class RenderPipeline {
 public:
  enum class Mode {
    EveryFrame,  // the window build
    OnRequest,   // headless: only frames asked for with RequestFrame
  };

  struct Stats {
    int cameras = 0;
    int renderers = 0;  // Emit calls, overlays included
  };

  static RenderPipeline& Get();

  // Frame: BeginFrame(screen size); the screen cleared black; per camera by depth its viewport,
  // its clear, then its renderers sorted by (sorting-layer order, sorting order, far-to-near depth,
  // creation serial); then overlay renderers by (sorting order, creation serial); EndFrame.
  void RenderFrame(RenderBackend& backend);

  // Runs at the start of every frame, before any camera (interface layout). Returns an id.
  int AddPreRender(std::function<void()> fn);
  void RemovePreRender(int id);

  // Hooks RenderFrame into the runtime's render phase with this backend (nullptr detaches).
  void Attach(RenderBackend* backend, Mode mode);
  RenderBackend* Backend() const { return backend_; }
  Mode GetMode() const { return mode_; }
  // In OnRequest mode, the next render phase draws a frame.
  void RequestFrame() { requested_ = true; }
  int FramesRendered() const { return framesRendered_; }
  const Stats& LastStats() const { return stats_; }

 private:
  struct Entry {
    Renderer* renderer;
    int layerOrder;
    int order;
    float depth;
    std::uint64_t serial;
  };
  void DrawCamera(RenderBackend& backend, Camera& camera, int width, int height);
  void DrawOverlays(RenderBackend& backend, int width, int height);
  void EmitSafely(Renderer& r, RenderContext& ctx);

  RenderBackend* backend_ = nullptr;
  Mode mode_ = Mode::OnRequest;
  bool requested_ = false;
  int hookId_ = 0;
  int framesRendered_ = 0;
  int nextPreRenderId_ = 1;
  std::vector<std::pair<int, std::function<void()>>> preRender_;
  std::vector<Entry> entries_;
  Stats stats_;
};

}  // namespace engine
