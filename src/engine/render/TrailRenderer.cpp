/*
 * Records where a moving entity has been and draws the path as a fading ribbon. The late update
 * stores timed positions; Emit drops the expired ones, copies the rest with the current head into
 * a strip, derives width and colour from age, and passes the mesh to the backend.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

// Points are stored in order of birth, so the loop can stop at the first one still alive.
void TrailRenderer::DropExpired(float now) {
  while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
}

void TrailRenderer::Sample() {
  float now = Time::Elapsed();
  DropExpired(now);
  if (!emitting) return;
  Vec3 p = GetTransform().Position();
  if (points_.empty() || Vec3::Distance(points_.back().position, p) >= minVertexDistance) {
    points_.push_back({p, now});
  }
}

void TrailRenderer::Emit(RenderContext& ctx) {
  if (!ctx.backend || time <= 0) return;
  float now = Time::Elapsed();
  DropExpired(now);
  strip_.clear();
  // u is the age as a fraction of the lifetime: with time 0.5, a point 0.125 s old gets 0.25, and
  // widths 0.2 to 0 give 0.15 there.
  for (const Point& p : points_) strip_.push_back({p.position, 0, {}, std::clamp((now - p.born) / time, 0.0f, 1.0f)});
  // The head follows the entity between dropped points, so the trail never lags behind it.
  if (emitting) {
    Vec3 head = GetTransform().Position();
    if (strip_.empty() || Vec3::Distance(strip_.back().position, head) > 0) strip_.push_back({head, 0, {}, 0});
  }
  if (strip_.size() < 2) return;
  // Oldest first in the deque; age 0 at the head takes the start width and colour.
  for (StripPoint& s : strip_) {
    s.width = Lerp(startWidth, endWidth, s.u);
    s.color = Color::Lerp(startColor, endColor, s.u);
  }
  vertices_.clear();
  indices_.clear();
  BuildStrip(strip_, false, ctx.worldToScreen, vertices_, indices_);
  // BuildStrip adds nothing when the points lie too close together to form a segment.
  if (indices_.empty()) return;
  DrawTag tag;
  if (ctx.backend->RecordsTags()) {
    tag.path = GetTransform().Path();
    tag.sprite = texture ? texture->Name() : "trail";
    Vec2 lo = strip_[0].position.XY(), hi = lo;
    for (const StripPoint& s : strip_) {
      lo = {std::min(lo.x, s.position.x), std::min(lo.y, s.position.y)};
      hi = {std::max(hi.x, s.position.x), std::max(hi.y, s.position.y)};
    }
    tag.worldRect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    tag.sortingLayer = sortingLayer;
    tag.sortingOrder = sortingOrder;
  }
  ctx.backend->DrawTriangles(texture.get(), vertices_, indices_, blend, tag);
}

}  // namespace engine
