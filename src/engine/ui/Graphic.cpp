/*
 * Builds a graphic's triangles in local space and submits them in screen space. Draw calls
 * PrepareDraw, then BuildMesh, which fills the reused mesh through PopulateMesh and passes it to
 * the entity's enabled mesh modifiers. The parts split the index list by texture, and each part
 * with indices becomes one backend draw. Cross-fades store only their end points and start time,
 * so the tint is worked out whenever it is read.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiKind.h"

namespace engine {

namespace {

// The turn of the local x axis on the screen, in (-180, 180].
float ScreenRotationDegrees(const Mat4& localToScreen) {
  // Subtracting the mapped origin cancels translation, leaving only the direction of the axis.
  const Vec3 o = localToScreen.MultiplyPoint({0, 0, 0});
  const Vec3 x = localToScreen.MultiplyPoint({1, 0, 0});
  const float degrees = std::atan2(x.y - o.y, x.x - o.x) * 180.0f / 3.14159265358979f;
  return std::fabs(degrees) < 1e-3f ? 0.0f : degrees;
}

}  // namespace

void UiMesh::Clear() {
  vertices.clear();
  indices.clear();
  parts.clear();
}

// A part's index count stays 0 until EndParts measures it, so the previous part must be closed
// before new indices arrive.
void UiMesh::BeginPart(const Texture* texture) {
  EndParts();
  parts.push_back({texture, static_cast<int>(indices.size()), 0});
}

int UiMesh::AddVertex(Vec2 position, Color color, Vec2 uv) {
  vertices.push_back({position, color, uv});
  return static_cast<int>(vertices.size()) - 1;
}

void UiMesh::AddTriangle(int a, int b, int c) {
  // Triangles added without BeginPart go into an untextured part, so they are still drawn.
  if (parts.empty()) parts.push_back({nullptr, static_cast<int>(indices.size()), 0});
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

// Emits four consecutive vertices per quad, the grouping Gradient's per-line mode steps through.
void UiMesh::AddQuad(Vec2 min, Vec2 max, Color color, Vec2 uvMin, Vec2 uvMax) {
  int a = AddVertex(min, color, uvMin);
  int b = AddVertex({min.x, max.y}, color, {uvMin.x, uvMax.y});
  int c = AddVertex(max, color, uvMax);
  int d = AddVertex({max.x, min.y}, color, {uvMax.x, uvMin.y});
  AddTriangle(a, b, c);
  AddTriangle(c, d, a);
}

void UiMesh::EndParts() {
  if (parts.empty()) return;
  Part& last = parts.back();
  last.indexCount = static_cast<int>(indices.size()) - last.firstIndex;
}

Canvas* Graphic::FindCanvas(const Entity& e) {
  for (const Entity* p = &e; p; p = p->Parent()) {
    if (auto* c = UiKind::Find<Canvas>(*p, UiKind::CANVAS)) return c;
  }
  return nullptr;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale) {
  // Must come first: it reads the fields overwritten below, so interrupting a fade continues from
  // the tint reached instead of jumping.
  tintFrom_ = CurrentTint();
  tintTo_ = target;
  fadeUnscaled_ = ignoreTimeScale;
  fadeStart_ = ignoreTimeScale ? Time::UnscaledElapsed() : Time::Elapsed();
  fadeDuration_ = std::max(0.0f, duration);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor(CurrentTint().WithAlpha(alpha), duration, ignoreTimeScale);
}

Color Graphic::CurrentTint() const {
  // A zero duration shows the target at once and avoids dividing by zero. Otherwise a 2 second
  // fade begun at 10 is a quarter done at 10.5.
  if (fadeDuration_ <= 0) return tintTo_;
  float now = fadeUnscaled_ ? Time::UnscaledElapsed() : Time::Elapsed();
  return Color::Lerp(tintFrom_, tintTo_, Clamp01((now - fadeStart_) / fadeDuration_));
}

void Graphic::PopulateMesh(UiMesh& mesh, const Rect& rect) { mesh.AddQuad(rect.Min(), rect.Max(), color); }

const UiMesh& Graphic::BuildMesh() {
  mesh_.Clear();
  RectTransform* rt = GetRect();
  PopulateMesh(mesh_, rt ? rt->LocalRect() : Rect{});
  mesh_.EndParts();
  size_t before = mesh_.indices.size();
  for (const auto& c : GetEntity().Components()) {
    // The kind flag is tested before the cast, whose result is used unchecked, so only components
    // implementing IMeshModifier may carry it.
    if (!(UiKind::Of(*c) & UiKind::MESH_MODIFIER) || !c->IsEnabled()) continue;
    dynamic_cast<IMeshModifier*>(c.get())->ModifyMesh(mesh_.vertices, mesh_.indices);
  }
  // Modifiers see only the flat lists, so part ranges are refitted when the index count changes.
  // The last part absorbs growth: parts of 6 and 6 indices with a new total of 18 become 6 and 12.
  // With a total of 3 they become 3 and 0.
  if (mesh_.indices.size() != before) {
    if (mesh_.parts.empty()) mesh_.parts.push_back({nullptr, 0, 0});
    int total = static_cast<int>(mesh_.indices.size());
    for (auto& p : mesh_.parts) {
      p.firstIndex = std::min(p.firstIndex, total);
      p.indexCount = std::clamp(p.indexCount, 0, total - p.firstIndex);
    }
    mesh_.parts.back().indexCount = total - mesh_.parts.back().firstIndex;
  }
  return mesh_;
}

void Graphic::Draw(const UiDrawContext& ctx, const Mat4& localToScreen, float alpha) {
  if (!ctx.backend) return;
  Color tint = CurrentTint();
  // Invisible graphics (faded groups, clear click catchers) still take hits but cost no draw, so
  // a mesh modifier cannot make a transparent colour visible.
  if (alpha * tint.a * color.a <= 0) return;
  PrepareDraw(ctx);
  const UiMesh& mesh = BuildMesh();
  if (mesh.indices.empty()) return;
  screen_.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vertex& v = mesh.vertices[i];
    Vec3 p = localToScreen.MultiplyPoint({v.position.x, v.position.y, 0});
    // The tint multiplies all channels, while the inherited alpha scales opacity only.
    Color c = v.color * tint;
    c.a *= alpha;
    screen_[i] = {{p.x, p.y}, c, v.uv};
  }
  DrawTag tag;
  // Paths and names cost allocations every frame; only a recorder reads them.
  if (ctx.backend->RecordsTags()) {
    tag.path = GetTransform().Path();
    tag.sprite = DrawName();
    tag.rotation = ScreenRotationDegrees(localToScreen);
  }
  tag.sortingLayer = ctx.sortingLayer;
  tag.sortingOrder = ctx.sortingOrder;
  std::span<const Vertex> allVertices(screen_);
  for (const auto& part : mesh.parts) {
    if (part.indexCount <= 0) continue;
    auto first = mesh.indices.begin() + part.firstIndex;
    auto [minIt, maxIt] = std::minmax_element(first, first + part.indexCount);
    int lo = *minIt, hi = *maxIt;
    // A part with an index outside the vertex list is skipped whole, since the subspan below would
    // run out of bounds.
    if (lo < 0 || hi >= static_cast<int>(screen_.size())) continue;
    // Each part gets only its own vertices, so a recorder sees one text line's bounds per draw.
    partIndices_.assign(first, first + part.indexCount);
    // Indices are rebased to the subspan: 4 to 7 become 0 to 3 when the lowest vertex is 4.
    for (int& i : partIndices_) i -= lo;
    auto vertices = allVertices.subspan(static_cast<size_t>(lo), static_cast<size_t>(hi - lo + 1));
    Vec2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
    for (const Vertex& v : vertices) {
      min = {std::min(min.x, v.position.x), std::min(min.y, v.position.y)};
      max = {std::max(max.x, v.position.x), std::max(max.y, v.position.y)};
    }
    tag.worldRect = {min.x, min.y, max.x - min.x, max.y - min.y};
    ctx.backend->DrawTriangles(part.texture, vertices, partIndices_, BlendMode::Alpha, tag);
  }
}

// Only the rectangle counts, not the mesh or its colour; without a RectTransform nothing is hit.
bool Graphic::HitTestLocal(Vec2 local) const {
  RectTransform* rt = GetRect();
  return rt && rt->LocalRect().Contains(local);
}

}  // namespace engine
