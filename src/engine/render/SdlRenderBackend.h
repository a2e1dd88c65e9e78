#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "engine/render/RenderBackend.h"

namespace engine {

// What the window and the software backends share: SDL_RenderGeometry on an SDL_Renderer, an
// upload cache keyed by texture id and version, and the flip from our bottom-left screen origin
// to SDL's top-left one. The viewport is kept as a clip rectangle so vertices stay in absolute
// screen pixels.
class SdlRenderBackend : public RenderBackend {
 public:
  ~SdlRenderBackend() override;

  void BeginFrame(int width, int height) override;
  void Clear(Color color) override;
  void SetViewport(RectInt viewport) override;
  void SetClip(std::optional<RectInt> clip) override;
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                     BlendMode blend, const DrawTag& tag) override;
  void ForgetTexture(std::uint64_t textureId) override;

  // Largest texture side the renderer takes; 0 means unlimited (as SDL reports it).
  int MaxTextureSize() const;
  // Texture uploads so far (first uses and re-uploads after a change).
  int UploadCount() const;
  // The SDL renderer's name ("software", "opengl", …), empty before one exists.
  const char* RendererName() const;
  // For SDL's software renderer (the window turns it on there): quads that are plain pictures
  // (upright or turned, tinted, faded, mirrored) and plain filled rectangles are drawn as copies
  // of texture rectangles and filled rectangles, placed and sampled as SDL's triangle blitter
  // would draw them; other meshes (gradients, strips) stay triangles. A copy costs a fraction of
  // two triangles there. Copies that SDL scales through a buffer of its own on every draw (its
  // own copies of upright sprites, copies across the window's edge) come from scaled pictures
  // kept for sizes that come again, the same pixels without that buffer.
  void SetCopyQuads(bool on);
  // Quads drawn as copies so far, and copies SDL makes itself that were drawn from a kept scaled
  // picture.
  int CopiedQuadCount() const;
  int KeptScaledDrawCount() const;

  struct Impl;

 protected:
  SdlRenderBackend();
  // Takes ownership of an SDL_Renderer (void* keeps SDL out of this header); nullptr drops it.
  void AttachRenderer(void* sdlRenderer);
  void* SdlRenderer() const;
  int FrameWidth() const;
  int FrameHeight() const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
