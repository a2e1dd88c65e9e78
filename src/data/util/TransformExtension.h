/*
 * Moves, scales and turns a transform one part or one axis at a time. Nothing is kept here between
 * calls: a whole-value setter hands its value straight to the transform, while the per-axis and
 * adding forms read the current vector, change it and write all three components back. The groups
 * share that pattern and differ in the getter and setter pair they use: position, local position,
 * local scale, Euler angles and local Euler angles. Each call writes the transform once, so
 * changing two axes through two calls writes it twice.
 */
#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Math.h"

namespace game {

// Setters and adders for one part of a transform. A per-axis setter keeps the other two axes, so
// a builder can line objects up on one axis without reading the rest back.
class TransformExtension {
 public:
  static void SetPosition(engine::Transform& t, float x, float y, float z) { t.SetPosition({x, y, z}); }
  static void SetPosition(engine::Transform& t, engine::Vec3 v) { t.SetPosition(v); }
  // The current vector is read first because the transform is set as a whole: x = 4 on (1, 2, 3)
  // writes (4, 2, 3).
  static void SetPositionX(engine::Transform& t, float x) {
    engine::Vec3 v = t.Position();
    v.x = x;
    t.SetPosition(v);
  }
  static void SetPositionY(engine::Transform& t, float y) {
    engine::Vec3 v = t.Position();
    v.y = y;
    t.SetPosition(v);
  }
  static void SetPositionZ(engine::Transform& t, float z) {
    engine::Vec3 v = t.Position();
    v.z = z;
    t.SetPosition(v);
  }
  // Relative to where the object is now, so repeated calls build up: (1, 0, 0) added twice to (0,
  // 5, 0) ends at (2, 5, 0).
  static void AddPosition(engine::Transform& t, float x, float y, float z) {
    t.SetPosition(t.Position() + engine::Vec3{x, y, z});
  }
  static void AddPosition(engine::Transform& t, engine::Vec3 v) { t.SetPosition(t.Position() + v); }
  static void AddPositionX(engine::Transform& t, float x) {
    engine::Vec3 v = t.Position();
    v.x += x;
    t.SetPosition(v);
  }
  static void AddPositionY(engine::Transform& t, float y) {
    engine::Vec3 v = t.Position();
    v.y += y;
    t.SetPosition(v);
  }
  static void AddPositionZ(engine::Transform& t, float z) {
    engine::Vec3 v = t.Position();
    v.z += z;
    t.SetPosition(v);
  }

  // The local group reads LocalPosition() and writes SetLocalPosition(). Keep the pair together: a
  // world value written back as a local one would make an object under a moved parent jump.
  static void SetLocalPosition(engine::Transform& t, float x, float y, float z) { t.SetLocalPosition({x, y, z}); }
  static void SetLocalPosition(engine::Transform& t, engine::Vec3 v) { t.SetLocalPosition(v); }
  static void SetLocalPositionX(engine::Transform& t, float x) {
    engine::Vec3 v = t.LocalPosition();
    v.x = x;
    t.SetLocalPosition(v);
  }
  static void SetLocalPositionY(engine::Transform& t, float y) {
    engine::Vec3 v = t.LocalPosition();
    v.y = y;
    t.SetLocalPosition(v);
  }
  static void SetLocalPositionZ(engine::Transform& t, float z) {
    engine::Vec3 v = t.LocalPosition();
    v.z = z;
    t.SetLocalPosition(v);
  }
  static void AddLocalPosition(engine::Transform& t, float x, float y, float z) {
    t.SetLocalPosition(t.LocalPosition() + engine::Vec3{x, y, z});
  }
  static void AddLocalPosition(engine::Transform& t, engine::Vec3 v) { t.SetLocalPosition(t.LocalPosition() + v); }
  // The amount is added to the local x, so it counts in the parent's space and not along the world
  // axis.
  static void AddLocalPositionX(engine::Transform& t, float x) {
    engine::Vec3 v = t.LocalPosition();
    v.x += x;
    t.SetLocalPosition(v);
  }
  static void AddLocalPositionY(engine::Transform& t, float y) {
    engine::Vec3 v = t.LocalPosition();
    v.y += y;
    t.SetLocalPosition(v);
  }
  static void AddLocalPositionZ(engine::Transform& t, float z) {
    engine::Vec3 v = t.LocalPosition();
    v.z += z;
    t.SetLocalPosition(v);
  }

