#include "engine/ui/RawImage.h"

#include <cmath>

namespace engine {

void RawImage::SetNativeSize() {
  RectTransform* rt = GetRect();
  if (!texture || !rt) return;
  rt->SetAnchorMax(rt->AnchorMin());
  rt->SetSizeDelta({static_cast<float>(texture->Width()) * std::fabs(uvRect.width),
                    static_cast<float>(texture->Height()) * std::fabs(uvRect.height)});
}

void RawImage::PopulateMesh(UiMesh& mesh, const Rect& rect) {
  mesh.BeginPart(texture.get());
  // Texture coordinates count rows from the top of the image; uvRect counts from the bottom.
  mesh.AddQuad(rect.Min(), rect.Max(), color, {uvRect.x, 1 - uvRect.y}, {uvRect.XMax(), 1 - uvRect.YMax()});
}

}  // namespace engine
