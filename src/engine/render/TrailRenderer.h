#pragma once

#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/StripMesh.h"
#include "engine/render/Texture.h"

namespace engine {

// A strip left behind by a moving entity: a point is dropped whenever the entity has moved
// minVertexDistance since the last one, and each point lives `time` seconds of game time. Width
// and colour run from start at the entity to end at the oldest point.
class TrailRenderer : public Renderer {
 public:
  float time = 0.5f;
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0);
  float minVertexDistance = 0.05f;
  // While off, no new points are dropped; the old ones still age out.
  bool emitting = true;
  TexturePtr texture;
  BlendMode blend = BlendMode::Alpha;

  // Forgets every point (a respawned or teleported entity starts a fresh trail).
  void Clear() { points_.clear(); }
  int PointCount() const { return static_cast<int>(points_.size()); }

  void Emit(RenderContext& ctx) override;

 protected:
  // A pooled entity coming back must not draw a streak from where it was parked.
  void OnEnable() override { Clear(); }
  void OnLateUpdate() override { Sample(); }

 private:
  struct Point {
    Vec3 position;
    float born;
  };
  void Sample();
  void DropExpired(float now);
  std::deque<Point> points_;
  std::vector<StripPoint> strip_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
