#pragma once

#include <array>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

// An orthographic 2D camera. Its view is centred on its own position and turned by its z rotation;
// it sees along +z from where it stands, so a larger z is farther away (as Renderer::SortDepth has
// it). The z of a screen or viewport point is the world z minus the camera's z, so conversions
// round-trip. Conversions between cameras go through world space.
class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // Half the visible height in world units.
  float orthoSize = 5;
  // Cameras draw in increasing depth; a later camera draws over an earlier one.
  float depth = 0;
  // Normalised rectangle of the screen the camera draws into (origin bottom-left).
  Rect viewport{0, 0, 1, 1};
  // Bit n set: entities with layer n are drawn (`1u << entity.layer`).
  std::uint32_t cullingMask = ~0u;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.10f, 0.12f, 0.18f, 1};
  // Tagged as the main camera (Camera::Main prefers it).
  bool isMain = false;

  // The viewport in screen pixels for the current screen size.
  RectInt PixelRect() const;
  Rect PixelRectF() const;
  // Viewport width over height in pixels.
  float Aspect() const;
  // Visible world size (width, height) in units.
  Vec2 ViewSize() const;

  Vec3 WorldToScreen(Vec3 world) const;
  Vec3 ScreenToWorld(Vec3 screen) const;
  Vec3 WorldToViewport(Vec3 world) const;
  Vec3 ViewportToWorld(Vec3 viewportPoint) const;
  Vec3 ScreenToViewport(Vec3 screen) const;
  Vec3 ViewportToScreen(Vec3 viewportPoint) const;
  // World to screen pixels as one matrix (what renderers receive in RenderContext).
  Mat4 WorldToScreenMatrix() const;
  // The camera's world position and rotation. Interface passes read them every frame for every
  // canvas the camera shows; they are kept while neither the camera nor any transform above it moves.
  struct Pose {
    Vec3 position;
    Quat rotation;
  };
  const Pose& WorldPose() const;
  // The numbers a view is placed and hit-tested by: world position, rotation, orthographic size
  // and viewport.
  using ViewNumbers = std::array<float, 12>;
  ViewNumbers ReadViewNumbers() const {
    const Pose& pose = WorldPose();
    const Vec3 p = pose.position;
    const Quat q = pose.rotation;
    const Rect& v = viewport;
    return {p.x, p.y, p.z, q.x, q.y, q.z, q.w, orthoSize, v.x, v.y, v.width, v.height};
  }
  // Whether ReadViewNumbers() would give `was`, compared as it reads (interface passes ask it for
  // every canvas each frame): the twelve float equalities four at a time where SSE2 is there.
  bool ViewNumbersAre(const ViewNumbers& was) const {
    const Pose& pose = WorldPose();
    const Vec3 p = pose.position;
    const Quat q = pose.rotation;
    const Rect& v = viewport;
    const float* w = was.data();
#if defined(__SSE2__)
    const __m128 first = _mm_cmpeq_ps(_mm_loadu_ps(w), _mm_setr_ps(p.x, p.y, p.z, q.x));
    const __m128 second = _mm_cmpeq_ps(_mm_loadu_ps(w + 4), _mm_setr_ps(q.y, q.z, q.w, orthoSize));
    const __m128 third = _mm_cmpeq_ps(_mm_loadu_ps(w + 8), _mm_setr_ps(v.x, v.y, v.width, v.height));
    return _mm_movemask_ps(_mm_and_ps(_mm_and_ps(first, second), third)) == 0xF;
#else
    return w[0] == p.x && w[1] == p.y && w[2] == p.z && w[3] == q.x && w[4] == q.y && w[5] == q.z && w[6] == q.w &&
           w[7] == orthoSize && w[8] == v.x && w[9] == v.y && w[10] == v.width && w[11] == v.height;
#endif
  }
  // True when the layer's bit is in the culling mask; layers outside 0-31 are never drawn.
  bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0; }

  // The first enabled, active camera tagged main, else the one with the lowest depth; nullptr if none.
  static Camera* Main();
  // Enabled, active cameras by depth (ties in creation order).
  static std::vector<Camera*> AllByDepth();

 private:
  Mat4 WorldToViewportMatrix() const;
  mutable Pose pose_;
  mutable std::uint64_t poseAt_ = 0;
  mutable bool poseKnown_ = false;
};

// Fits a 2D camera on the same entity to a target resolution: the orthographic size is derived
// from the target size and pixels per unit so that the target's width, height, or all of it stays
// visible. With letterbox on, the camera's viewport shrinks to the target aspect, centred, and the
// bars are left to whatever draws beneath (another camera or the frame clear).
class CameraFit : public Component {
 public:
  enum class Keep { Width, Height, Both };

  Vec2 targetResolution{720, 1280};
  float pixelsPerUnit = 100;
  Keep keep = Keep::Both;
  bool letterbox = false;

  // Sets the camera's size (and viewport) for the current screen; the pipeline calls it each frame.
  void Apply();

 protected:
  void OnEnable() override { Apply(); }
  void OnLateUpdate() override { Apply(); }
};

}  // namespace engine
