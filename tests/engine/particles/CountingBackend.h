#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace particletest {

// Keeps every DrawTriangles call; draws nothing.
class CountingBackend final : public engine::RenderBackend {
 public:
  struct Draw {
    const engine::Texture* texture = nullptr;
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;
    engine::BlendMode blend = engine::BlendMode::Alpha;
    engine::DrawTag tag;
  };
  std::vector<Draw> draws;

  void BeginFrame(int, int) override {}
  void Clear(engine::Color) override {}
  void SetViewport(engine::RectInt) override {}
  void SetClip(std::optional<engine::RectInt>) override {}
  void DrawTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                     std::span<const int> indices, engine::BlendMode blend, const engine::DrawTag& tag) override {
    draws.push_back({texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}, blend, tag});
  }
  void EndFrame() override {}
  bool ReadPixels(engine::Image&) override { return false; }
  bool RecordsTags() const override { return true; }
};

}  // namespace particletest
