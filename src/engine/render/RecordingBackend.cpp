/*
 * Turns the calls of a frame into a list of records that can be checked without pixels. Viewport
 * and clip are running state, copied into each record as it is made, so later changes do not touch
 * earlier draws. BeginFrame empties the lists, after which a pointer from Find is no longer valid.
 */
#include "engine/render/RecordingBackend.h"

#include <algorithm>

namespace engine {

void RecordingBackend::BeginFrame(int width, int height) {
  width_ = width;
  height_ = height;
  draws_.clear();
  clears_.clear();
  viewport_ = {0, 0, width, height};
  clip_.reset();
}

void RecordingBackend::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                     std::span<const int> indices, BlendMode blend, const DrawTag& tag) {
  DrawRecord r;
  r.tag = tag;
  if (texture) r.texture = texture->Name();
  r.vertexCount = static_cast<int>(vertices.size());
  r.indexCount = static_cast<int>(indices.size());
  // The box grows from the first vertex: (2, 5) and (6, 1) give {2, 1, 4, 4}. With no vertices the
  // bounds keep their default.
  if (!vertices.empty()) {
    Vec2 lo = vertices[0].position, hi = lo;
    for (const Vertex& v : vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    r.bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  r.blend = blend;
  r.viewport = viewport_;
  r.clip = clip_;
  draws_.push_back(std::move(r));
}

std::vector<std::string> RecordingBackend::Paths() const {
  std::vector<std::string> out;
  out.reserve(draws_.size());
  for (const auto& d : draws_) out.push_back(d.tag.path);
  return out;
}

const DrawRecord* RecordingBackend::Find(std::string_view path) const {
  for (const auto& d : draws_) {
    if (d.tag.path == path) return &d;
  }
  return nullptr;
}

}  // namespace engine
