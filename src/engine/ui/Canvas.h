#pragma once

#include <array>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/TreeChanges.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class Graphic;

enum class CanvasRenderMode {
  ScreenSpaceOverlay,  // screen pixels, drawn after every camera
  ScreenSpaceCamera,   // a plane in front of one camera, drawn by it
  WorldSpace,          // a rectangle in the world, drawn by the cameras that see it
};

// One graphic as a canvas draws and hit-tests it.
struct CanvasDrawItem {
  Graphic* graphic = nullptr;
  Mat4 localToWorld;
  float alpha = 1;
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip;  // screen pixels, when clipped
};

// The root of an interface tree. It is one sort entry that draws its graphics in hierarchy order
// (depth first, earlier siblings first); a nested canvas draws with its root unless it overrides
// sorting, which makes it an entry of its own.
class Canvas final : public Renderer {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;  // ScreenSpaceCamera; without one the canvas acts as an overlay
  float planeDistance = 100;
  bool overrideSorting = false;
  float referencePixelsPerUnit = 100;

  // Screen pixels per canvas unit of the root (set by a CanvasScaler).
  float ScaleFactor() const {
    const Canvas* root = RootCanvas();
    return root ? root->scaleFactor_ : scaleFactor_;
  }
  void SetScaleFactor(float scale);

  // Inline, as several passes ask every canvas this each frame: the kept answer when it stands.
  Canvas* RootCanvas() const {
    if (rootStructure_ == TreeChanges::interfaceStructure) {
#ifndef NDEBUG
      VerifyKeptRoot();
#endif
      return rootKept_;
    }
    return LookUpRootCanvas();
  }
  bool IsRootCanvas() const { return RootCanvas() == this; }
  // Drawn and hit-tested as its own entry: a root, or a nested canvas overriding sorting.
  bool IsSortEntry() const;
  CanvasRenderMode EffectiveMode() const;
  // The camera mapping this canvas to the screen; nullptr for overlays.
  const Camera* ViewCamera() const;

  // Screen pixels (origin bottom-left) to world and back, through the canvas's camera.
  Vec3 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec3 world) const;
  // The point of `rt`'s local space (origin at its pivot) under a screen point.
  static Vec2 ScreenToLocal(const RectTransform& rt, Vec2 screen);
  // The axis-aligned screen rectangle covered by `rt`.
  static Rect ScreenRect(const RectTransform& rt);

  // The graphics of this entry in draw order (nested overriding canvases excluded).
  void CollectDrawList(std::vector<CanvasDrawItem>& out) const;
  // `items`, a list CollectDrawList gave, brought up to date after `moved` (a transform in this
  // entry's tree) changed its own values while nothing else the list reads changed: only the items
  // of `moved`'s subtree are walked again. False when it cannot tell where they sit (collect
  // afresh then).
  bool RefreshDrawList(std::vector<CanvasDrawItem>& items, const Transform& moved) const;

  void Emit(RenderContext& ctx) override;
  bool IsOverlay() const override;

  // Scaler, root placement and layout groups of this canvas's tree, now.
  void ForceLayout();
  // The same for every canvas.
  static void ForceUpdateCanvases();
  // Places a root canvas on the screen (or its camera's plane) at its scale factor.
  void PlaceRoot();
  // The same for a canvas known to be a root, on its rect transform (the interface's pass keeps
  // both, and this runs for every root each frame).
  void PlaceKnownRoot(RectTransform* rect);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // What placing the root reads besides its own rectangle and those above it.
  struct PlaceInputs {
    int screenWidth = 0, screenHeight = 0;
    float scaleFactor = 0, planeDistance = 0;
    CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay;
    const Camera* camera = nullptr;
    Camera::ViewNumbers camera3d{};
    bool operator==(const PlaceInputs&) const = default;
  };
  PlaceInputs ReadPlaceInputs() const;
  // Whether ReadPlaceInputs would read `placed_`.
  bool PlaceInputsUnchanged() const;
  void Place();

  Canvas* FindRootCanvas() const;
  // RootCanvas() when the kept answer does not stand: found again, and kept on a rect transform.
  Canvas* LookUpRootCanvas() const;
#ifndef NDEBUG
  void VerifyKeptRoot() const;
#endif

  float scaleFactor_ = 1;
  std::vector<CanvasDrawItem> items_;
  // RootCanvas()'s last answer and the interface structure it was found under (never set on a
  // plain transform, whose changes do not move the structure counter).
  mutable Canvas* rootKept_ = nullptr;
  mutable std::uint64_t rootStructure_ = ~std::uint64_t{0};
  // The last placement changed nothing and read `placed_`; the root has not moved since `placeMark_`.
  bool placeSettled_ = false;
  PlaceInputs placed_;
  MoveLogMark placeMark_;
};

}  // namespace engine
