#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// A point of a line strip: where it is in world space, how wide the strip is there, its colour and
// the texture's u along the strip.
struct StripPoint {
  Vec3 position;
  float width = 0.1f;
  Color color = Color::White();
  float u = 0;
};

// Triangles of a strip through the points, widened in the world's xy plane with mitred joins (the
// mitre is capped at twice the width, so a hairpin turn does not spike). Positions come out in
// screen pixels through worldToScreen; v runs 0 on one side to 1 on the other. Points closer
// together than a thousandth of a unit count as one.
void BuildStrip(std::span<const StripPoint> points, bool loop, const Mat4& worldToScreen, std::vector<Vertex>& vertices,
                std::vector<int>& indices);

}  // namespace engine
