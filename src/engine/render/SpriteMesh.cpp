#include "engine/render/SpriteMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vec2 Uv(const Sprite& s, Vec2 pixel) { return s.texture ? TexturePixelToUv(*s.texture, pixel) : Vec2{}; }

void AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c, std::vector<Vertex>& v, std::vector<int>& idx) {
  auto base = static_cast<int>(v.size());
  v.push_back({{p0.x, p0.y}, c, {uv0.x, uv0.y}});
  v.push_back({{p0.x, p1.y}, c, {uv0.x, uv1.y}});
  v.push_back({{p1.x, p1.y}, c, {uv1.x, uv1.y}});
  v.push_back({{p1.x, p0.y}, c, {uv1.x, uv0.y}});
  idx.insert(idx.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

// Splits one axis into its three slices, shrinking the borders together when they overlap.
void Slices(float start, float length, float lowBorder, float highBorder, float out[4]) {
  float sum = lowBorder + highBorder;
  float k = sum > length && sum > 0 ? length / sum : 1.0f;
  out[0] = start;
  out[1] = start + lowBorder * k;
  out[2] = start + length - highBorder * k;
  out[3] = start + length;
}

}  // namespace

Vec2 TexturePixelToUv(const Texture& texture, Vec2 pixel) {
  float w = texture.Width() > 0 ? static_cast<float>(texture.Width()) : 1.0f;
  float h = texture.Height() > 0 ? static_cast<float>(texture.Height()) : 1.0f;
  return {pixel.x / w, 1.0f - pixel.y / h};
}

void AppendSpriteQuad(const Sprite& sprite, Rect rect, Color color, std::vector<Vertex>& vertices,
                      std::vector<int>& indices) {
  const Rect& r = sprite.rect;
  AddQuad(rect.Min(), rect.Max(), Uv(sprite, r.Min()), Uv(sprite, r.Max()), color, vertices, indices);
}

void AppendSlicedSprite(const Sprite& sprite, Rect rect, float unitsPerPixel, Color color,
                        std::vector<Vertex>& vertices, std::vector<int>& indices) {
  const Rect& r = sprite.rect;
  const float* b = sprite.border;  // left, bottom, right, top in pixels
  float xs[4], ys[4], us[4], vs[4];
  Slices(rect.x, rect.width, b[0] * unitsPerPixel, b[2] * unitsPerPixel, xs);
  Slices(rect.y, rect.height, b[1] * unitsPerPixel, b[3] * unitsPerPixel, ys);
  // Texture side: the borders as authored, clamped so they cannot cross inside the sprite rect.
  Slices(r.x, r.width, std::max(0.0f, b[0]), std::max(0.0f, b[2]), us);
  Slices(r.y, r.height, std::max(0.0f, b[1]), std::max(0.0f, b[3]), vs);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, Uv(sprite, {us[i], vs[j]}), Uv(sprite, {us[i + 1], vs[j + 1]}),
              color, vertices, indices);
    }
  }
}

void SnapUprightQuadsToPixels(const Mat4& toScreen, std::span<Vertex> vertices) {
  // Upright: each local axis lands on one screen axis (quarter turns and mirrors included).
  constexpr float SKEW = 1e-4f;
  const Vec3 ax = toScreen.MultiplyVector({1, 0, 0});
  const Vec3 ay = toScreen.MultiplyVector({0, 1, 0});
  const bool upright = (std::abs(ax.y) <= SKEW * std::abs(ax.x) && std::abs(ay.x) <= SKEW * std::abs(ay.y)) ||
                       (std::abs(ax.x) <= SKEW * std::abs(ax.y) && std::abs(ay.y) <= SKEW * std::abs(ay.x));
  if (!upright) return;
  for (Vertex& v : vertices) v.position = {std::round(v.position.x), std::round(v.position.y)};
}

void AlignQuadDiagonals(std::span<const Vertex> vertices, std::vector<int>& indices, size_t firstVertex,
                        size_t firstIndex) {
  for (size_t v = firstVertex, i = firstIndex; v + 4 <= vertices.size() && i + 6 <= indices.size(); v += 4, i += 6) {
    // The top-left corner on SDL's screen has the smallest x - y here (y up); unlike a comparison of
    // x first, that has one clear winner when the left edge's two x values differ by a rounding.
    size_t topLeft = 0;
    for (size_t k = 1; k < 4; ++k) {
      const Vec2& p = vertices[v + k].position;
      const Vec2& best = vertices[v + topLeft].position;
      if (p.x - p.y < best.x - best.y) topLeft = k;
    }
    auto base = static_cast<int>(v);
    if (topLeft % 2 == 0) {
      const int split[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
      std::copy(split, split + 6, indices.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      const int split[6] = {base + 1, base + 2, base + 3, base + 3, base, base + 1};
      std::copy(split, split + 6, indices.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

}  // namespace engine
