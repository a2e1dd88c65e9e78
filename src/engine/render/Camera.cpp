/*
 * Maps points between world, viewport and screen space for orthographic cameras, and sizes a
 * camera to a target resolution. The conversions rest on the pixel rectangle, taken from the
 * current screen size, and on a world-to-viewport matrix built afresh from the pose, size and
 * aspect. Only the pose is kept between calls. A shared list of weak references, filled by the
 * constructor and pruned by the destructor, feeds the searches for the main camera and for the
 * drawing order.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

std::vector<PersistentRef<Camera>>& Registry() {
  static std::vector<PersistentRef<Camera>> all;
  return all;
}

// Degenerate sizes would make the matrices singular; a hair above zero keeps them invertible.
constexpr float MIN_EXTENT = 1e-6f;

// Fills the x and y rows, stored column by column: x' = xx*x + xy*y + tx and y' = yx*x + yy*y +
// ty. Only a shift applies to z.
Mat4 AffineXY(float xx, float xy, float yx, float yy, float tx, float ty, float tz) {
  Mat4 m;
  m.m[0] = xx;
  m.m[1] = yx;
  m.m[4] = xy;
  m.m[5] = yy;
  m.m[12] = tx;
  m.m[13] = ty;
  m.m[14] = tz;
  return m;
}

}  // namespace

Camera::Camera() { Registry().emplace_back(this); }

Camera::~Camera() {
  auto& all = Registry();
  // Also drops entries whose camera is already gone. The order of the rest is kept, which Main
  // relies on.
  all.erase(std::remove_if(all.begin(), all.end(),
                           [this](const PersistentRef<Camera>& r) {
                             Camera* p = r.Get();
                             return !p || p == this;
                           }),
            all.end());
}

Rect Camera::PixelRectF() const {
  auto w = static_cast<float>(Screen::Width());
  auto h = static_cast<float>(Screen::Height());
  float x0 = std::clamp(viewport.x, 0.0f, 1.0f), y0 = std::clamp(viewport.y, 0.0f, 1.0f);
  float x1 = std::clamp(viewport.XMax(), 0.0f, 1.0f), y1 = std::clamp(viewport.YMax(), 0.0f, 1.0f);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

RectInt Camera::PixelRect() const {
  Rect r = PixelRectF();
  int x0 = RoundToInt(r.x), y0 = RoundToInt(r.y);
  // The size comes from the rounded edges. Rounding the width by itself could leave a gap or an
  // overlap between cameras that share an edge.
  return {x0, y0, RoundToInt(r.XMax()) - x0, RoundToInt(r.YMax()) - y0};
}

float Camera::Aspect() const {
  Rect r = PixelRectF();
  // A viewport without height counts as square, which avoids a division by zero.
  return r.height > MIN_EXTENT ? r.width / r.height : 1.0f;
}

Vec2 Camera::ViewSize() const {
  float h = 2 * std::max(orthoSize, MIN_EXTENT);
  return {h * Aspect(), h};
}

const Camera::Pose& Camera::WorldPose() const {
  const Transform& t = GetTransform();
  if (poseKnown_ && t.UnmovedSince(poseAt_)) {
#ifndef NDEBUG
    // A kept pose is proved by a fresh read in debug and sanitizer builds.
    const Pose fresh{t.Position(), t.Rotation()};
    // Compares bits rather than values, so even a change from 0 to -0 counts as a difference.
    if (std::memcmp(&fresh, &pose_, sizeof(Pose)) != 0) {
      LogError("camera " + t.Path() + " kept a pose that a fresh read contradicts: a move went unseen");
      std::abort();
    }
#endif
    return pose_;
  }
  pose_ = {t.Position(), t.Rotation()};
  poseAt_ = Transform::MoveStamp();
  poseKnown_ = true;
  return pose_;
}

Mat4 Camera::WorldToViewportMatrix() const {
  const Pose& pose = WorldPose();
  Vec3 c = pose.position;
  Vec3 right = pose.rotation.Rotate({1, 0, 0});
  // Only the turn within the xy plane is used: the angle of the rotated x axis.
  float angle = std::atan2(right.y, right.x);
  float cs = std::cos(angle), sn = std::sin(angle);
  Vec2 size = ViewSize();
  float kx = 1.0f / std::max(size.x, MIN_EXTENT), ky = 1.0f / size.y;
  // Rotate by -angle about the camera, then scale the view to 0..1 around its centre.
  float lx0 = cs * c.x + sn * c.y;
  // lx0 and ly0 are the camera's position in its own turned axes. Subtracting them, scaled, from
  // 0.5 puts the camera at the viewport's centre.
  float ly0 = -sn * c.x + cs * c.y;
  return AffineXY(kx * cs, kx * sn, -ky * sn, ky * cs, 0.5f - kx * lx0, 0.5f - ky * ly0, -c.z);
}

Mat4 Camera::WorldToScreenMatrix() const {
  Rect px = PixelRectF();
  return AffineXY(px.width, 0, 0, px.height, px.x, px.y, 0) * WorldToViewportMatrix();
}

Vec3 Camera::WorldToViewport(Vec3 world) const { return WorldToViewportMatrix().MultiplyPoint(world); }
Vec3 Camera::ViewportToWorld(Vec3 v) const { return WorldToViewportMatrix().Inverse().MultiplyPoint(v); }
Vec3 Camera::WorldToScreen(Vec3 world) const { return WorldToScreenMatrix().MultiplyPoint(world); }
Vec3 Camera::ScreenToWorld(Vec3 screen) const { return ViewportToWorld(ScreenToViewport(screen)); }

Vec3 Camera::ScreenToViewport(Vec3 screen) const {
  Rect px = PixelRectF();
  return {(screen.x - px.x) / std::max(px.width, MIN_EXTENT), (screen.y - px.y) / std::max(px.height, MIN_EXTENT),
          screen.z};
}

Vec3 Camera::ViewportToScreen(Vec3 v) const {
  Rect px = PixelRectF();
  return {px.x + v.x * px.width, px.y + v.y * px.height, v.z};
}

std::vector<Camera*> Camera::AllByDepth() {
  std::vector<Camera*> out;
  for (const auto& r : Registry()) {
    Camera* c = r.Get();
    if (c && c->IsActiveAndEnabled()) out.push_back(c);
  }
  // The serial settles equal depths, so the order stays the same from frame to frame.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->Serial() < b->Serial();
  });
  return out;
}

Camera* Camera::Main() {
  // With several tagged cameras the earliest constructed wins, whatever its depth.
  for (const auto& r : Registry()) {
    Camera* c = r.Get();
    if (c && c->isMain && c->IsActiveAndEnabled()) return c;
  }
  auto all = AllByDepth();
  return all.empty() ? nullptr : all.front();
}

void CameraFit::Apply() {
  Camera* cam = GetComponent<Camera>();
  if (!cam || pixelsPerUnit <= 0 || targetResolution.x <= 0 || targetResolution.y <= 0) return;
  float targetAspect = targetResolution.x / targetResolution.y;
  float halfHeight = targetResolution.y / pixelsPerUnit / 2;
  float halfWidth = targetResolution.x / pixelsPerUnit / 2;
  if (letterbox) {
    auto sw = static_cast<float>(Screen::Width());
    auto sh = static_cast<float>(Screen::Height());
    float screenAspect = sw / sh;
    // A screen wider than the target gets side bars: target 720x1280 (0.5625) on a square screen
    // gives w 0.5625 and x 0.21875. A narrower one gets bars above and below.
    if (screenAspect > targetAspect) {
      float w = targetAspect / screenAspect;
      cam->viewport = {(1 - w) / 2, 0, w, 1};
    } else {
      float h = screenAspect / targetAspect;
      cam->viewport = {0, (1 - h) / 2, 1, h};
    }
    cam->orthoSize = halfHeight;
    return;
  }
  float aspect = cam->Aspect();
  // The half height at which the target's width just fills the view. For 720x1280 at 100 pixels
  // per unit and aspect 0.5 it is 3.6 / 0.5 = 7.2, against a halfHeight of 6.4, so Both takes 7.2.
  float keepWidth = halfWidth / aspect;
  switch (keep) {
    case Keep::Height:
      cam->orthoSize = halfHeight;
      break;
    case Keep::Width:
      cam->orthoSize = keepWidth;
      break;
    case Keep::Both:
      cam->orthoSize = std::max(halfHeight, keepWidth);
      break;
  }
}

}  // namespace engine
