#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/AsyncOp.h"

namespace engine {

// What a routine can wait for (co_await one of these).
struct NextFrame {};
struct Seconds {
  float s;
};
struct RealSeconds {
  float s;
};
struct FixedStep {};
struct Until {
  std::function<bool()> pred;
};
struct While {
  std::function<bool()> pred;
};

template <class T>
struct IsAsyncOp : std::false_type {};
template <class T>
struct IsAsyncOp<AsyncOp<T>> : std::true_type {};

// Anything with IsDone() can be awaited (tweens, handles); it is polled in the routine phase.
template <class T>
concept Waitable = !IsAsyncOp<std::remove_cvref_t<T>>::value && requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

class Component;
class Scheduler;
struct RoutineEntry;

enum class WaitKind { None, Frame, ScaledTime, RealTime, Fixed, Predicate };

// A C++20 coroutine driven by a Scheduler. Lazy: nothing runs until it is started, and starting
// runs it at once up to its first wait. Move-only; destroying an unstarted Routine destroys its
// frame unrun. Rules for writing one: pass parameters by value (no references or string_view),
// never capture in a coroutine lambda, and co_await only as a statement or an initialiser.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineEntry* entry = nullptr;
    std::coroutine_handle<promise_type> parent;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct WaitAwaiter {
      promise_type* self;
      WaitKind kind;
      std::int64_t amountUs;
      std::function<bool()> pred;
      bool negate;
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle h) noexcept;
      void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(Seconds s);
    WaitAwaiter await_transform(RealSeconds s);
    WaitAwaiter await_transform(FixedStep);
    WaitAwaiter await_transform(Until u);
    WaitAwaiter await_transform(While w);
    template <Waitable W>
    WaitAwaiter await_transform(const W& w) {
      W copy = w;
      return MakePredicate([copy]() { return static_cast<bool>(copy.IsDone()); });
    }
    template <class T>
    auto await_transform(AsyncOp<T> op) {
      struct OpAwaiter {
        WaitAwaiter wait;
        AsyncOp<T> op;
        bool await_ready() const noexcept { return op.IsDone(); }
        void await_suspend(Handle h) noexcept { wait.await_suspend(h); }
        decltype(auto) await_resume() { return op.TakeValue(); }
      };
      AsyncOp<T> copy = op;
      return OpAwaiter{MakePredicate([copy]() { return copy.IsDone(); }), std::move(op)};
    }
    // A child routine runs inline at once; its waits are the parent's until it finishes.
    Routine&& await_transform(Routine&& child) { return std::move(child); }

   private:
    WaitAwaiter MakePredicate(std::function<bool()> pred, bool negate = false);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }

  // Awaited as a child.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume();

 private:
  friend class Scheduler;
  explicit Routine(Handle h) : h_(h) {}
  Handle Release() { return std::exchange(h_, {}); }
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// A started routine, to stop it or to wait for it. Empty when nothing was started.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(Scheduler* s, std::uint64_t id) : scheduler_(s), id_(id) {}
  bool IsRunning() const;
  bool IsDone() const { return !IsRunning(); }
  void Stop() const;
  bool Empty() const { return id_ == 0; }
  std::uint64_t Id() const { return id_; }
  Scheduler* Owner() const { return scheduler_; }

 private:
  Scheduler* scheduler_ = nullptr;
  std::uint64_t id_ = 0;
};

struct RoutineEntry {
  std::uint64_t id = 0;
  Scheduler* scheduler = nullptr;
  Routine::Handle top;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  std::int64_t untilUs = 0;
  std::function<bool()> pred;
  bool negate = false;
  int suspendFrame = 0;
  std::int64_t suspendFixedStep = 0;
  PersistentRef<Object> ownerPersistent;  // the owning component, to find its routines
  Ref<Object> owner;                      // null once the owner is destroyed or despawned
  bool hasOwner = false;
  // The owner as a component (worked out once: the check runs for every routine every frame).
  Component* ownerComponent = nullptr;
  Ref<Object> watch;
  bool hasWatch = false;
  bool running = false;
  bool stopped = false;
  bool done = false;
  std::string label;
};

// Runs routines in start order, one resume per routine per frame.
class Scheduler {
 public:
  explicit Scheduler(std::string name);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine now up to its first wait. A routine with a watch dies when the watch reads
  // null; its owner (set by Component::StartRoutine) also stops it when deactivated.
  RoutineHandle Start(Routine routine, Ref<Object> watch = {});
  RoutineHandle StartOwned(Routine routine, Object* owner, std::string label);
  void Stop(RoutineHandle handle);
  // Every routine present now stops: none resumes again; one running dies at its next wait;
  // routines started afterwards run normally.
  void StopAll();
  void StopOwnedBy(const Object* owner);
  bool IsRunning(std::uint64_t id) const;
  int Count() const;
  const std::string& Name() const { return name_; }

  // Frame loop entry points.
  void RunPass();
  void RunFixed();
  // A routine of this scheduler leaves a wait of kind `from` for one of kind `to`: the fixed step
  // walks the routines only while one waits for it.
  void NoteWait(WaitKind from, WaitKind to) {
    if (from == WaitKind::Fixed) --fixedWaiters_;
    if (to == WaitKind::Fixed) ++fixedWaiters_;
  }
  int FixedWaiterCount() const { return fixedWaiters_; }
  // Frees every frame at once (shutdown); owners must still be alive.
  void DestroyAll();

 private:
  RoutineHandle Launch(Routine routine, const std::function<void(RoutineEntry&)>& setup);
  RoutineEntry* Find(std::uint64_t id) const;
  void Resume(RoutineEntry& e);
  void AfterResume(RoutineEntry& e);
  void Free(RoutineEntry& e);
  bool Runnable(RoutineEntry& e);
  void Compact();
  void DestroyFrame(RoutineEntry& e);

  std::string name_;
  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  std::unordered_map<std::uint64_t, RoutineEntry*> byId_;
  std::uint64_t nextId_ = 1;
  int passDepth_ = 0;
  int iterating_ = 0;
  std::size_t deadCount_ = 0;  // loops over entries_ under way: no compaction then
  // Entries whose wait is a fixed step, their frames not yet destroyed.
  int fixedWaiters_ = 0;
  std::vector<RoutineEntry*> deferredFree_;
};

Scheduler& MainScheduler();
// The second scheduler (match resolver, chip waits): process-lived, stopped as a whole.
Scheduler& LevelScheduler();

}  // namespace engine
