#pragma once

#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/StripMesh.h"
#include "engine/render/Texture.h"

namespace engine {

// A strip through a list of points. Width and colour run from start to end along the strip's
// length. Positions are world coordinates, or the entity's local ones with useWorldSpace off.
class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;
  // Joins the last point back to the first.
  bool loop = false;
  // Optional; u runs 0 to 1 along the strip, v across it.
  TexturePtr texture;
  BlendMode blend = BlendMode::Alpha;

  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
  void Emit(RenderContext& ctx) override;

 private:
  std::vector<StripPoint> points_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
