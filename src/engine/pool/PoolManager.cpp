#include "engine/pool/PoolManager.h"

#include <cstdlib>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"

namespace engine {

PoolManager::PoolManager() {
  Runtime::Current().AddHook(Phase::Destroy, [this]() { RunDueDespawns(); });
}

PoolManager& PoolManager::Instance() { return Runtime::Current().Service<PoolManager>(); }

Pool& PoolManager::Get(std::string_view name) {
  if (Pool* existing = Find(name)) return *existing;
  std::string key(name);
  Entity& holder = Entity::Create("Pool_" + key);
  // Off before anything is parked, so parked instances never run a hook.
  holder.SetActive(false);
  holder.MarkPersistent();
  Pool& pool = holder.AddComponent<Pool>(key);
  pools_.Set(key, PersistentRef<Pool>(&pool));
  return pool;
}

Pool* PoolManager::Find(std::string_view name) const {
  // Every spawn asks for its pool by name, mostly the same one as the last: that one answers while
  // it lives, as a pool's entry is only ever replaced once its pool is gone.
  if (Pool* last = lastFound_.Get(); last != nullptr && name == lastName_) {
#ifndef NDEBUG
    const PersistentRef<Pool>* ref = pools_.Find(name);
    if ((ref ? ref->Get() : nullptr) != last) std::abort();
#endif
    return last;
  }
  const PersistentRef<Pool>* ref = pools_.Find(name);
  Pool* pool = ref ? ref->Get() : nullptr;
  if (pool != nullptr) {
    lastName_.assign(name);
    lastFound_ = PersistentRef<Pool>(pool);
  }
  return pool;
}

Pool* PoolManager::OwnerOf(const Entity& entity) const {
  for (const auto& [name, ref] : pools_) {
    Pool* pool = ref.Get();
    if (pool != nullptr && pool->Owns(entity)) return pool;
  }
  return nullptr;
}

std::vector<std::string> PoolManager::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, ref] : pools_) {
    if (ref.Get()) out.push_back(name);
  }
  return out;
}

void PoolManager::DespawnAll() {
  for (const auto& name : Names()) {
    if (Pool* p = Find(name)) p->DespawnAll();
  }
}

void PoolManager::RunDueDespawns() {
  // A snapshot: despawn hooks may create pools.
  // Kept between frames so that the snapshot allocates nothing in the steady state.
  std::vector<PersistentRef<Pool>> pools = std::move(despawnSnapshot_);
  pools.clear();
  for (const auto& [name, ref] : pools_) pools.push_back(ref);
  for (const auto& ref : pools) {
    if (Pool* p = ref.Get()) p->RunDueDespawns();
  }
  despawnSnapshot_ = std::move(pools);
}

}  // namespace engine
