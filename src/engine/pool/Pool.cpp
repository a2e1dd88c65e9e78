#include "engine/pool/Pool.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ObjectDeaths.h"
#include "engine/core/StackList.h"
#include "engine/core/World.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Far beyond any game delay, and small enough that the microsecond count cannot overflow.
constexpr float MAX_DELAY_SECONDS = 1.0e7f;

void BumpSubtree(Entity& e) {
  ObjectTable& table = ObjectTable::Get();
  table.BumpIncarnation(e.TableIndex());
  for (const auto& c : e.Components()) table.BumpIncarnation(c->TableIndex());
  Transform& t = e.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) BumpSubtree(t.GetChild(i)->GetEntity());
}

using Poolables = StackList<PersistentRef<Component>, 8>;

// Self first, then children depth-first in sibling order, inactive ones included.
void CollectPoolables(const Entity& e, Poolables::Items& out) {
  for (const auto& c : e.Components()) {
    if (ObjectCast<IPoolable>(c.get())) out.emplace_back(c.get());
  }
  const Transform& t = e.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) CollectPoolables(t.GetChild(i)->GetEntity(), out);
}

// A hook that throws must not stop the others nor cross the frame loop.
template <class F>
void CallEach(const Entity& e, const char* hook, F call) {
  Poolables poolables;
  Poolables::Items& targets = poolables.items;
  CollectPoolables(e, targets);
  for (const auto& r : targets) {
    Component* c = r.Get();
    if (!c) continue;
    try {
      call(*ObjectCast<IPoolable>(c));
    } catch (const std::exception& ex) {
      LogError(std::string(hook) + " of " + c->GetTransform().Path() + " threw: " + ex.what());
    } catch (...) {
      LogError(std::string(hook) + " of " + c->GetTransform().Path() + " threw");
    }
  }
}

}  // namespace

Pool::Pool(std::string name) { SetName(std::move(name)); }

Pool::Instance* Pool::Find(const Entity& e) {
  auto it = instances_.find(e.TableIndex());
  if (it == instances_.end() || it->second.entity.Get() != &e) return nullptr;
  return &it->second;
}

const Pool::Instance* Pool::Find(const Entity& e) const { return const_cast<Pool*>(this)->Find(e); }

Entity* Pool::TakeParked(std::string_view templateName) {
  auto it = parkedByName_.find(templateName);
  if (it == parkedByName_.end()) return nullptr;
  ParkedList& list = *it->second;
  while (!list.empty()) {
    Entity* e = list.back().Get();
    list.pop_back();
    if (!e || e->PendingDestroy()) continue;
    const Instance* inst = Find(*e);
    if (inst && inst->state == State::Parked) return e;
  }
  return nullptr;
}

Entity* Pool::Spawn(std::string_view templateName, Transform* parent, void (*registerMissing)()) {
  Entity* e = TakeParked(templateName);
#ifndef NDEBUG
  // A parked instance was built from its template, and templates are never taken away, so the
  // registration skipped here would have found it present.
  if (e && registerMissing && !Templates::Get().Has(templateName)) {
    LogError("pool '" + Name() + "' handed out '" + std::string(templateName) + "' with no template registered");
    std::abort();
  }
#endif
  if (!e) {
    Templates& templates = Templates::Get();
    if (registerMissing && !templates.Has(templateName)) registerMissing();
    e = templates.Build(templateName, parent);
    if (!e) return nullptr;
    if (Find(*e)) {
      LogWarning("template '" + std::string(templateName) + "' returned an instance pool '" + Name() +
                 "' already holds");
      return nullptr;
    }
    Instance fresh;
    fresh.entity = PersistentRef<Entity>(e);
    fresh.templateName = std::string(templateName);
    fresh.builtScale = e->GetTransform().LocalScale();
    fresh.builtPersistent = e->IsPersistent();
    instances_[e->TableIndex()] = std::move(fresh);
  }
  Instance& inst = *Find(*e);
  inst.state = State::Spawned;
  inst.despawnDueUs = -1;
  inst.spawnOrder = nextOrder_++;
  const Vec3 scale = inst.builtScale;
  const bool persistent = inst.builtPersistent;

  Transform& t = e->GetTransform();
  if (t.Parent() != parent) t.SetParent(parent, false);
  // The tag Entity::Create would give it here, so a reused instance belongs to the scene it is
  // spawned into rather than the one it was first built in.
  int tag = parent ? parent->GetEntity().SceneTag() : World::Current().BuildingSceneTag();
  e->SetSceneTag(persistent ? Entity::PERSISTENT_SCENE : tag);
  t.SetLocalPosition({});
  t.SetLocalRotation(Quat::Identity());
  t.SetLocalScale(scale);
  e->SetActive(true);

  CallEach(*e, "OnSpawn", [](IPoolable& p) { p.OnSpawn(); });
  return e;
}

void Pool::Despawn(Entity& entity, float delay) {
  Instance* inst = Find(entity);
  if (!inst) {
    LogWarning("pool '" + Name() + "' did not spawn " + entity.GetTransform().Path() + "; despawn ignored");
    return;
  }
  if (inst->state != State::Spawned) return;
  delay = std::clamp(delay, 0.0f, MAX_DELAY_SECONDS);  // a NaN delay also lands on 0
  const std::int64_t due = Time::State().elapsedUs + SecondsToMicros(delay);
  if (inst->despawnDueUs >= 0 && inst->despawnDueUs <= due) return;
  inst->despawnDueUs = due;
  pending_.push_back({PersistentRef<Entity>(&entity), due, nextOrder_++});
  std::push_heap(pending_.begin(), pending_.end(), ServedLater);
}

