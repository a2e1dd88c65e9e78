/*
 * Measures shapes as signed distances and blends colours into 8-bit RGBA pixels. Callers turn a
 * distance into coverage and pass that to BlendOver(), which DrawMask() also uses for each inked
 * pixel of a text mask.
 */
#include "engine/art/Raster.h"

#include <algorithm>
#include <cmath>

namespace engine::raster {

float Circle(Vec2 p, float radius) { return p.Length() - radius; }

float RoundedBox(Vec2 p, Vec2 halfSize, float cornerRadius) {
  // The rounding cannot exceed either half side.
  float r = std::min({cornerRadius, halfSize.x, halfSize.y});
  Vec2 q{std::fabs(p.x) - halfSize.x + r, std::fabs(p.y) - halfSize.y + r};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  // Half size 10 x 10 with corner 2 at (12, 0): q is (4, -8), so the result is 4 + 0 - 2 = 2.
  return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Polygon(Vec2 p, std::span<const Vec2> v) {
  if (v.size() < 3) return 1e9f;
  float best = Vec2::Dot(p - v[0], p - v[0]);
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    Vec2 e = v[j] - v[i];
    Vec2 w = p - v[i];
    // The tiny minimum avoids dividing by zero when two corners coincide.
    float t = std::clamp(Vec2::Dot(w, e) / std::max(Vec2::Dot(e, e), 1e-12f), 0.0f, 1.0f);
    Vec2 b = w - e * t;
    best = std::min(best, Vec2::Dot(b, b));
    // Crossing count of a ray to the right decides inside, whatever the winding.
    bool up = v[i].y > p.y, upPrev = v[j].y > p.y;
    // The first test also rules out level edges, whose height would be a zero divisor.
    if (up != upPrev && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) inside = !inside;
  }
  float d = std::sqrt(best);
  return inside ? -d : d;
}

void BlendOver(Image& img, int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
  float sa = Clamp01(c.a * coverage);
  if (sa <= 0) return;
  std::uint8_t* p = img.PixelAt(x, y);
  float da = p[3] / 255.0f;
  float oa = sa + da * (1 - sa);
  auto mix = [&](float s, std::uint8_t d) {
    // Colours are stored unmultiplied, so the weighted sum is divided by the resulting alpha.
    float v = oa > 0 ? (s * sa + (d / 255.0f) * da * (1 - sa)) / oa : 0;
    return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f);
  };
  p[0] = mix(c.r, p[0]);
  p[1] = mix(c.g, p[1]);
  p[2] = mix(c.b, p[2]);
  p[3] = static_cast<std::uint8_t>(Clamp01(oa) * 255.0f + 0.5f);
}

void DrawMask(Image& img, const Image& mask, int x, int y, Color tint) {
  for (int my = 0; my < mask.height; ++my) {
    for (int mx = 0; mx < mask.width; ++mx) {
      float a = mask.PixelAt(mx, my)[3] / 255.0f;
      if (a > 0) BlendOver(img, x + mx, y + my, tint, a);
    }
  }
}

}  // namespace engine::raster
