#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/routine/AsyncOp.h"

namespace engine {

// What a scene builder works with: the scene's identity and a way to add its roots.
class SceneContext {
 public:
  const std::string& Name() const { return name_; }
  int Index() const { return index_; }
  int Tag() const { return tag_; }
  World& GetWorld() const { return *world_; }
  // A root entity of this scene (tagged with Tag()).
  Entity& CreateRoot(std::string name, bool rect = false);
  const std::vector<Entity*>& CreatedRoots() const { return roots_; }

 private:
  friend class SceneLoader;
  SceneContext(std::string name, int index, int tag, World& world)
      : name_(std::move(name)), index_(index), tag_(tag), world_(&world) {}
  std::string name_;
  int index_;
  int tag_;
  World* world_;
  std::vector<Entity*> roots_;
};

// Builds scenes by name or index, additively; a scene is never unloaded, but its roots can be
// destroyed. One loader per Runtime.
class SceneLoader {
 public:
  using Builder = std::function<void(SceneContext&)>;
  enum class LoadState { Unregistered, NotLoaded, Pending, Loaded, Failed };
  // What UnloadRoots does with roots the scene built that were later marked persistent.
  enum class PersistentRoots { Keep, Deactivate };

  SceneLoader();
  static SceneLoader& Get();

  // A second registration under the same name replaces the first.
  void Register(std::string name, int index, Builder build);
  bool IsRegistered(std::string_view name) const;

  // The scene is built in the next SceneLoads phase to run (a request made during that phase waits
  // for the following frame), and the op completes there, so a routine awaiting it resumes in the
  // same frame's Routines phase. An unknown scene logs a warning, builds nothing, and the op is
  // already complete (StateOf says Unregistered). Loading a scene again builds another copy under a
  // new tag.
  AsyncOp<void> LoadAdditive(std::string_view name);
  AsyncOp<void> LoadAdditive(int index);
  // Builds at once; false for an unknown scene or a builder that threw.
  bool LoadNow(std::string_view name);

  bool IsLoaded(std::string_view name) const;
  LoadState StateOf(std::string_view name) const;
  // Names of the loaded scenes in the order they first loaded.
  std::vector<std::string> LoadedScenes() const;
  // The tag of the scene's latest load.
  std::optional<int> SceneTagOf(std::string_view name) const;

  // Destroys (in this frame's destroy phase) every root tagged `sceneTag`. Roots the scene built and
  // then marked persistent survive; with PersistentRoots::Deactivate they are switched off instead.
  // Returns the number of roots destroyed.
  int UnloadRoots(int sceneTag, PersistentRoots persistent = PersistentRoots::Keep);
  int UnloadRoots(std::string_view sceneName, PersistentRoots persistent = PersistentRoots::Keep);

  // Drops cached content (texts) and tells the listeners (art, sound caches) to drop theirs.
  void ReleaseUnused();
  void AddReleaseListener(std::function<void()> listener);

 private:
  struct Entry {
    std::string name;
    int index;
    Builder build;
    LoadState state = LoadState::NotLoaded;
  };
  struct Request {
    std::string name;
    AsyncOp<void>::Completer completer;
  };
  struct Loaded {
    std::string name;
    int tag;
    std::vector<PersistentRef<Entity>> roots;
  };
  Entry* Find(std::string_view name);
  const Entry* Find(std::string_view name) const;
  AsyncOp<void> Queue(const Entry* entry, std::string_view asked);
  void RunRequests();
  bool Build(std::string name);

  std::vector<Entry> scenes_;
  std::vector<Request> requests_;
  std::vector<Loaded> loads_;
  std::vector<std::function<void()>> releaseListeners_;
  int nextTag_ = 1;  // 0 is the tag of roots made outside any scene; -1 marks persistent ones
};

}  // namespace engine
