#pragma once

#include <optional>

#include "engine/core/Entity.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct RenderContext;

// Clips the renderers of its subtree to a rectangle in world units while it is set (the nearest
// set one above a renderer holds). Disabling it or its entity leaving the scene (a pooled object
// going back) lets the clip go, so an object that comes back is drawn whole. Graphics on
// canvases use RectMask instead.
class WorldClip : public Component {
 public:
  void Set(Rect area);
  void Release();
  bool IsSet() const { return set_; }
  Rect Area() const { return area_; }

  // The screen clip (pixels, origin bottom-left) for a renderer under `t`, none when no set clip
  // is above it.
  static std::optional<RectInt> For(const Transform& t, const RenderContext& ctx);

 protected:
  void OnDisable() override { Release(); }
  void OnDestroy() override { Release(); }

 private:
  static int setCount_;
  Rect area_;
  bool set_ = false;
};

}  // namespace engine
