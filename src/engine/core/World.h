#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"

namespace engine {

// Owns the root entities and runs the component lifecycle for the frame loop.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of the running app; one is created on first use when none is installed.
  static World& Current();
  static World* Installed();
  static void Install(World* world);

  const std::vector<std::unique_ptr<Entity>>& Roots() const { return roots_; }
  std::vector<Entity*> RootsInScene(int sceneTag) const;
  Entity* FindRoot(std::string_view name) const;
  // "Root/Child/Leaf" from the roots; nullptr when absent.
  Entity* FindByPath(std::string_view path) const;
  // Roots created while a scene is being built get its tag.
  int BuildingSceneTag() const { return buildingSceneTag_; }
  void SetBuildingSceneTag(int tag) { buildingSceneTag_ = tag; }

  void ScheduleDestroy(Object* obj, float delay);
  int PendingDestroyCount() const { return static_cast<int>(destroys_.size()); }

  std::uint64_t AddInvoke(Component* owner, float delay, float interval, std::function<void()> fn, std::string name);
  void CancelInvokes(const Component* owner, std::string_view name = {});
  bool HasInvokes(const Component* owner, std::string_view name = {}) const;

  // Called for every entity of a subtree just before it is freed.
  void AddEntityGoneListener(std::function<void(Entity&)> listener) { goneListeners_.push_back(std::move(listener)); }

  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunFixedSteps();
  void RunInvokes();
  void RunDestroys();
  void SendAppPause(bool paused);
  void SendAppFocus(bool focused);
  void SendAppQuit();

  // Destroys every root now, with its hooks (app shutdown, test teardown).
  void DestroyAll();

  // Answers the stamp under which one-draw updates (see UpdateIsOneDraw) stand now, or 0 when
  // none does. It must only read: the pass asks it at the head of each run of such entries,
  // except right after an update that declared itself gated, whose stamp then serves as the answer.
  using OneDrawGate = std::uint64_t (*)();
  // Called by a component from within its own update on the pass, when that update, and every
  // later one while `gate` answers `stamp` (not 0), is exactly one draw of the engine generator
  // and nothing else: the pass then makes the draw in its place instead of calling it. Debug
  // builds call CheckAsleep() before each such draw. Elsewhere (outside the pass, or for another
  // component than the one being visited) it does nothing. One gate serves every world. `stamp`
  // must be the gate's answer as the update ends (debug builds check it): the pass takes it as
  // the answer for the next entry.
  static void UpdateIsOneDraw(Component* c, OneDrawGate gate, std::uint64_t stamp);
  // The same for an update that, while `gate` answers `stamp`, is nothing at all: the pass skips
  // it and draws nothing, calling CheckAsleep() in its place in debug builds. One gate serves
  // both kinds; its answers stay below 2^63.
  static void UpdateIsNothing(Component* c, OneDrawGate gate, std::uint64_t stamp);
  // Moves whenever a sleeping component wakes or stops running while asleep (or a watched
  // transform is placed): a holder of another component's sleep can tell that its state stood.
  static std::uint64_t SleepChanges() { return sleepChanges_; }

 private:
  friend class Entity;
  friend class Transform;
  friend class Component;
  struct Invoke {
    std::uint64_t id;
    Ref<Component> owner;
    PersistentRef<Component> ownerKey;
    std::int64_t dueUs;
    std::int64_t intervalUs;
    std::function<void()> fn;
    std::string name;
    bool cancelled = false;
  };
  struct PendingDestroy {
    PersistentRef<Object> target;
    std::int64_t dueUs;
  };
  using HookList = std::vector<PersistentRef<Component>>;
  // The components a per-frame hook calls: exactly those started, active and enabled, kept in
  // registration order. Most registered components sit on parked pool pieces, so the pass never
  // looks at them. A component that stops qualifying (disabled, deactivated, freed) has its entry
  // emptied there and then, so the pass calls what it finds without asking again.
  struct LiveHookList {
    struct Entry {
      std::uint64_t seq;
      Component* ptr;
      // Not 0: the update is one draw while the gate answers this (see UpdateIsOneDraw), or with
      // NOTHING_BIT set nothing at all while it answers the rest (see UpdateIsNothing).
      std::uint64_t drawStamp;
#ifndef NDEBUG
      PersistentRef<Component> check;  // debug builds prove ptr still names a live component
#endif
    };
    std::vector<Entry> entries;
    std::size_t cursor = 0;  // the entry being visited while the pass runs
    bool running = false;
    bool sawDropped = false;
  };
  // An entry of the lists that hold components whatever their state (start candidates, and in
  // debug builds every registered component per hook).
  struct AllEntry {
    std::uint64_t seq;
    PersistentRef<Component> ref;
  };

