#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/StringHash.h"

namespace engine {

// Implemented by components that reset themselves when their entity is taken from or returned to a
// pool. Both hooks reach every implementing component of the subtree, inactive ones included, so
// each OnSpawn is paired with an OnDespawn.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void OnSpawn() {}
  virtual void OnDespawn() {}
};

// Reusable instances of templates, parked under an inactive persistent holder entity
// ("Pool_<name>"). The pool is a component of that holder, so it dies with it, taking the parked
// instances along; instances out in play then live on as ordinary entities.
class Pool final : public Component {
 public:
  explicit Pool(std::string name);

  // A parked instance of the template, else a new one from Templates; nullptr when the template is
  // unknown or its builder throws. The instance is placed under `parent` (nullptr: a root) at local
  // position zero with no rotation and the scale its builder gave it, activated, and then told
  // OnSpawn. `registerMissing`, when given, runs before a fresh build whose template is not yet
  // registered, so callers that register their templates lazily pay the look-up only when a build
  // is due, not on every hand-out of a parked instance.
  Entity* Spawn(std::string_view templateName, Transform* parent = nullptr, void (*registerMissing)() = nullptr);

  // Returns the entity to the pool in the destroy phase of this frame (delay 0) or of the first
  // frame `delay` game seconds later, like Object::Destroy: until then it stays in play. The
  // despawn tells OnDespawn, deactivates the subtree (stopping its routines and invokes), makes
  // every old Ref to the subtree read null (so tweens and delayed actions holding one die quietly)
  // and parks it. A second request while one is pending keeps the earlier time; a parked entity is
  // ignored; an entity this pool did not spawn is refused with a warning.
  void Despawn(Entity& entity, float delay = 0.0f);
  // True from Spawn until the despawn takes effect (a pending one still counts, so the caller keeps
  // treating it as pooled); false for parked instances and for anything this pool did not spawn.
  bool Owns(const Entity& entity) const;
  // Despawns every instance in play, in this frame's destroy phase.
  void DespawnAll();
  // Destroys every parked instance, so the next spawns build anew as in a fresh pool: a reused
  // instance keeps its components' earlier place in the frame's update order.
  void DestroyParked();

  int ActiveCount() const;
  int ParkedCount(std::string_view templateName) const;
  int ParkedCount() const;

  // The destroy-phase work; the PoolManager calls it.
  void RunDueDespawns();

 private:
  enum class State { Spawned, Despawning, Parked };
  using ParkedList = std::vector<PersistentRef<Entity>>;
  struct Instance {
    PersistentRef<Entity> entity;
    std::string templateName;
    Vec3 builtScale;
    bool builtPersistent = false;
    State state = State::Spawned;
    std::int64_t despawnDueUs = -1;  // -1: none asked for
    std::uint64_t spawnOrder = 0;
    // The parked list of its template, found by name at its first despawn; map entries never move.
    ParkedList* parkedList = nullptr;
  };
  struct PendingDespawn {
    PersistentRef<Entity> entity;
    std::int64_t dueUs;
    std::uint64_t order;
  };
  // The heap order of pending_: served by due time, then in the order asked.
  static bool ServedLater(const PendingDespawn& a, const PendingDespawn& b) {
    return a.dueUs != b.dueUs ? a.dueUs > b.dueUs : a.order > b.order;
  }
  Instance* Find(const Entity& e);
  const Instance* Find(const Entity& e) const;
  Entity* TakeParked(std::string_view templateName);
  void DespawnNow(Entity& e);
  void Prune();

  // Keyed by the entity's object-table slot; the PersistentRef tells a recycled slot apart.
  std::unordered_map<std::uint32_t, Instance> instances_;
  std::map<std::string, ParkedList, std::less<>> parked_;
  // The lists of parked_ by hash, for the look-up every spawn makes; parked_ keeps the name order
  // the walks over every list go in.
  std::unordered_map<std::string, ParkedList*, StringHash, std::equal_to<>> parkedByName_;
  // A heap with the first to serve at the front, so a frame with nothing due looks at one entry and
  // one with some due takes only those.
  std::vector<PendingDespawn> pending_;
  // The due entries of the last despawn pass, kept for their capacity.
  std::vector<PendingDespawn> dueScratch_;
  std::uint64_t nextOrder_ = 1;
  std::uint64_t prunedAtDeaths_ = 0;
};

}  // namespace engine
