/*
 * Recolours a graphic's mesh as it passes through ModifyMesh. The configured colours are copied,
 * the Colours hook may adjust the copies, QuadStream sorts the corners of each quad into a fixed
 * order, and Recolour paints by position in that order. Recolour does not look at coordinates, so
 * it must be given a stream laid out as QuadStream does it.
 */
#include "ui/framework/Gradient.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/Text.h"

namespace game {

namespace {

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L)); }

// Clamping t makes values outside 0 to 1 settle on one of the two colours instead of wrapping a
// byte. Mixing 0 and 255 at 0.25 gives 63.75, stored as 64.
Color32 Blend(Color32 a, Color32 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto mix = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(
        std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
  };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

}  // namespace

engine::Color Color32::ToColor() const {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
          static_cast<float>(a) / 255.0f};
}

Color32 Color32::FromColor(engine::Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

void Gradient::ChangeColor(Color32 top, Color32 bottom) {
  topColor = top;
  bottomColor = bottom;
}

void Gradient::Colours(Color32& /*top*/, Color32& /*bottom*/) const {}

// Works on the copies made by ModifyMesh, so the stored colours keep their own alpha. The cast
// truncates: an alpha of 0.5 becomes 127.
void GradientText::Colours(Color32& top, Color32& bottom) const {
  const engine::Text* text = textComponent.Get();
  if (text == nullptr) return;
  const auto alpha = static_cast<std::uint8_t>(std::clamp(text->color.a * 255.0f, 0.0f, 255.0f));
  top.a = alpha;
  bottom.a = alpha;
}

std::vector<engine::Vertex> Gradient::QuadStream(const std::vector<engine::Vertex>& vertices,
                                                 const std::vector<int>& indices) {
  std::vector<engine::Vertex> stream;
  stream.reserve(indices.size());
  // Steps by whole quads, so leftover indices are dropped: eight indices give one quad.
  for (std::size_t q = 0; q + 6 <= indices.size(); q += 6) {
    // The quad's corners, whatever order its two triangles name them in.
    std::array<engine::Vertex, 4> corners{};
    int found = 0;
    for (std::size_t k = q; k < q + 6 && found < 4; ++k) {
      const engine::Vertex& v = vertices[static_cast<std::size_t>(indices[k])];
      const bool seen = std::any_of(corners.begin(), corners.begin() + found, [&v](const engine::Vertex& c) {
        return c.position.x == v.position.x && c.position.y == v.position.y;
      });
      if (!seen) corners[static_cast<std::size_t>(found++)] = v;
    }
    float midX = 0, midY = 0;
    for (int c = 0; c < found; ++c) {
      midX += corners[static_cast<std::size_t>(c)].position.x;
      midY += corners[static_cast<std::size_t>(c)].position.y;
    }
    midX /= static_cast<float>(std::max(found, 1));
    midY /= static_cast<float>(std::max(found, 1));
    engine::Vertex tl{}, tr{}, br{}, bl{};
    for (int c = 0; c < found; ++c) {
      const engine::Vertex& v = corners[static_cast<std::size_t>(c)];
      // Corners are sorted by their side of the centre, with y growing upwards: for x values 10
      // and 30 the middle is 20, so 10 is left and 30 right.
      const bool top = v.position.y >= midY;
      const bool right = v.position.x >= midX;
      (top ? (right ? tr : tl) : (right ? br : bl)) = v;
    }
    for (const engine::Vertex& v : {tl, tr, br, br, bl, tl}) stream.push_back(v);
  }
  return stream;
}

void Gradient::Recolour(std::vector<engine::Vertex>& stream, Color32 top, Color32 bottom, float offset) {
  // An offset of 0.5 gives the plain top and bottom colours. At 0 the top edge is an even mix and
  // the bottom edge, with t = 1.5 clamped to 1, stays pure; at 1 it is the other way round.
  const engine::Color topEdge = Blend(bottom, top, offset + 0.5f).ToColor();
  const engine::Color bottomEdge = Blend(top, bottom, 1.5f - offset).ToColor();
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const std::size_t k = i % 6;
    stream[i].color = k == 0 || k == 1 || k == 5 ? topEdge : bottomEdge;
  }
}

void Gradient::ModifyMesh(std::vector<engine::Vertex>& vertices, std::vector<int>& indices) {
  if (!IsEnabled() || indices.empty()) return;
  Color32 top = topColor;
  Color32 bottom = bottomColor;
  Colours(top, bottom);
  std::vector<engine::Vertex> stream = QuadStream(vertices, indices);
  Recolour(stream, top, bottom, Offset);
  // Written back as a plain triangle stream: as many indices as before, so the mesh's parts
  // (one texture each) keep their ranges.
  vertices = std::move(stream);
  // No vertex is shared any more, so index i simply names vertex i.
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
  indices.resize(vertices.size());
}

}  // namespace game
