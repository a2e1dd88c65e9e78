#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;

// Sorting layers by name, in draw order; "Default" is first. Unknown names are added at the end.
class SortingLayers {
 public:
  static int Id(std::string_view name);
  static const std::string& Name(int id);
  // Draw order of a layer (registration order).
  static int Order(int id);
  static void Register(std::string_view name);
  static int Count();
};

// What a renderer needs to emit its triangles for one camera (or an overlay canvas).
struct RenderContext {
  RenderBackend* backend = nullptr;
  const Camera* camera = nullptr;  // nullptr for overlay canvases
  Mat4 worldToScreen;              // world units to screen pixels (origin bottom-left)
  RectInt viewport;
  int screenWidth = 0;
  int screenHeight = 0;
  Vec2 WorldToScreen(Vec3 p) const {
    Vec3 s = worldToScreen.MultiplyPoint(p);
    return {s.x, s.y};
  }
};

// Base of everything drawn by cameras: sprites, lines, trails, particles, canvases. A renderer is
// one sort entry: (sorting-layer order, sorting order, far-to-near depth, creation serial).
class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  int sortingLayer = 0;
  int sortingOrder = 0;
  void SetSortingLayerName(std::string_view name) { sortingLayer = SortingLayers::Id(name); }
  const std::string& SortingLayerName() const { return SortingLayers::Name(sortingLayer); }

  virtual void Emit(RenderContext& ctx) = 0;
  // Depth for far-to-near ordering (larger z is farther, drawn first).
  virtual float SortDepth() const { return GetTransform().Position().z; }
  // Overlay canvases draw after every camera, in screen pixels.
  virtual bool IsOverlay() const { return false; }

  // Every live renderer in creation order (the pipeline filters by activity and camera).
  static const std::vector<PersistentRef<Renderer>>& All();
};

}  // namespace engine
