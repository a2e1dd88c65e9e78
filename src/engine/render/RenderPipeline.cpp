/*
 * Runs a frame from the pre-render steps through the cameras to the overlays. Attach puts this
 * into the runtime's render phase, where the mode decides whether a frame is drawn. DrawCamera and
 * DrawOverlays both refill the shared entries_ list, sort it and pass its entries to EmitSafely,
 * so neither may run while the other is looping.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldClip.h"

namespace engine {

RenderPipeline& RenderPipeline::Get() { return Runtime::Current().Service<RenderPipeline>(); }

int RenderPipeline::AddPreRender(std::function<void()> fn) {
  int id = nextPreRenderId_++;
  preRender_.emplace_back(id, std::move(fn));
  return id;
}

void RenderPipeline::RemovePreRender(int id) {
  preRender_.erase(std::remove_if(preRender_.begin(), preRender_.end(), [id](const auto& p) { return p.first == id; }),
                   preRender_.end());
}

void RenderPipeline::Attach(RenderBackend* backend, Mode mode) {
  backend_ = backend;
  mode_ = mode;
  // The hook reads backend_ and mode_ when it runs, so a later Attach takes effect without a
  // second hook, and nullptr leaves the hook in place but idle.
  if (hookId_ != 0 || !backend) return;
  hookId_ = Runtime::Current().AddHook(Phase::Render, [this]() {
    if (!backend_) return;
    if (mode_ == Mode::OnRequest && !requested_) return;
    // Cleared before drawing, so a request made during the frame survives for the next render
    // phase.
    requested_ = false;
    RenderFrame(*backend_);
  });
}

void RenderPipeline::EmitSafely(Renderer& r, RenderContext& ctx) {
  // No exception may cross the frame loop; one broken renderer must not blank the frame.
  try {
    r.Emit(ctx);
    ++stats_.renderers;
  } catch (const std::exception& e) {
    LogError("renderer '" + r.GetTransform().Path() + "' failed: " + e.what());
  } catch (...) {
    LogError("renderer '" + r.GetTransform().Path() + "' failed");
  }
}

void RenderPipeline::RenderFrame(RenderBackend& backend) {
  stats_ = {};
  // Iterates over a copy, since a step may add or remove steps while it runs. Such changes count
  // from the next frame; a step removed now still runs in this one.
  auto pre = preRender_;
  for (auto& [id, fn] : pre) {
    try {
      fn();
    } catch (const std::exception& e) {
      LogError(std::string("pre-render step failed: ") + e.what());
    }
  }
  int width = Screen::Width(), height = Screen::Height();
  backend.BeginFrame(width, height);
  backend.SetViewport({0, 0, width, height});
  backend.SetClip(std::nullopt);
  // Cleared first so letterbox bars and uncovered screen are the same black on every backend.
  backend.Clear(Color::Black());
  for (Camera* cam : Camera::AllByDepth()) {
    if (auto* fit = cam->GetComponent<CameraFit>(); fit && fit->IsEnabled()) fit->Apply();
    DrawCamera(backend, *cam, width, height);
    ++stats_.cameras;
  }
  DrawOverlays(backend, width, height);
  backend.EndFrame();
  ++framesRendered_;
}

void RenderPipeline::DrawCamera(RenderBackend& backend, Camera& camera, int width, int height) {
  RectInt vp = camera.PixelRect();
  // A camera with an empty viewport neither clears nor draws, though RenderFrame still counts it.
  if (vp.width <= 0 || vp.height <= 0) return;
  backend.SetViewport(vp);
  backend.SetClip(std::nullopt);
  if (camera.clearFlags == CameraClearFlags::SolidColor) backend.Clear(camera.backgroundColor);

  entries_.clear();
  for (const auto& ref : Renderer::All()) {
    Renderer* r = ref.Get();
    if (!r || !r->IsActiveAndEnabled() || r->IsOverlay() || !camera.SeesLayer(r->GetEntity().layer)) continue;
    entries_.push_back({r, SortingLayers::Order(r->sortingLayer), r->sortingOrder, r->SortDepth(), r->Serial()});
  }
  // With equal layer and order, depth 10 is drawn before depth 2, so the nearer one lands on top.
  // std::sort is not stable; the serial settles ties so that equal renderers do not swap places
  // between frames.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.layerOrder != b.layerOrder) return a.layerOrder < b.layerOrder;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // farther first
    return a.serial < b.serial;
  });

  RenderContext ctx;
  ctx.backend = &backend;
  ctx.camera = &camera;
  ctx.worldToScreen = camera.WorldToScreenMatrix();
  ctx.viewport = vp;
  ctx.screenWidth = width;
  ctx.screenHeight = height;
  for (const Entry& e : entries_) {
    if (auto clip = WorldClip::For(e.renderer->GetTransform(), ctx)) backend.SetClip(clip);
    EmitSafely(*e.renderer, ctx);
    // A renderer may set a clip for itself; the next one starts unclipped in the camera's viewport.
    backend.SetViewport(vp);
    backend.SetClip(std::nullopt);
  }
}

void RenderPipeline::DrawOverlays(RenderBackend& backend, int width, int height) {
  entries_.clear();
  for (const auto& ref : Renderer::All()) {
    Renderer* r = ref.Get();
    if (!r || !r->IsActiveAndEnabled() || !r->IsOverlay()) continue;
    // Layer and depth are filled with 0 because the overlay sort does not compare them.
    entries_.push_back({r, 0, r->sortingOrder, 0, r->Serial()});
  }
  if (entries_.empty()) return;
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.serial < b.serial;
  });
  RectInt full{0, 0, width, height};
  RenderContext ctx;
  ctx.backend = &backend;
  ctx.camera = nullptr;
  // Overlay positions are already screen pixels, so the identity leaves them unchanged.
  ctx.worldToScreen = Mat4::Identity();
  ctx.viewport = full;
  ctx.screenWidth = width;
  ctx.screenHeight = height;
  for (const Entry& e : entries_) {
    // Set before each renderer, because the last camera or the previous overlay may have left its
    // own viewport or clip behind.
    backend.SetViewport(full);
    backend.SetClip(std::nullopt);
    EmitSafely(*e.renderer, ctx);
  }
}

}  // namespace engine
