#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Entity;

// Pointers are valid for the frame the query ran in; keep a Ref to hold on longer.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  float distance = 0;
  Entity* entity = nullptr;
};

// Queries over the active, enabled 2D colliders of the current Runtime. Of several hits the
// nearest along the ray comes first; at equal distance (always so for a point) the topmost: the
// smallest world z, then the higher sorting of a renderer on the collider's entity (sorting-layer
// order, then sorting order), then the newest collider.
class Physics2d {
 public:
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

  // A zero direction or distance asks what lies at the origin, as OverlapPoint does.
  static std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance = INFINITE_DISTANCE,
                                             std::uint32_t layerMask = ~0u);
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = INFINITE_DISTANCE,
                                              std::uint32_t layerMask = ~0u);
  // The topmost collider containing the point; nullptr when none.
  static Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = ~0u);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, std::uint32_t layerMask = ~0u);

  // Whether queries report trigger colliders.
  static bool queriesHitTriggers;

  // Collider2D registers itself while enabled.
  static void Register(Collider2D& c);
  static void Unregister(const Collider2D& c);
};

}  // namespace engine
