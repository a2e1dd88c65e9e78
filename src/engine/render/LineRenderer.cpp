/*
 * Turns a list of points into a textured or plain strip and hands it to the backend as triangles.
 * Each call rebuilds the points in world space, spreads width and colour over the strip's length,
 * and lets BuildStrip make the mesh. The working vectors are members, so their capacity is reused.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

namespace engine {

void LineRenderer::Emit(RenderContext& ctx) {
  if (!ctx.backend || positions.size() < 2) return;
  Mat4 toWorld = useWorldSpace ? Mat4::Identity() : GetTransform().LocalToWorld();
  points_.clear();
  float total = 0;
  for (size_t i = 0; i < positions.size(); ++i) {
    Vec3 p = toWorld.MultiplyPoint(positions[i]);
    // Until the total is known, u holds the distance travelled so far.
    if (i > 0) total += Vec3::Distance(p, points_.back().position);
    points_.push_back({p, 0, {}, total});
  }
  // The closing segment counts toward the length, so the gradient ends where the loop closes.
  float length = total + (loop ? Vec3::Distance(points_.back().position, points_.front().position) : 0.0f);
  for (StripPoint& p : points_) {
    // Segments of 3 and 1 units give t 0, 0.75 and 1. When all points coincide, t stays 0.
    float t = length > 0 ? p.u / length : 0.0f;
    p.width = Lerp(startWidth, endWidth, t);
    p.color = Color::Lerp(startColor, endColor, t);
    p.u = t;
  }
  vertices_.clear();
  indices_.clear();
  BuildStrip(points_, loop, ctx.worldToScreen, vertices_, indices_);
  if (indices_.empty()) return;
  DrawTag tag;
  if (ctx.backend->RecordsTags()) {
    tag.path = GetTransform().Path();
    tag.sprite = texture ? texture->Name() : "line";
    Vec2 lo = points_[0].position.XY(), hi = lo;
    for (const StripPoint& p : points_) {
      lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
      hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
    }
    tag.worldRect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    tag.sortingLayer = sortingLayer;
    tag.sortingOrder = sortingOrder;
  }
  ctx.backend->DrawTriangles(texture.get(), vertices_, indices_, blend, tag);
}

}  // namespace engine
