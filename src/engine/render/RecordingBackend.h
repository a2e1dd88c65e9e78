#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// One DrawTriangles call as the recorder saw it.
struct DrawRecord {
  DrawTag tag;
  std::string texture;  // texture name, empty for untextured draws
  int vertexCount = 0;
  int indexCount = 0;
  Rect bounds;  // of the vertices, in screen pixels (origin bottom-left)
  BlendMode blend = BlendMode::Alpha;
  RectInt viewport;
  std::optional<RectInt> clip;
};

// A backend with no pixels: it keeps the draw list of the frame being drawn (or last drawn) for
// tests to assert on, in draw order.
class RecordingBackend final : public RenderBackend {
 public:
  void BeginFrame(int width, int height) override;
  void Clear(Color color) override { clears_.push_back(color); }
  void SetViewport(RectInt viewport) override { viewport_ = viewport; }
  void SetClip(std::optional<RectInt> clip) override { clip_ = clip; }
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                     BlendMode blend, const DrawTag& tag) override;
  void EndFrame() override { ++framesEnded_; }
  bool ReadPixels(Image& /*out*/) override { return false; }
  bool RecordsTags() const override { return true; }

  const std::vector<DrawRecord>& Draws() const { return draws_; }
  const std::vector<Color>& Clears() const { return clears_; }
  // Entity paths in draw order.
  std::vector<std::string> Paths() const;
  // The first draw of the entity at `path`, nullptr when it was not drawn.
  const DrawRecord* Find(std::string_view path) const;
  int FramesEnded() const { return framesEnded_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  std::vector<DrawRecord> draws_;
  std::vector<Color> clears_;
  RectInt viewport_;
  std::optional<RectInt> clip_;
  int width_ = 0;
  int height_ = 0;
  int framesEnded_ = 0;
};

}  // namespace engine
