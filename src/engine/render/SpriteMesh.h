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

// SDL's software renderer draws two triangles as one fast rectangle copy only when they share the
// quad's top-left to bottom-right diagonal (in its top-down screen space); other splits take the
// far slower triangle path. After the quads from the helpers above are in screen pixels (origin
// bottom-left), this re-splits each along that diagonal. Quads are the 4-vertex, 6-index groups
// the helpers append, starting at firstVertex and firstIndex.
void AlignQuadDiagonals(std::span<const Vertex> vertices, std::vector<int>& indices, size_t firstVertex = 0,
                        size_t firstIndex = 0);

}  // namespace engine
