/*
 * Turns a sprite into screen triangles. Emit builds quads in local space around the pivot, moves
 * them to pixels in place, adjusts them and submits them as one draw. The vertex and index buffers
 * are members, cleared before each rebuild.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/render/SpriteMesh.h"

namespace engine {

namespace {

Rect BoundsOf(const Mat4& m, Rect r) {
  // All four corners are needed, as a rotation can make any of them the extreme one.
  Vec3 c[4] = {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x, r.YMax(), 0}),
               m.MultiplyPoint({r.XMax(), r.YMax(), 0}), m.MultiplyPoint({r.XMax(), r.y, 0})};
  Vec2 lo = c[0].XY(), hi = lo;
  for (const Vec3& p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

Rect SpriteRenderer::LocalRect() const {
  if (!sprite) return {};
  Vec2 s = drawMode == SpriteDrawMode::Sliced ? size : sprite->SizeInUnits();
  // The pivot is a fraction of the size: pivot (0.5, 0) with size 2 x 4 gives {-1, 0, 2, 4}.
  return {-sprite->pivot.x * s.x, -sprite->pivot.y * s.y, s.x, s.y};
}

Rect SpriteRenderer::WorldBounds() const { return BoundsOf(GetTransform().LocalToWorld(), LocalRect()); }

void SpriteRenderer::Emit(RenderContext& ctx) {
  if (!sprite || !ctx.backend || color.a <= 0) return;
  vertices_.clear();
  indices_.clear();
  Rect local = LocalRect();
  const bool sliced = drawMode == SpriteDrawMode::Sliced && sprite->HasBorder();
  if (sliced) {
    AppendSlicedSprite(*sprite, local, 1.0f / std::max(sprite->pixelsPerUnit, 1e-6f), color, vertices_, indices_);
  } else {
    AppendSpriteQuad(*sprite, local, color, vertices_, indices_);
  }
  Mat4 toWorld = GetTransform().LocalToWorld();
  Mat4 toScreen = ctx.worldToScreen * toWorld;
  // Flipping mirrors the picture about the pivot.
  float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
  for (Vertex& v : vertices_) {
    Vec3 p = toScreen.MultiplyPoint({v.position.x * fx, v.position.y * fy, 0});
    v.position = {p.x, p.y};
  }
  // Snapping needs positions in pixels, and the diagonal is chosen last because flips and turns
  // change which corner is top-left.
  if (sliced) SnapUprightQuadsToPixels(toScreen, vertices_);
  AlignQuadDiagonals(vertices_, indices_);
  DrawTag tag;
  if (ctx.backend->RecordsTags()) {
    tag.path = GetTransform().Path();
    tag.sprite = sprite->name;
    tag.worldRect = BoundsOf(toWorld, local);
    tag.sortingLayer = sortingLayer;
    tag.sortingOrder = sortingOrder;
  }
  ctx.backend->DrawTriangles(sprite->texture.get(), vertices_, indices_, blend, tag);
}

}  // namespace engine
