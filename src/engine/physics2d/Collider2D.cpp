/*
 * Tests a point or a ray against boxes and circles in the world x-y plane, and keeps each collider
 * registered with Physics2d while it is enabled. Both box tests start from Kept(), which
 * recomputes the corners only after a move or a changed size or offset, and both rely on those
 * corners running counter-clockwise. Circles keep nothing and read the transform on every call.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

#include "engine/physics2d/Physics2d.h"

namespace engine {

namespace {

// Positive when b points counter-clockwise of a, zero when they are parallel.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Twice the signed area: positive when the corners run counter-clockwise.
float SignedArea2(const Vec2 c[4]) {
  // A unit square counter-clockwise from (0,0) sums 0 + 1 + 1 + 0 = 2.
  float a = 0;
  for (int i = 0; i < 4; ++i) a += Cross(c[i], c[(i + 1) % 4]);
  return a;
}

// Below this (in square world units) a box has collapsed to a line and holds nothing.
constexpr float MIN_AREA = 1e-12f;

}  // namespace

void Collider2D::OnEnable() { Physics2d::Register(*this); }
void Collider2D::OnDisable() { Physics2d::Unregister(*this); }

void BoxCollider2D::ComputeCorners(const Mat4& toWorld, Vec2 out[4]) const {
  const Vec2 h = size / 2;
  // Counter-clockwise from the lower left. Swapping corners 1 and 3 later reverses that order and
  // leaves corner 0 in place.
  const Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  // One world matrix for the four corners: what TransformPoint would build for each.
  for (int i = 0; i < 4; ++i) out[i] = toWorld.MultiplyPoint(Vec3{offset + local[i], 0}).XY();
  // A negative scale mirrors the box; the tests below assume counter-clockwise corners.
  if (SignedArea2(out) < 0) std::swap(out[1], out[3]);
}

const BoxCollider2D::KeptCorners& BoxCollider2D::Kept() const {
  const Transform& t = GetTransform();
  // The bitwise comparison counts 0 and -0 as a change, which costs one recomputation but never
  // reuses corners of a different input.
  const bool same = kept_.valid && t.UnmovedSince(kept_.movedStamp) &&
                    std::memcmp(&size, &kept_.size, sizeof(Vec2)) == 0 &&
                    std::memcmp(&offset, &kept_.offset, sizeof(Vec2)) == 0;
  if (!same) {
    kept_.valid = true;
    kept_.movedStamp = Transform::MoveStamp();
    kept_.size = size;
    kept_.offset = offset;
    ComputeCorners(t.LocalToWorld(), kept_.corners);
    kept_.area2 = SignedArea2(kept_.corners);
  }
#ifndef NDEBUG
  else {
    Vec2 full[4];
    ComputeCorners(t.LocalToWorld(), full);
    if (std::memcmp(full, kept_.corners, sizeof(full)) != 0 || SignedArea2(full) != kept_.area2) {
      LogError("the kept corners of the box collider on " + t.Path() + " differ from its transform's");
      std::abort();
    }
  }
#endif
  return kept_;
}

void BoxCollider2D::WorldCorners(Vec2 out[4]) const {
  const KeptCorners& k = Kept();
  std::copy(k.corners, k.corners + 4, out);
}

bool BoxCollider2D::ContainsPoint(Vec2 world) const {
  const KeptCorners& k = Kept();
  if (k.area2 <= MIN_AREA) return false;
  const Vec2* c = k.corners;
  for (int i = 0; i < 4; ++i) {
    // A negative cross product puts the point to the right of an edge, so outside; a point exactly
    // on an edge counts as inside.
    if (Cross(c[(i + 1) % 4] - c[i], world - c[i]) < 0) return false;
  }
  return true;
}

std::optional<float> BoxCollider2D::RaycastDistance(Vec2 origin, Vec2 direction, float maxDistance) const {
  const KeptCorners& k = Kept();
  if (k.area2 <= MIN_AREA) return std::nullopt;
  const Vec2* c = k.corners;
  // Clip the ray against each edge's half-plane (Cyrus-Beck); what is left starts at the entry.
  float enter = 0, exit = maxDistance;
  for (int i = 0; i < 4; ++i) {
    const Vec2 e = c[(i + 1) % 4] - c[i];
    const Vec2 outward{e.y, -e.x};
    // Negative when the origin lies beyond this edge. For a box from (0,0) to (1,1) and a ray from
    // (-1,0.5) along (1,0), the left edge gives -1 / -1 = 1 as entry and the right edge 2 / 1 = 2
    // as exit.
    const float num = Vec2::Dot(outward, c[i] - origin);
    const float den = Vec2::Dot(outward, direction);
    if (den == 0) {
      if (num < 0) return std::nullopt;  // parallel to the edge and outside it
      continue;
    }
    const float t = num / den;
    if (den < 0) {
      enter = std::max(enter, t);
    } else {
      exit = std::min(exit, t);
    }
    if (enter > exit) return std::nullopt;
  }
  // Still 0 when the origin was inside, as no edge then raises it.
  return enter;
}

Vec2 CircleCollider2D::WorldCentre() const { return GetTransform().TransformPoint(Vec3{offset, 0}).XY(); }

float CircleCollider2D::WorldRadius() const {
  const Vec3 s = GetTransform().LossyScale();
  // Absolute values keep a mirrored circle's radius from turning negative.
  return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::ContainsPoint(Vec2 world) const {
  const float r = WorldRadius();
  return (world - WorldCentre()).SqrLength() <= r * r;
}

std::optional<float> CircleCollider2D::RaycastDistance(Vec2 origin, Vec2 direction, float maxDistance) const {
  const float r = WorldRadius();
  const Vec2 rel = origin - WorldCentre();
  const float c = rel.SqrLength() - r * r;
  if (c <= 0) return 0.0f;
  // With a unit direction the hits solve t² + 2bt + c = 0. Radius 1 at the origin, seen from
  // (-3,0) along (1,0), has b = -3, c = 8 and disc = 1, so the nearer hit is 3 - 1 = 2.
  const float b = Vec2::Dot(rel, direction);
  const float disc = b * b - c;
  if (disc < 0) return std::nullopt;
  const float t = -b - std::sqrt(disc);
  // The origin is outside by now, so a negative t means the whole circle lies behind it.
  if (t < 0 || t > maxDistance) return std::nullopt;
  return t;
}

}  // namespace engine
