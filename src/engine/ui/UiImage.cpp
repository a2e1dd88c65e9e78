/*
 * Turns a sprite and a rectangle into quads or a triangle fan, and reports the sprite's size to
 * layout. PopulateMesh opens one mesh part on the sprite's texture and hands over to the method
 * for the image type; Sliced falls back to Simple when there is no border. Sprite coordinates are
 * in pixels with y upwards, and Uv flips them for the texture, whose v runs downwards. Without a
 * sprite the shapes are still drawn, with no texture.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Vec2 Divide(Vec2 a, Vec2 b) { return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0}; }

// The point on the rectangle's edge in direction `degrees` from its centre, measured in the
// rectangle's own normalised square so a fill angle means the same on any aspect.
Vec2 EdgePoint(const Rect& r, float degrees) {
  float a = degrees * DEG2RAD;
  Vec2 d{std::cos(a), std::sin(a)};
  // Dividing by the larger component pushes the circle out to the square. At 45 degrees on a 200
  // by 100 rectangle, d is (0.707, 0.707) and s is 1.414, which gives the corner at centre + (100,
  // 50).
  float s = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
  return r.Center() + Vec2{d.x * s * r.width / 2, d.y * s * r.height / 2};
}

}  // namespace

float UiImage::UnitsPerSpritePixel() const {
  float reference = 100;
  if (Canvas* c = GetCanvas()) reference = c->RootCanvas()->referencePixelsPerUnit;
  float ppu = sprite && sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
  // Canvas units per sprite pixel: a reference of 100 and a sprite at 50 give 2.
  return reference / ppu;
}

void UiImage::SetNativeSize() {
  RectTransform* rt = GetRect();
  if (!sprite || !rt) return;
  rt->SetAnchorMax(rt->AnchorMin());
  rt->SetSizeDelta(sprite->rect.Size() * UnitsPerSpritePixel());
}

float UiImage::MinSize(int axis) const {
  if (!sprite || type != Type::Sliced) return 0;
  float k = UnitsPerSpritePixel();
  // Borders are stored left, bottom, right, top.
  return axis == 0 ? (sprite->border[0] + sprite->border[2]) * k : (sprite->border[1] + sprite->border[3]) * k;
}

float UiImage::PreferredSize(int axis) const {
  if (!sprite) return 0;
  Vec2 size = sprite->rect.Size() * UnitsPerSpritePixel();
  return axis == 0 ? size.x : size.y;
}

Vec2 UiImage::Uv(Vec2 spritePixel) const {
  if (!sprite || !sprite->texture || sprite->texture->Width() <= 0 || sprite->texture->Height() <= 0) {
    return {0, 1};
  }
  auto w = static_cast<float>(sprite->texture->Width());
  auto h = static_cast<float>(sprite->texture->Height());
  return {spritePixel.x / w, 1 - spritePixel.y / h};
}

Rect UiImage::AspectRect(const Rect& rect) const {
  if (!sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || rect.width <= 0 || rect.height <= 0) {
    return rect;
  }
  float spriteAspect = sprite->rect.width / sprite->rect.height;
  float rectAspect = rect.width / rect.height;
  Vec2 pivot = GetRect() ? GetRect()->Pivot() : Vec2{0.5f, 0.5f};
  Rect r = rect;
  if (spriteAspect > rectAspect) {
    // A 2 to 1 sprite in a 100 by 100 rectangle becomes 50 high; a pivot of 0.5 puts the spare 50
    // equally above and below.
    r.height = rect.width / spriteAspect;
    r.y += (rect.height - r.height) * pivot.y;
  } else {
    r.width = rect.height * spriteAspect;
    r.x += (rect.width - r.width) * pivot.x;
  }
  return r;
}

void UiImage::PopulateMesh(UiMesh& mesh, const Rect& rect) {
  mesh.BeginPart(sprite ? sprite->texture.get() : nullptr);
  switch (type) {
    case Type::Simple:
      Simple(mesh, rect);
      break;
    case Type::Sliced:
      Sliced(mesh, rect);
      break;
    case Type::Filled:
      Filled(mesh, rect);
      break;
  }
}

void UiImage::Simple(UiMesh& mesh, const Rect& rect) const {
  Rect r = preserveAspect ? AspectRect(rect) : rect;
  Rect sr = sprite ? sprite->rect : Rect{};
  Vec2 uvMin = sprite ? Uv(sr.Min()) : Vec2{0, 1};
  Vec2 uvMax = sprite ? Uv(sr.Max()) : Vec2{1, 0};
  mesh.AddQuad(r.Min(), r.Max(), color, uvMin, uvMax);
}

void UiImage::Sliced(UiMesh& mesh, const Rect& r) const {
  if (!sprite || !sprite->HasBorder()) {
    Simple(mesh, r);
    return;
  }
  float k = UnitsPerSpritePixel();
  const float* b = sprite->border;
  float left = b[0] * k, bottom = b[1] * k, right = b[2] * k, top = b[3] * k;
  // A rectangle smaller than its borders shrinks them in proportion, so the corners never overlap.
  if (left + right > r.width && left + right > 0) {
    // Borders of 30 and 30 in a width of 40 scale by 40 / 60 to 20 each.
    float s = r.width / (left + right);
    left *= s;
    right *= s;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    float s = r.height / (bottom + top);
    bottom *= s;
    top *= s;
  }
  const Rect& sr = sprite->rect;
  const float xs[4] = {r.x, r.x + left, r.XMax() - right, r.XMax()};
  const float ys[4] = {r.y, r.y + bottom, r.YMax() - top, r.YMax()};
  // Texture cuts use the full borders even where the drawn ones were shrunk, so a corner is
  // squeezed, not cropped.
  const float us[4] = {sr.x, sr.x + b[0], sr.XMax() - b[2], sr.XMax()};
  const float vs[4] = {sr.y, sr.y + b[1], sr.YMax() - b[3], sr.YMax()};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      // Skips cells without area, such as the middle column when the borders take the whole width.
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, color, Uv({us[i], vs[j]}), Uv({us[i + 1], vs[j + 1]}));
    }
  }
}

void UiImage::Filled(UiMesh& mesh, const Rect& rect) const {
  float f = Clamp01(fillAmount);
  if (f <= 0) return;
  Rect r = preserveAspect ? AspectRect(rect) : rect;
  Rect sr = sprite ? sprite->rect : Rect{0, 0, 1, 1};
  // Places a point by its position in the whole rectangle, so a partial fill crops the sprite and
  // does not squeeze it.
  auto uvAt = [&](Vec2 p) {
    Vec2 t = Divide(p - r.Min(), r.Size());
    Vec2 px = sr.Min() + t.Scaled(sr.Size());
    return sprite ? Uv(px) : Vec2{t.x, 1 - t.y};
  };
  auto quad = [&](Vec2 a, Vec2 b) { mesh.AddQuad(a, b, color, uvAt(a), uvAt(b)); };
  if (fillMethod == FillMethod::Horizontal) {
    float w = r.width * f;
    if (fillOrigin == static_cast<int>(OriginHorizontal::Right))
      quad({r.XMax() - w, r.y}, r.Max());
    else
      quad(r.Min(), {r.x + w, r.YMax()});
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    float h = r.height * f;
    if (fillOrigin == static_cast<int>(OriginVertical::Top))
      quad({r.x, r.YMax() - h}, r.Max());
    else
      quad(r.Min(), {r.XMax(), r.y + h});
    return;
  }
  if (f >= 1) {
    quad(r.Min(), r.Max());
    return;
  }
  static constexpr float ORIGIN_DEGREES[4] = {-90, 0, 90, 180};
  // Clamped so that an origin outside 0 to 3 cannot index past the table.
  float start = ORIGIN_DEGREES[std::clamp(fillOrigin, 0, 3)];
  float sweep = (fillClockwise ? -360.0f : 360.0f) * f;
  float end = start + sweep;
  // The fan visits the rectangle's corners (at 45 + 90k degrees) between the two edges.
  std::vector<float> angles{start};
  float lo = std::min(start, end), hi = std::max(start, end);
  std::vector<float> corners;
  for (int k = CeilToInt((lo - 45) / 90); 45.0f + 90.0f * static_cast<float>(k) <= hi; ++k) {
    float c = 45.0f + 90.0f * static_cast<float>(k);
    // Strict bounds leave out a corner that coincides with an edge of the sweep, which would add a
    // triangle without area.
    if (c > lo && c < hi) corners.push_back(c);
  }
  // Half a clockwise fill from origin 0 runs from -90 to -270. The loop finds -225 and -135, and
  // reversing them gives the fan -90, -135, -225, -270: three triangles over the left half.
  if (sweep < 0) std::reverse(corners.begin(), corners.end());
  angles.insert(angles.end(), corners.begin(), corners.end());
  angles.push_back(end);
  Vec2 c = r.Center();
  int center = mesh.AddVertex(c, color, uvAt(c));
  int prev = -1;
  for (float a : angles) {
    Vec2 p = EdgePoint(r, a);
    int v = mesh.AddVertex(p, color, uvAt(p));
    if (prev >= 0) mesh.AddTriangle(center, prev, v);
    prev = v;
  }
}

}  // namespace engine
