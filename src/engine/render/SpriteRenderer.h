#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

// Draws a sprite on the entity, placed by the sprite's pivot and turned and scaled by the entity's
// transform. Sliced mode stretches a 9-slice sprite to `size` while its corners keep their size.
class SpriteRenderer : public Renderer {
 public:
  SpriteRef sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  // World units before the transform's scale; Sliced mode only (Simple uses the sprite's own size).
  Vec2 size{1, 1};
  BlendMode blend = BlendMode::Alpha;

  // The drawn rectangle in local units, origin at the pivot (empty without a sprite).
  Rect LocalRect() const;
  // Axis-aligned bounds of the drawn rectangle in world units.
  Rect WorldBounds() const;

  void Emit(RenderContext& ctx) override;

 private:
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
