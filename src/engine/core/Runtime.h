#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace engine {

// The phases of one frame, in order. Every timing in the game hangs on this order.
enum class Phase {
  Platform,    // input snapshot, app callbacks, main-thread queue
  Time,        // deltas from the driver
  Fixed,       // 0.02 s steps: OnFixedStep, then FixedStep waiters
  SceneLoads,  // last frame's load requests are built
  Start,       // OnStart of components created before this phase
  Events,      // pointer processing, interface callbacks
  Update,      // OnUpdate in creation order
  Routines,    // main scheduler, then the level scheduler
  Tweens,      // due invokes, then tweens
  Animation,   // animators, clips, particles
  Late,        // OnLateUpdate
  Destroy,     // due destroys and despawns
  Render,      // layout, cameras
  COUNT
};

const char* PhaseName(Phase p);

// Owns the world and drives the frame contract. Modules (tweens, scenes, input, rendering) add
// their work to a phase as hooks; hooks of one phase run in the order they were added, after the
// phase's own work.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* Installed();

  World& GetWorld() { return world_; }

  using Hook = std::function<void()>;
  int AddHook(Phase phase, Hook hook);
  void RemoveHook(int id);
  // Runs each fixed step, after OnFixedStep and before FixedStep waiters.
  int AddFixedHook(Hook hook);
  // Runs once at shutdown before the world is torn down (modules drop their state).
  void AddShutdownHook(Hook hook) { shutdownHooks_.push_back(std::move(hook)); }

  void SetDriver(std::unique_ptr<FrameDriver> driver) { driver_ = std::move(driver); }
  // One frame with the driver's step.
  void Step();
  // One frame with an explicit unscaled step.
  void StepMicros(std::int64_t unscaledDeltaUs);
  int FramesRun() const { return framesRun_; }
  // Unique per Runtime made in this process (a new one may reuse an old one's address).
  std::uint64_t Serial() const { return serial_; }
  Phase CurrentPhase() const { return phase_; }

  // Pause, focus and quit reach components in the next platform phase, in the order injected.
  void InjectPause(bool paused);
  void InjectFocus(bool focused);
  void InjectQuit();
  bool Paused() const { return paused_; }
  bool QuitRequested() const { return quitRequested_; }

  // Per-runtime state of a module (tween manager, pools, scene loader): created on first use,
  // destroyed at shutdown after the world, so a service's destructor must not touch entities.
  template <class T>
  T& Service() {
    static const char tag = 0;
    for (auto& s : services_) {
      if (s.tag == &tag) return *static_cast<T*>(s.ptr.get());
    }
    auto owned = std::make_shared<T>();
    T& ref = *owned;
    services_.push_back({&tag, std::move(owned)});
    return ref;
  }

  // Tears down in order: schedulers (owners still alive), shutdown hooks, the world, services.
  void Shutdown();

 private:
  // Held by pointer so that a hook runs in place: a hook added meanwhile moves only pointers, and
  // one removed while hooks run is marked and erased once they are done.
  struct HookEntry {
    int id;
    Hook fn;
    bool removed = false;
  };
  using HookList = std::vector<std::unique_ptr<HookEntry>>;
  void RunPhase(Phase p);
  void RunHooks(Phase p);
  void RunHookList(HookList& list);
  World world_;
  std::unique_ptr<FrameDriver> driver_;
  HookList hooks_[static_cast<int>(Phase::COUNT)];
  HookList fixedHooks_;
  int hooksRunning_ = 0;
  bool hookRemovedWhileRunning_ = false;
  std::vector<Hook> shutdownHooks_;
  struct ServiceEntry {
    const void* tag;
    std::shared_ptr<void> ptr;
  };
  std::vector<ServiceEntry> services_;
  std::vector<std::function<void()>> appEvents_;
  int nextHookId_ = 1;
  std::uint64_t serial_;
  int framesRun_ = 0;
  Phase phase_ = Phase::Platform;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  std::int64_t pendingUnscaledUs_ = 0;
};

}  // namespace engine