void Pool::DespawnNow(Entity& target) {
  PersistentRef<Entity> ref(&target);
  if (Instance* inst = Find(target)) {
    inst->state = State::Despawning;  // hooks that despawn it again are ignored
    inst->despawnDueUs = -1;
  } else {
    return;
  }
  CallEach(target, "OnDespawn", [](IPoolable& p) { p.OnDespawn(); });

  Entity* e = ref.Get();
  if (!e || !Find(*e)) return;
  // Deactivating stops the subtree's routines and invokes; the bump then makes every Ref a tween,
  // routine watch or delayed action holds read null before the instance is handed out again.
  e->SetActive(false);
  BumpSubtree(*e);
  e->GetTransform().SetParent(&GetTransform(), false);
  if (Instance* inst = Find(*e)) {
    inst->state = State::Parked;
    if (!inst->parkedList) {
      inst->parkedList = &parked_[inst->templateName];
      parkedByName_.emplace(inst->templateName, inst->parkedList);
    }
#ifndef NDEBUG
    // The kept list must be the one its template's name finds.
    if (inst->parkedList != &parked_[inst->templateName] ||
        parkedByName_.at(inst->templateName) != inst->parkedList) {
      LogError("pool '" + Name() + "' kept the wrong parked list for '" + inst->templateName + "'");
      std::abort();
    }
#endif
    inst->parkedList->push_back(ref);
  }
}

void Pool::DespawnAll() {
  std::vector<std::pair<std::uint64_t, Entity*>> live;
  for (auto& [key, inst] : instances_) {
    Entity* e = inst.entity.Get();
    if (e && inst.state == State::Spawned) live.emplace_back(inst.spawnOrder, e);
  }
  std::sort(live.begin(), live.end());
  for (auto& [order, e] : live) Despawn(*e, 0);
}

void Pool::DestroyParked() {
  for (auto& [name, list] : parked_) {
    for (const PersistentRef<Entity>& ref : list) {
      if (Entity* e = ref.Get()) Object::Destroy(e);
    }
    list.clear();
  }
  for (auto it = instances_.begin(); it != instances_.end();) {
    if (it->second.state == State::Parked) it = instances_.erase(it);
    else ++it;
  }
}

void Pool::RunDueDespawns() {
  // Despawns asked for by OnDespawn hooks of this pass run in the same pass.
  for (int round = 0; round < 16; ++round) {
    if (pending_.empty()) break;
    const std::int64_t now = Time::State().elapsedUs;
#ifndef NDEBUG
    // The kept heap must put first the entry a look at every entry serves first.
    if (!std::is_heap(pending_.begin(), pending_.end(), ServedLater) ||
        std::any_of(pending_.begin(), pending_.end(),
                    [this](const PendingDespawn& p) { return ServedLater(pending_.front(), p); })) {
      LogError("pool '" + Name() + "' kept its despawns out of order");
      std::abort();
    }
#endif
    // Most frames wait on later despawns only.
    if (pending_.front().dueUs > now) break;
    // Taken off the heap in the order they are served (due time, then request). Hooks below may ask
    // for despawns, so the scratch list is taken out of the pool while they run.
    std::vector<PendingDespawn> due = std::move(dueScratch_);
    due.clear();
    while (!pending_.empty() && pending_.front().dueUs <= now) {
      std::pop_heap(pending_.begin(), pending_.end(), ServedLater);
      due.push_back(std::move(pending_.back()));
      pending_.pop_back();
    }
    for (const PendingDespawn& p : due) {
      Entity* e = p.entity.Get();
      if (!e) continue;
      const Instance* inst = Find(*e);
      // An entry replaced by an earlier request, or already served by it, does nothing.
      if (!inst || inst->state != State::Spawned || inst->despawnDueUs != p.dueUs) continue;
      DespawnNow(*e);
    }
    dueScratch_ = std::move(due);
  }
  Prune();
}

void Pool::Prune() {
  // Entries only go dead when their entity dies.
  const std::uint64_t deaths = ObjectDeaths();
  if (deaths == prunedAtDeaths_) return;
  prunedAtDeaths_ = deaths;
  for (auto it = instances_.begin(); it != instances_.end();) {
    if (it->second.entity.Get())
      ++it;
    else
      it = instances_.erase(it);
  }
  for (auto& [name, list] : parked_) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const PersistentRef<Entity>& r) { return !r.Get(); }),
               list.end());
  }
}

bool Pool::Owns(const Entity& entity) const {
  const Instance* inst = Find(entity);
  return inst && inst->state == State::Spawned;
}

int Pool::ActiveCount() const {
  int n = 0;
  for (const auto& [key, inst] : instances_) {
    if (inst.state != State::Parked && inst.entity.Get()) ++n;
  }
  return n;
}

int Pool::ParkedCount(std::string_view templateName) const {
  auto it = parked_.find(templateName);
  if (it == parked_.end()) return 0;
  int n = 0;
  for (const auto& r : it->second) {
    const Entity* e = r.Get();
    const Instance* inst = e ? Find(*e) : nullptr;
    if (inst && inst->state == State::Parked) ++n;
  }
  return n;
}

int Pool::ParkedCount() const {
  int n = 0;
  for (const auto& [name, list] : parked_) n += ParkedCount(name);
  return n;
}

}  // namespace engine
