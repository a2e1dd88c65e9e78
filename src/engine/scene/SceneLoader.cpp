/*
 * Keeps a table of scene builders and runs them at once or in the SceneLoads phase, giving each
 * run a fresh tag that marks its roots. LoadAdditive only queues a request, which RunRequests
 * later builds and completes; LoadNow goes straight to Build. Build either records the load in
 * loads_ or destroys what a throwing builder left. Unloading destroys roots but keeps the record,
 * so IsLoaded stays true afterwards.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Content.h"

namespace engine {

Entity& SceneContext::CreateRoot(std::string name, bool rect) {
  // The loader sets the building tag too; setting it here keeps the root ours even if the builder
  // changed the tag itself.
  int previous = world_->BuildingSceneTag();
  world_->SetBuildingSceneTag(tag_);
  Entity& e = Entity::Create(std::move(name), nullptr, rect);
  world_->SetBuildingSceneTag(previous);
  roots_.push_back(&e);
  return e;
}

SceneLoader::SceneLoader() {
  // The hook captures this, so the loader must stay at one address while the hook can run.
  Runtime::Current().AddHook(Phase::SceneLoads, [this]() { RunRequests(); });
}

SceneLoader& SceneLoader::Get() { return Runtime::Current().Service<SceneLoader>(); }

// The result points into scenes_, so a Register that adds an entry can leave it dangling.
SceneLoader::Entry* SceneLoader::Find(std::string_view name) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [name](const Entry& e) { return e.name == name; });
  return it == scenes_.end() ? nullptr : &*it;
}

const SceneLoader::Entry* SceneLoader::Find(std::string_view name) const {
  return const_cast<SceneLoader*>(this)->Find(name);
}

void SceneLoader::Register(std::string name, int index, Builder build) {
  for (const Entry& e : scenes_) {
    // A shared index only warns and both entries stay: if A and then B register index 3,
    // LoadAdditive(3) builds A.
    if (e.index == index && e.name != name) {
      LogWarning("scene '" + name + "' takes index " + std::to_string(index) + " already used by '" + e.name + "'");
    }
  }
  if (Entry* existing = Find(name)) {
    // The state is kept, and requests already queued will run the new builder because they hold
    // only the name.
    existing->index = index;
    existing->build = std::move(build);
    return;
  }
  scenes_.push_back({std::move(name), index, std::move(build)});
}

bool SceneLoader::IsRegistered(std::string_view name) const { return Find(name) != nullptr; }

AsyncOp<void> SceneLoader::LoadAdditive(std::string_view name) { return Queue(Find(name), name); }

AsyncOp<void> SceneLoader::LoadAdditive(int index) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [index](const Entry& e) { return e.index == index; });
  return Queue(it == scenes_.end() ? nullptr : &*it, "#" + std::to_string(index));
}

AsyncOp<void> SceneLoader::Queue(const Entry* entry, std::string_view asked) {
  if (!entry) {
    LogWarning("cannot load unknown scene '" + std::string(asked) + "'");
    return AsyncOp<void>::Completed();
  }
  AsyncOp<void> op;
  requests_.push_back({entry->name, op.MakeCompleter()});
  // Pending replaces even Loaded here, while IsLoaded still answers from loads_.
  Find(entry->name)->state = LoadState::Pending;
  return op;
}

void SceneLoader::RunRequests() {
  if (requests_.empty()) return;
  // Requests made while these build (a scene asking for the next) wait for the next frame.
  auto batch = std::exchange(requests_, {});
  for (Request& r : batch) {
    Build(r.name);
    // Completes after a failed build too, so a waiter must ask StateOf whether the scene loaded.
    r.completer.Complete();
  }
}

bool SceneLoader::LoadNow(std::string_view name) {
  if (!Find(name)) {
    LogWarning("cannot load unknown scene '" + std::string(name) + "'");
    return false;
  }
  return Build(std::string(name));
}

bool SceneLoader::Build(std::string name) {
  Entry* entry = Find(name);
  if (!entry) return false;
  // Copies, so a builder that registers scenes (and so moves the entries) cannot free what runs.
  Builder build = entry->build;
  const int index = entry->index;
  const int tag = nextTag_++;
  World& world = World::Current();
  SceneContext ctx(name, index, tag, world);
  // Saved because builds can nest: if a builder running under tag 4 calls LoadNow, the inner scene
  // takes 5 and the outer one then continues under 4.
  const int previousTag = world.BuildingSceneTag();
  world.SetBuildingSceneTag(tag);
  std::string failure;
  try {
    if (build) build(ctx);
  } catch (const std::exception& ex) {
    failure = ex.what();
    // An empty message would otherwise pass for success below.
    if (failure.empty()) failure = "exception";
  } catch (...) {
    failure = "unknown exception";
  }
  world.SetBuildingSceneTag(previousTag);

  std::vector<Entity*> roots = world.RootsInScene(tag);
  // Adds roots made through the context that the tag search misses, such as one the builder has
  // since marked persistent.
  for (Entity* r : ctx.CreatedRoots()) {
    if (std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(r);
  }
  // Looked up again, since the builder may have registered scenes and moved the entries.
  entry = Find(name);
  if (!failure.empty()) {
    LogError("scene '" + name + "' failed to build: " + failure);
    // Switched off at once so a half-built scene never starts or updates.
    for (Entity* r : roots) {
      r->SetActive(false);
      Object::Destroy(r);
    }
    if (entry) entry->state = LoadState::Failed;
    return false;
  }
  Loaded record{name, tag, {}};
  for (Entity* r : roots) record.roots.emplace_back(r);
  loads_.push_back(std::move(record));
  if (entry) entry->state = LoadState::Loaded;
  return true;
}

bool SceneLoader::IsLoaded(std::string_view name) const {
  return std::any_of(loads_.begin(), loads_.end(), [name](const Loaded& l) { return l.name == name; });
}

SceneLoader::LoadState SceneLoader::StateOf(std::string_view name) const {
  const Entry* e = Find(name);
  return e ? e->state : LoadState::Unregistered;
}

std::vector<std::string> SceneLoader::LoadedScenes() const {
  std::vector<std::string> out;
  for (const Loaded& l : loads_) {
    // Repeated loads are listed once: A, B, A gives A, B.
    if (std::find(out.begin(), out.end(), l.name) == out.end()) out.push_back(l.name);
  }
  return out;
}

std::optional<int> SceneLoader::SceneTagOf(std::string_view name) const {
  // Searched from the back, so the newest copy wins.
  for (auto it = loads_.rbegin(); it != loads_.rend(); ++it) {
    if (it->name == name) return it->tag;
  }
  return std::nullopt;
}

int SceneLoader::UnloadRoots(int sceneTag, PersistentRoots persistent) {
  if (sceneTag == Entity::PERSISTENT_SCENE) {
    LogWarning("the persistent roots belong to no scene and are not unloaded");
    return 0;
  }
  int destroyed = 0;
  for (Entity* r : World::Current().RootsInScene(sceneTag)) {
    // Skipping these means a second unload in the same frame does not count them again.
    if (r->PendingDestroy()) continue;
    Object::Destroy(r);
    ++destroyed;
  }
  if (persistent == PersistentRoots::Deactivate) {
    // Persistent roots no longer carry the scene's tag, so they are reached through the load
    // record; one since destroyed or given a parent is left alone, and none is counted in the
    // result.
    for (const Loaded& l : loads_) {
      if (l.tag != sceneTag) continue;
      for (const auto& ref : l.roots) {
        Entity* r = ref.Get();
        if (r && r->IsPersistent() && !r->Parent()) r->SetActive(false);
      }
    }
  }
  return destroyed;
}

int SceneLoader::UnloadRoots(std::string_view sceneName, PersistentRoots persistent) {
  // Each load of the name has its own tag, so every copy is unloaded and the counts are summed.
  std::vector<int> tags;
  for (const Loaded& l : loads_) {
    if (l.name == sceneName) tags.push_back(l.tag);
  }
  int destroyed = 0;
  for (int tag : tags) destroyed += UnloadRoots(tag, persistent);
  return destroyed;
}

void SceneLoader::ReleaseUnused() {
  Content::ReleaseCache();
  // Iterates over a copy, so a listener may add another without upsetting the loop; the new one is
  // first called next time.
  auto listeners = releaseListeners_;
  for (auto& l : listeners) {
    if (l) l();
  }
}

// Listeners are never removed, so whatever one captures must stay valid for as long as
// ReleaseUnused can be called.
void SceneLoader::AddReleaseListener(std::function<void()> listener) {
  releaseListeners_.push_back(std::move(listener));
}

}  // namespace engine
