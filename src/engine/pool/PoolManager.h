#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/OrderedMap.h"
#include "engine/pool/Pool.h"

namespace engine {

// The named pools of one Runtime ("Blocks", "GameEffect", "GamePlaying"). Runs their despawns in
// the destroy phase, after the world's own destroys.
class PoolManager {
 public:
  PoolManager();
  static PoolManager& Instance();

  // The pool of that name, created with its holder on first use (and again if the holder was
  // destroyed). The reference lives as long as the holder; fetch it again rather than keep it
  // across scene changes.
  Pool& Get(std::string_view name);
  // The pool if it exists, without creating it.
  Pool* Find(std::string_view name) const;
  std::vector<std::string> Names() const;
  // The first pool, in the order they were made, that counts the entity as spawned (Pool::Owns),
  // or nullptr.
  Pool* OwnerOf(const Entity& entity) const;
  void DespawnAll();

 private:
  void RunDueDespawns();
  OrderedMap<std::string, PersistentRef<Pool>> pools_;
  std::vector<PersistentRef<Pool>> despawnSnapshot_;
  // The pool Find last found, and its name.
  mutable std::string lastName_;
  mutable PersistentRef<Pool> lastFound_;
};

// Short form used by game code: Pools::Get("GameEffect").Spawn("Sparkle").
struct Pools {
  static Pool& Get(std::string_view name) { return PoolManager::Instance().Get(name); }
};

}  // namespace engine
