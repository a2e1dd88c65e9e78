#pragma once

#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

// A sprite in a RectTransform: stretched (Simple), 9-sliced by the sprite's border (Sliced), or
// partly drawn (Filled). Named UiImage because engine::Image is a pixel buffer. Without a sprite
// it is a plain coloured rectangle.
class UiImage : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values per method.
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin360 { Bottom, Right, Top, Left };

  SpriteRef sprite;
  Type type = Type::Simple;
  // Simple and Filled: draw the sprite at its own aspect inside the rectangle, placed by the pivot.
  bool preserveAspect = false;
  // Sliced: draw the middle cell.
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  // Radial360: which way the filled part grows from the origin.
  bool fillClockwise = true;

  // Canvas units per sprite pixel: the canvas's reference pixels per unit (100) over the
  // sprite's pixels per unit.
  float UnitsPerSpritePixel() const;
  // The sprite's size in canvas units; anchors collapse so the size is the rectangle's size.
  void SetNativeSize();
  void SizeToSprite() { SetNativeSize(); }

  float MinSize(int axis) const override;
  float PreferredSize(int axis) const override;
  float FlexibleSize(int /*axis*/) const override { return -1; }

 protected:
  void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
  std::string DrawName() const override { return sprite ? sprite->name : std::string(); }

 private:
  Rect AspectRect(const Rect& rect) const;
  void Simple(UiMesh& mesh, const Rect& rect) const;
  void Sliced(UiMesh& mesh, const Rect& rect) const;
  void Filled(UiMesh& mesh, const Rect& rect) const;
  Vec2 Uv(Vec2 spritePixel) const;
};

}  // namespace engine
