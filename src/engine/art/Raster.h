#pragma once

#include <span>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine::raster {

// Signed distances in pixels (negative inside) for shapes centred on the origin. Coverage of a
// pixel is taken from the distance at its centre: a one-pixel ramp across the edge, which is the
// area a straight edge covers of a pixel it crosses.
float Circle(Vec2 p, float radius);
float RoundedBox(Vec2 p, Vec2 halfSize, float cornerRadius);
// Any simple polygon, either winding.
float Polygon(Vec2 p, std::span<const Vec2> vertices);
// A band of the given half thickness around a shape's edge.
inline float Ring(float distance, float halfThickness) { return std::fabs(distance) - halfThickness; }

inline float Coverage(float distance) { return Clamp01(0.5f - distance); }

// Paints `color` over the pixel with the given coverage (straight alpha, source over).
void BlendOver(Image& img, int x, int y, Color color, float coverage = 1);
// A white coverage mask (text) tinted and laid over img with its top-left at (x, y).
void DrawMask(Image& img, const Image& mask, int x, int y, Color tint);

}  // namespace engine::raster
