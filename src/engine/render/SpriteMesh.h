#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace engine {

// Texture coordinates of a point given in texture pixels. Sprite rects count from the bottom-left
// of the texture while Vertex uvs count from the top-left of the image, so v is flipped here.
Vec2 TexturePixelToUv(const Texture& texture, Vec2 pixel);

// The sprite as one quad covering `rect` (positions in the caller's local space); the caller
// transforms the positions afterwards.
void AppendSpriteQuad(const Sprite& sprite, Rect rect, Color color, std::vector<Vertex>& vertices,
                      std::vector<int>& indices);

// The sprite as 9 quads: corners keep their size (border pixels × unitsPerPixel), edges stretch
// along one axis and the centre along both. When the borders do not fit the rect they shrink in
// proportion, so the corners meet rather than overlap.
void AppendSlicedSprite(const Sprite& sprite, Rect rect, float unitsPerPixel, Color color,
                        std::vector<Vertex>& vertices, std::vector<int>& indices);

// The nine quads of a sliced sprite share their inner edges at fractional pixel positions, and a
// rasteriser that rounds each quad on its own (SDL's software renderer copies each as a rectangle)
// can round two neighbours apart, leaving a line of background between them. When `toScreen` keeps
// the sprite upright (no rotation or shear), this moves every vertex, already in screen pixels, to
// the nearest whole pixel: shared edges stay shared and the slices join without a gap. A rotated
// sprite is left as it is; its triangles take the rasteriser's shared-edge rule instead.
void SnapUprightQuadsToPixels(const Mat4& toScreen, std::span<Vertex> vertices);

// SDL's software renderer draws two triangles as one fast rectangle copy only when they share the
// quad's top-left to bottom-right diagonal (in its top-down screen space); other splits take the
// far slower triangle path. After the quads from the helpers above are in screen pixels (origin
// bottom-left), this re-splits each along that diagonal. Quads are the 4-vertex, 6-index groups
// the helpers append, starting at firstVertex and firstIndex.
void AlignQuadDiagonals(std::span<const Vertex> vertices, std::vector<int>& indices, size_t firstVertex = 0,
                        size_t firstIndex = 0);

}  // namespace engine
