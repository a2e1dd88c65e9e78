/*
 * Tints vertex colours by height, measuring each range of vertices before blending across it.
 */
#include "engine/ui/Gradient.h"

#include <algorithm>

namespace engine {

namespace {

void Shade(std::vector<Vertex>& v, size_t begin, size_t end, Color top, Color bottom) {
  float lo = 1e30f, hi = -1e30f;
  for (size_t i = begin; i < end; ++i) {
    lo = std::min(lo, v[i].position.y);
    hi = std::max(hi, v[i].position.y);
  }
  for (size_t i = begin; i < end; ++i) {
    // With y from 10 to 30, a vertex at 15 gets t = 0.25, mostly bottom colour. A range without
    // height takes the top colour, avoiding a division by zero.
    float t = hi > lo ? (v[i].position.y - lo) / (hi - lo) : 1.0f;
    v[i].color = v[i].color * Color::Lerp(bottom, top, t);
  }
}

}  // namespace

void Gradient::ModifyMesh(std::vector<Vertex>& vertices, std::vector<int>& /*indices*/) {
  if (!IsEnabled() || vertices.empty()) return;
  if (mode == Mode::WholeRect) {
    Shade(vertices, 0, vertices.size(), top, bottom);
    return;
  }
  for (size_t i = 0; i < vertices.size(); i += 4) Shade(vertices, i, std::min(i + 4, vertices.size()), top, bottom);
}

}  // namespace engine
