#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"

namespace engine {

// A shape for picking in the x-y plane, placed by the entity's world transform. Only active,
// enabled colliders are found by Physics2d queries.
class Collider2D : public Component {
 public:
  Vec2 offset{};  // local units, before the transform
  bool isTrigger = false;

  virtual bool ContainsPoint(Vec2 world) const = 0;
  // Distance along a ray (unit direction) to where it first meets the shape, 0 when it starts
  // inside; nullopt when it misses within maxDistance.
  virtual std::optional<float> RaycastDistance(Vec2 origin, Vec2 direction, float maxDistance) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// A rectangle of `size` centred on `offset`: position, rotation and scale apply.
class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

  // Corners in world x-y, counter-clockwise.
  void WorldCorners(Vec2 out[4]) const;
  bool ContainsPoint(Vec2 world) const override;
  std::optional<float> RaycastDistance(Vec2 origin, Vec2 direction, float maxDistance) const override;

 private:
  // Picking tests every box under the pointer while most stand still: the corners of the last
  // call are kept with the transforms' move count they were taken at and the size and offset
  // they came from, and reused while no transform of the chain moved since and size and offset
  // are bit for bit the same. Reading the chain's move stamps is far cheaper than fetching and
  // comparing its world matrix, and the board's boxes are picked one by one on every pick.
  struct KeptCorners {
    bool valid = false;
    std::uint64_t movedStamp = 0;
    Vec2 size, offset;
    Vec2 corners[4];
    float area2 = 0;
  };
  void ComputeCorners(const Mat4& toWorld, Vec2 out[4]) const;
  // The kept corners, brought up to date.
  const KeptCorners& Kept() const;
  mutable KeptCorners kept_;
};

// A circle of `radius` about `offset`: position and the larger of the x and y scales apply.
class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  Vec2 WorldCentre() const;
  float WorldRadius() const;
  bool ContainsPoint(Vec2 world) const override;
  std::optional<float> RaycastDistance(Vec2 origin, Vec2 direction, float maxDistance) const override;
};

}  // namespace engine
