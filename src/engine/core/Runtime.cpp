/*
 * Drives the engine's frame: StepMicros walks the phases in a fixed order, running the world's or
 * the schedulers' own work first where a phase has any and then the hooks registered for it.
 * Pause, focus and quit are queued by the Inject methods and delivered at the start of the next
 * frame. Hook lists can change while they run, so removal marks entries and RunHookList erases
 * them after the outermost pass. Construction resets process-wide state such as the clock and the
 * main-thread queue; Shutdown is one-way, and later steps do nothing.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/routine/Routine.h"

namespace engine {

namespace {
Runtime* g_runtime = nullptr;
std::uint64_t g_nextRuntimeSerial = 1;
}

// The table must keep the order of the enum, since the value is used as the index; COUNT has no
// name and must not be passed.
const char* PhaseName(Phase p) {
  static const char* names[] = {"Platform", "Time",  "Fixed",  "SceneLoads", "Start", "Events", "Update",
                                "Routines", "Tweens", "Animation", "Late", "Destroy", "Render"};
  return names[static_cast<int>(p)];
}

Runtime::Runtime() : driver_(std::make_unique<FixedStepDriver>()), serial_(g_nextRuntimeSerial++) {
  if (g_runtime) LogWarning("a second Runtime replaces the running one");
  g_runtime = this;
  World::Install(&world_);
  Time::Reset();
  MainThreadQueue::Get().Clear();
}

Runtime::~Runtime() {
  Shutdown();
  // A newer Runtime may have taken over, and its registration must survive this one's end.
  if (g_runtime == this) g_runtime = nullptr;
  if (World::Installed() == &world_) World::Install(nullptr);
}

Runtime& Runtime::Current() { return *g_runtime; }
Runtime* Runtime::Installed() { return g_runtime; }

int Runtime::AddHook(Phase phase, Hook hook) {
  // Phase hooks and fixed hooks draw ids from one counter, so RemoveHook can search every list by
  // id alone.
  int id = nextHookId_++;
  hooks_[static_cast<int>(phase)].push_back(std::make_unique<HookEntry>(HookEntry{id, std::move(hook)}));
  return id;
}

int Runtime::AddFixedHook(Hook hook) {
  int id = nextHookId_++;
  fixedHooks_.push_back(std::make_unique<HookEntry>(HookEntry{id, std::move(hook)}));
  return id;
}

void Runtime::RemoveHook(int id) {
  auto drop = [this, id](HookList& v) {
    for (auto& h : v) {
      if (h->id != id) continue;
      h->removed = true;
      if (hooksRunning_ > 0) hookRemovedWhileRunning_ = true;
    }
    // Erasing during a pass would shift the indices RunHookList walks and could destroy the
    // function being executed.
    if (hooksRunning_ == 0) {
      v.erase(std::remove_if(v.begin(), v.end(), [](const auto& h) { return h->removed; }), v.end());
    }
  };
  for (auto& list : hooks_) drop(list);
  drop(fixedHooks_);
}

void Runtime::InjectPause(bool paused) {
  appEvents_.push_back([this, paused]() {
    paused_ = paused;
    world_.SendAppPause(paused);
  });
}
void Runtime::InjectFocus(bool focused) {
  appEvents_.push_back([this, focused]() { world_.SendAppFocus(focused); });
}
void Runtime::InjectQuit() {
  appEvents_.push_back([this]() {
    if (quitRequested_) return;
    quitRequested_ = true;
    world_.SendAppQuit();
  });
}

void Runtime::RunHooks(Phase p) { RunHookList(hooks_[static_cast<int>(p)]); }

void Runtime::RunHookList(HookList& list) {
  // Hooks added during the phase run from the next frame.
  const size_t n = list.size();
  // A depth count, not a flag: a hook may start another pass, and only the outermost one may
  // erase.
  ++hooksRunning_;
  for (size_t i = 0; i < n; ++i) {
    HookEntry* h = list[i].get();
    if (!h->removed) h->fn();
  }
  if (--hooksRunning_ == 0 && hookRemovedWhileRunning_) {
    hookRemovedWhileRunning_ = false;
    const auto removed = [](const auto& h) { return h->removed; };
    for (auto& l : hooks_) l.erase(std::remove_if(l.begin(), l.end(), removed), l.end());
    fixedHooks_.erase(std::remove_if(fixedHooks_.begin(), fixedHooks_.end(), removed), fixedHooks_.end());
  }
}

void Runtime::Step() { StepMicros(driver_->NextDeltaMicros()); }

void Runtime::StepMicros(std::int64_t unscaledDeltaUs) {
  if (shutDown_) return;
  TimeState& t = Time::State();

  phase_ = Phase::Platform;
  RunHooks(Phase::Platform);  // input snapshot first
  // Taking the list first means an event injected by one of these callbacks waits for the next
  // frame.
  auto events = std::exchange(appEvents_, {});
  for (auto& e : events) e();
  MainThreadQueue::Get().Drain();

  phase_ = Phase::Time;
  // Counted only now, so the platform phase above still saw the previous frame's count and times.
  t.frameCount++;
  t.unscaledDeltaUs = std::max<std::int64_t>(0, unscaledDeltaUs);
  // Capped, then scaled, then rounded to nearest: 16,667 µs at scale 0.5 gives 8,333.5, stored as
  // 8,334.
  t.deltaUs = static_cast<std::int64_t>(static_cast<double>(std::min(t.unscaledDeltaUs, t.maxDeltaUs)) * t.scale + 0.5);
  t.elapsedUs += t.deltaUs;
  t.unscaledElapsedUs += t.unscaledDeltaUs;
  t.realSinceStartUs += t.unscaledDeltaUs;
  RunHooks(Phase::Time);

  phase_ = Phase::Fixed;
  // At most as many steps as the capped delta allows, so a long stall cannot spiral.
  int guard = static_cast<int>(t.maxDeltaUs / FIXED_STEP_MICROS) + 2;
  // With 20,000 µs steps, a backlog of 50,000 runs two steps and leaves 10,000 for a later frame.
  while (t.fixedElapsedUs + FIXED_STEP_MICROS <= t.elapsedUs && guard-- > 0) {
    t.fixedElapsedUs += FIXED_STEP_MICROS;
    t.fixedStepCount++;
    t.inFixedStep = true;
    world_.RunFixedSteps();
    RunHookList(fixedHooks_);
    MainScheduler().RunFixed();
    LevelScheduler().RunFixed();
    t.inFixedStep = false;
  }
  // Once the step budget is used up, the remaining backlog is dropped rather than carried over.
  if (guard <= 0) t.fixedElapsedUs = t.elapsedUs;
  RunHooks(Phase::Fixed);

  phase_ = Phase::SceneLoads;
  RunHooks(Phase::SceneLoads);

  phase_ = Phase::Start;
  world_.RunStarts();
  RunHooks(Phase::Start);

  phase_ = Phase::Events;
  RunHooks(Phase::Events);

  phase_ = Phase::Update;
  world_.RunUpdates();
  RunHooks(Phase::Update);

  phase_ = Phase::Routines;
  MainScheduler().RunPass();
  LevelScheduler().RunPass();
  RunHooks(Phase::Routines);

  phase_ = Phase::Tweens;
  world_.RunInvokes();
  RunHooks(Phase::Tweens);

  phase_ = Phase::Animation;
  RunHooks(Phase::Animation);

  phase_ = Phase::Late;
  world_.RunLateUpdates();
  RunHooks(Phase::Late);

  phase_ = Phase::Destroy;
  world_.RunDestroys();
  RunHooks(Phase::Destroy);

  phase_ = Phase::Render;
  RunHooks(Phase::Render);

  phase_ = Phase::Platform;
  framesRun_++;
}

void Runtime::Shutdown() {
  if (shutDown_) return;
  // Set before any callback runs, so a hook calling Shutdown or StepMicros again returns at once.
  shutDown_ = true;
  MainScheduler().DestroyAll();
  LevelScheduler().DestroyAll();
  for (auto& h : shutdownHooks_) h();
  shutdownHooks_.clear();
  world_.DestroyAll();
  // Routines started by OnDestroy hooks during teardown.
  MainScheduler().DestroyAll();
  LevelScheduler().DestroyAll();
  if (hooksRunning_ > 0) {
    // Torn down from inside a hook: the running one stays in place until the pass has ended.
    for (auto& list : hooks_) {
      // Marked entries are skipped by the pass under way, then erased when it unwinds.
      for (auto& h : list) h->removed = true;
    }
    for (auto& h : fixedHooks_) h->removed = true;
    hookRemovedWhileRunning_ = true;
  } else {
    for (auto& list : hooks_) list.clear();
    fixedHooks_.clear();
  }
  while (!services_.empty()) services_.pop_back();
  MainThreadQueue::Get().Clear();
}

}  // namespace engine