  Entity& AdoptRoot(std::unique_ptr<Entity> e);
  std::unique_ptr<Entity> ReleaseRoot(Entity* e);
  void RegisterComponent(Component* c);
  void StopEverythingOwnedBy(Component* c);
  void DestroyEntityNow(Entity* e);
  void DestroyComponentNow(Component* c);
  template <class F>
  void RunHook(HookList& list, std::uint32_t bit, bool needStarted, F call);
  template <class F>
  void RunLiveHook(LiveHookList& live, std::vector<AllEntry>& all, std::uint32_t bit, F call);
  // A component that may now qualify for the per-frame hooks (started, active, enabled) enters
  // their lists at its registration place, if it does qualify.
  void NoteMayRun(Component* c);
  // A component not yet started that may now start (activated or enabled) gets another look.
  void NoteMayStart(Component* c);
  static constexpr std::uint32_t START_RECHECK = 1u << 8;  // in Component::liveHooks_
  // What a pass over every registered component calls: a started, active and enabled component
  // whose hook is not known to be missing.
  static bool RunsHook(const Component* c, std::uint32_t bit);
  void EnterLive(LiveHookList& live, Component* c, std::uint32_t bit);
  // Empties the component's live entries: it is disabled, deactivated or about to be freed.
  void LeaveLive(Component* c);
  static void LeaveLive(LiveHookList& live, Component* c, std::uint32_t bit);
  static constexpr std::uint32_t LIVE_BITS = Component::HOOK_UPDATE | Component::HOOK_LATE | Component::HOOK_FIXED;
  // What disabling, deactivating or freeing a component calls (inline: most have no live entry).
  static void NoteStopsRunning(Component* c) {
    // A sleeping component is off the update list already and, once it stops qualifying, no longer
    // asleep: qualifying again enters it. Cleared here, so that no world need be reached for it.
    if (c->liveHooks_ & Component::SLEEPING) ++sleepChanges_;
    c->liveHooks_ &= ~Component::SLEEPING;
    if (c->liveHooks_ & LIVE_BITS) c->liveWorld_->LeaveLive(c);
  }
  // In an entry's drawStamp: the update is nothing at all rather than one draw.
  static constexpr std::uint64_t NOTHING_BIT = 1ull << 63;
  static void MarkGated(Component* c, OneDrawGate gate, std::uint64_t stamp, std::uint64_t kind);
  static inline std::uint64_t sleepChanges_ = 0;
  static inline OneDrawGate oneDrawGate_ = nullptr;

  std::vector<std::unique_ptr<Entity>> roots_;
  int buildingSceneTag_ = 0;
  HookList pause_, focus_, quit_;
  LiveHookList liveUpdate_, liveLate_, liveFixed_;
  // Every registered component per hook, in debug and sanitizer builds only: each pass over a live
  // list is checked against what a pass over all of them would have called.
  std::vector<AllEntry> allUpdate_, allLate_, allFixed_;
  std::uint64_t nextHookSeq_ = 1;
  // Components not yet started, in registration order. Most are parked pool pieces that cannot
  // start while inactive, so a start pass looks only at those registered since the last pass and
  // at those activated or enabled since their last look (startRecheck_).
  std::vector<AllEntry> pendingStart_;
  std::uint64_t startsSeenSeq_ = 0;  // registered before it: looked at by an earlier pass
  std::vector<AllEntry> startRecheck_;
  struct StartVisit {
    std::vector<AllEntry> entries;
    std::size_t cursor = 0;
    bool running = false;
  } startVisit_;
  std::uint64_t startLimit_ = 0;  // of the start pass running
  std::vector<Invoke> invokes_;
  std::uint64_t nextInvokeId_ = 1;
  std::vector<PendingDestroy> destroys_;
  std::vector<std::function<void(Entity&)>> goneListeners_;
};

}  // namespace engine
