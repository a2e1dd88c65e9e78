/*
 * Turns a polyline into triangles in three passes: near-duplicate points are dropped, each point
 * left gives one vertex on either side of the line, and each segment joins two such pairs with two
 * triangles. Output is appended, so several strips can share the same buffers.
 */
#include "engine/render/StripMesh.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float MIN_SEGMENT = 1e-3f;
constexpr float MITER_LIMIT = 2.0f;

Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }

}  // namespace

void BuildStrip(std::span<const StripPoint> points, bool loop, const Mat4& worldToScreen, std::vector<Vertex>& vertices,
                std::vector<int>& indices) {
  std::vector<StripPoint> pts;
  pts.reserve(points.size());
  for (const StripPoint& p : points) {
    if (pts.empty() || (p.position.XY() - pts.back().position.XY()).Length() >= MIN_SEGMENT) pts.push_back(p);
  }
  // A loop that repeats its first point at the end would otherwise get a closing segment with no
  // direction.
  if (loop && pts.size() > 2 && (pts.front().position.XY() - pts.back().position.XY()).Length() < MIN_SEGMENT) {
    pts.pop_back();
  }
  size_t n = pts.size();
  if (n < 2) return;
  // A two-point loop is drawn open, since closing it would lay a second quad over the first.
  bool closed = loop && n > 2;
  auto base = static_cast<int>(vertices.size());
  for (size_t i = 0; i < n; ++i) {
    bool hasPrev = i > 0 || closed;
    bool hasNext = i + 1 < n || closed;
    Vec2 p = pts[i].position.XY();
    Vec2 dPrev, dNext;
    if (hasPrev) dPrev = (p - pts[(i + n - 1) % n].position.XY()).Normalized();
    if (hasNext) dNext = (pts[(i + 1) % n].position.XY() - p).Normalized();
    if (!hasPrev) dPrev = dNext;
    if (!hasNext) dNext = dPrev;
    Vec2 normal = (Perp(dPrev) + Perp(dNext)).Normalized();
    float scale = 1.0f;
    if (normal.SqrLength() < 0.5f) {
      // A full reversal: the two normals cancel, so fall back to the incoming one.
      normal = Perp(dPrev);
    } else {
      float cosHalf = Vec2::Dot(normal, Perp(dPrev));
      // Widening by 1 / cosHalf keeps the strip's width through a bend: a 90 degree turn gives 1 /
      // 0.707 = 1.41, and the cap of 2 is reached at 120 degrees.
      scale = std::min(MITER_LIMIT, 1.0f / std::max(cosHalf, 1.0f / MITER_LIMIT));
    }
    Vec2 offset = normal * (pts[i].width * 0.5f * scale);
    float z = pts[i].position.z;
    Vec3 a = worldToScreen.MultiplyPoint(Vec3(p + offset, z));
    Vec3 b = worldToScreen.MultiplyPoint(Vec3(p - offset, z));
    vertices.push_back({{a.x, a.y}, pts[i].color, {pts[i].u, 0}});
    vertices.push_back({{b.x, b.y}, pts[i].color, {pts[i].u, 1}});
  }
  size_t segments = closed ? n : n - 1;
  for (size_t s = 0; s < segments; ++s) {
    int i0 = base + static_cast<int>(2 * s);
    // The modulo serves closed strips: with n = 4, segment 3 joins vertices 6 and 7 back to 0 and
    // 1.
    int i1 = base + static_cast<int>(2 * ((s + 1) % n));
    indices.insert(indices.end(), {i0, i0 + 1, i1 + 1, i1 + 1, i1, i0});
  }
}

}  // namespace engine
