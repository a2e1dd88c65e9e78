#pragma once

#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A texture (or a window of it) in a RectTransform.
class RawImage : public Graphic {
 public:
  TexturePtr texture;
  // The part of the texture shown, normalised, origin bottom-left.
  Rect uvRect{0, 0, 1, 1};

  // The shown part's size in texture pixels.
  void SetNativeSize();

 protected:
  void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
  std::string DrawName() const override { return texture ? texture->Name() : std::string(); }
};

}  // namespace engine