  // Scale has a local form only; no setter here works on a world scale.
  static void SetLocalScale(engine::Transform& t, float x, float y, float z) { t.SetLocalScale({x, y, z}); }
  static void SetLocalScale(engine::Transform& t, engine::Vec3 v) { t.SetLocalScale(v); }
  static void SetLocalScaleX(engine::Transform& t, float x) {
    engine::Vec3 v = t.LocalScale();
    v.x = x;
    t.SetLocalScale(v);
  }
  static void SetLocalScaleY(engine::Transform& t, float y) {
    engine::Vec3 v = t.LocalScale();
    v.y = y;
    t.SetLocalScale(v);
  }
  static void SetLocalScaleZ(engine::Transform& t, float z) {
    engine::Vec3 v = t.LocalScale();
    v.z = z;
    t.SetLocalScale(v);
  }
  // Adds to the scale and does not multiply it: 0.5 on a scale of 2 gives 2.5, not 3. A negative
  // amount larger than the current scale changes its sign, as -1.5 on 1 gives -0.5.
  static void AddLocalScale(engine::Transform& t, float x, float y, float z) {
    t.SetLocalScale(t.LocalScale() + engine::Vec3{x, y, z});
  }
  static void AddLocalScale(engine::Transform& t, engine::Vec3 v) { t.SetLocalScale(t.LocalScale() + v); }
  static void AddLocalScaleX(engine::Transform& t, float x) {
    engine::Vec3 v = t.LocalScale();
    v.x += x;
    t.SetLocalScale(v);
  }
  static void AddLocalScaleY(engine::Transform& t, float y) {
    engine::Vec3 v = t.LocalScale();
    v.y += y;
    t.SetLocalScale(v);
  }
  static void AddLocalScaleZ(engine::Transform& t, float z) {
    engine::Vec3 v = t.LocalScale();
    v.z += z;
    t.SetLocalScale(v);
  }

  static void SetEulerAngles(engine::Transform& t, float x, float y, float z) { t.SetEuler({x, y, z}); }
  static void SetEulerAngles(engine::Transform& t, engine::Vec3 v) { t.SetEuler(v); }
  // The y and z written back are whatever Euler() reports at this moment.
  static void SetEulerAnglesX(engine::Transform& t, float x) {
    engine::Vec3 v = t.Euler();
    v.x = x;
    t.SetEuler(v);
  }
  static void SetEulerAnglesY(engine::Transform& t, float y) {
    engine::Vec3 v = t.Euler();
    v.y = y;
    t.SetEuler(v);
  }
  static void SetEulerAnglesZ(engine::Transform& t, float z) {
    engine::Vec3 v = t.Euler();
    v.z = z;
    t.SetEuler(v);
  }
  // Sums the angles axis by axis and sets the result. This is not the same as multiplying a
  // further rotation onto the current one; once several axes are involved the two can end in
  // different orientations.
  static void AddEulerAngles(engine::Transform& t, float x, float y, float z) {
    t.SetEuler(t.Euler() + engine::Vec3{x, y, z});
  }
  static void AddEulerAngles(engine::Transform& t, engine::Vec3 v) { t.SetEuler(t.Euler() + v); }
  static void AddEulerAnglesX(engine::Transform& t, float x) {
    engine::Vec3 v = t.Euler();
    v.x += x;
    t.SetEuler(v);
  }
  static void AddEulerAnglesY(engine::Transform& t, float y) {
    engine::Vec3 v = t.Euler();
    v.y += y;
    t.SetEuler(v);
  }
  // The sum is passed on without wrapping: 350 plus 20 goes to the setter as 370.
  static void AddEulerAnglesZ(engine::Transform& t, float z) {
    engine::Vec3 v = t.Euler();
    v.z += z;
    t.SetEuler(v);
  }

  // Same pattern as the Euler group, through LocalEuler() and SetLocalEuler(), so the angles are
  // relative to the parent.
  static void SetLocalEulerAngles(engine::Transform& t, float x, float y, float z) { t.SetLocalEuler({x, y, z}); }
  static void SetLocalEulerAngles(engine::Transform& t, engine::Vec3 v) { t.SetLocalEuler(v); }
  static void SetLocalEulerAnglesX(engine::Transform& t, float x) {
    engine::Vec3 v = t.LocalEuler();
    v.x = x;
    t.SetLocalEuler(v);
  }
  static void SetLocalEulerAnglesY(engine::Transform& t, float y) {
    engine::Vec3 v = t.LocalEuler();
    v.y = y;
    t.SetLocalEuler(v);
  }
  static void SetLocalEulerAnglesZ(engine::Transform& t, float z) {
    engine::Vec3 v = t.LocalEuler();
    v.z = z;
    t.SetLocalEuler(v);
  }
  static void AddLocalEulerAngles(engine::Transform& t, float x, float y, float z) {
    t.SetLocalEuler(t.LocalEuler() + engine::Vec3{x, y, z});
  }
  static void AddLocalEulerAngles(engine::Transform& t, engine::Vec3 v) { t.SetLocalEuler(t.LocalEuler() + v); }
  // Like the other adders it builds up with each call, so a caller turning an object every frame
  // passes the step and not the total.
  static void AddLocalEulerAnglesX(engine::Transform& t, float x) {
    engine::Vec3 v = t.LocalEuler();
    v.x += x;
    t.SetLocalEuler(v);
  }
  static void AddLocalEulerAnglesY(engine::Transform& t, float y) {
    engine::Vec3 v = t.LocalEuler();
    v.y += y;
    t.SetLocalEuler(v);
  }
  static void AddLocalEulerAnglesZ(engine::Transform& t, float z) {
    engine::Vec3 v = t.LocalEuler();
    v.z += z;
    t.SetLocalEuler(v);
  }
};

}  // namespace game
