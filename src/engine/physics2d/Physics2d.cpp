/*
 * Answers point and ray queries by walking the colliders registered with the installed Runtime.
 * ForEachHit does the filtering and the shape tests for both kinds of query and hands each hit on
 * with its sorting keys. Query collects and sorts the hits, while QueryFirst keeps just the best
 * one, and both rank by Before, so a single-result query agrees with the first entry of the
 * matching list.
 */
#include "engine/physics2d/Physics2d.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Renderer.h"

namespace engine {

bool Physics2d::queriesHitTriggers = true;

namespace {

// The enabled colliders of one Runtime.
struct ColliderRegistry {
  std::vector<Ref<Collider2D>> colliders;
};

// Null when no Runtime is installed; queries then find nothing, and registering or unregistering
// does nothing.
ColliderRegistry* Registry() {
  Runtime* rt = Runtime::Installed();
  return rt ? &rt->Service<ColliderRegistry>() : nullptr;
}

struct Ranked {
  RaycastHit2D hit;
  float z;
  int layerOrder;
  int order;
  std::uint64_t serial;
};

// True when a comes ahead of b: nearer first, then smaller z, then the higher sorting layer, the
// higher order and the larger serial. Point hits all have distance 0, so z is the first key to
// separate them.
bool Before(const Ranked& a, const Ranked& b) {
  if (a.hit.distance != b.hit.distance) return a.hit.distance < b.hit.distance;
  if (a.z != b.z) return a.z < b.z;
  if (a.layerOrder != b.layerOrder) return a.layerOrder > b.layerOrder;
  if (a.order != b.order) return a.order > b.order;
  return a.serial > b.serial;
}

// Calls `visit` with every collider the ray or point hits, in registration order.
template <class F>
void ForEachHit(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask, F&& visit) {
  // `visit` must not register or unregister colliders, as that would change the list under the
  // loop.
  ColliderRegistry* reg = Registry();
  if (!reg) return;
  auto& list = reg->colliders;
  // The negated comparison also sends a NaN distance to the point test.
  const bool atPoint = direction.SqrLength() == 0 || !(distance > 0);
  // RaycastDistance expects a unit direction, so callers may pass one of any length and still get
  // distances in world units.
  const Vec2 dir = direction.Normalized();
  // Entries of colliders freed without being disabled are dropped after the walk, not in a pass
  // of their own before it: each pick walks every board box, and the order of the others stays.
  bool dead = false;
  for (const auto& r : list) {
    Collider2D* c = r.Get();
    if (!c) {
      dead = true;
      continue;
    }
    if (!c->IsActiveAndEnabled() || c->PendingDestroy()) continue;
    if (c->isTrigger && !Physics2d::queriesHitTriggers) continue;
    Entity& e = c->GetEntity();
    // The range check comes first because shifting a 32-bit mask by a negative count or by more
    // than 31 is undefined. Layer 3 passes a mask of 8, since 8 >> 3 has its lowest bit set.
    if (e.layer < 0 || e.layer > 31 || ((mask >> e.layer) & 1u) == 0) continue;
    // A point hit keeps these values, the queried point and distance 0; a ray hit overwrites both
    // below.
    RaycastHit2D hit{c, origin, 0, &e};
    if (atPoint) {
      if (!c->ContainsPoint(origin)) continue;
    } else {
      auto t = c->RaycastDistance(origin, dir, distance);
      if (!t) continue;
      hit.distance = *t;
      hit.point = origin + dir * *t;
    }
    // Without a Renderer on the entity both sorting keys stay 0, so it ranks like sorting order 0
    // in a layer of order 0.
    Ranked ranked{hit, c->GetTransform().Position().z, 0, 0, c->Serial()};
    if (const Renderer* rend = e.GetComponent<Renderer>()) {
      ranked.layerOrder = SortingLayers::Order(rend->sortingLayer);
      ranked.order = rend->sortingOrder;
    }
    visit(ranked);
  }
  if (dead) list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Collider2D>& r) { return !r; }), list.end());
}

std::vector<Ranked> Query(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask) {
  std::vector<Ranked> out;
  ForEachHit(origin, direction, distance, mask, [&](const Ranked& r) { out.push_back(r); });
  std::sort(out.begin(), out.end(), Before);
  return out;
}

// The first hit of Query's order without sorting the others: the order is total (serials differ).
std::optional<Ranked> QueryFirst(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask) {
  std::optional<Ranked> best;
  ForEachHit(origin, direction, distance, mask, [&](const Ranked& r) {
    if (!best || Before(r, *best)) best = r;
  });
  return best;
}

}  // namespace

void Physics2d::Register(Collider2D& c) {
  ColliderRegistry* reg = Registry();
  if (!reg) return;
  // A second entry for the same collider would report it twice in the list queries.
  for (const auto& r : reg->colliders) {
    if (r.Get() == &c) return;
  }
  reg->colliders.emplace_back(&c);
}

void Physics2d::Unregister(const Collider2D& c) {
  ColliderRegistry* reg = Registry();
  if (!reg) return;
  auto& list = reg->colliders;
  // Entries whose collider is already gone are dropped in the same pass, and the rest keep their
  // order.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Ref<Collider2D>& r) {
                              const Collider2D* p = r.Get();
                              return !p || p == &c;
                            }),
             list.end());
}

std::optional<RaycastHit2D> Physics2d::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
  std::optional<Ranked> first = QueryFirst(origin, direction, distance, layerMask);
  if (!first) return std::nullopt;
  return first->hit;
}

std::vector<RaycastHit2D> Physics2d::RaycastAll(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
  std::vector<RaycastHit2D> out;
  for (const auto& r : Query(origin, direction, distance, layerMask)) out.push_back(r.hit);
  return out;
}

Collider2D* Physics2d::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
  // The zero direction and distance select the point test in ForEachHit.
  std::optional<Ranked> first = QueryFirst(point, {}, 0, layerMask);
  return first ? first->hit.collider : nullptr;
}

std::vector<Collider2D*> Physics2d::OverlapPointAll(Vec2 point, std::uint32_t layerMask) {
  std::vector<Collider2D*> out;
  for (const auto& r : Query(point, {}, 0, layerMask)) out.push_back(r.hit.collider);
  return out;
}

}  // namespace engine
